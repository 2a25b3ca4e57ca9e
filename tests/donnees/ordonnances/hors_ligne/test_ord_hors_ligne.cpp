// Issuing a prescription without network and checking its QR text without network: the
// signed summary, the stored row, the strict base64url reading, and every way a QR text can
// be altered.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"

#include <QRegularExpression>
#include <QTest>
#include <array>
#include <sodium.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// RFC 8032, test 1.
const QByteArray graine =
    QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
// The public half of the key pair that graine produces: what signe() signs verifies against it.
const QByteArray publique =
    QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
// The fingerprint of Mballa, Jean, ONMC-1234.
const QString empreinteJean = u"f77d558f7e9167ae2925460d4a664a2e"_s;
// SHA-256, in hex, of the content text that emission() expects: patientAwa, zero renewals and no
// lines.
const QString hashAwa = u"6a3df55cffbf66130487a318df369d2ac1426ec2acd2baad782a1ce0c5420b28"_s;
// The key order matters. ordered_json writes keys in insertion order and the hash is taken over
// the written text, so moving a key here would no longer match hashAwa.
const Json patientAwa =
    Json::parse(R"({"nom":"Awa","age":30,"age_unite":"ans","poids_kg":null,"sexe":"F"})");

// The pointer is valid only while the array lives and stays unchanged, so use it within the call
// it is passed to.
const unsigned char* u8(const QByteArray& octets) {
    return reinterpret_cast<const unsigned char*>(octets.constData());
}

// The signature by the test key, with libsodium alone.
QByteArray signe(const QByteArray& message) {
    // The pair is derived again from the seed on each call. Ed25519 signing is deterministic, so
    // one message always gives the same 64 bytes, and emission() can compare a stored signature
    // with one made here.
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
    crypto_sign_seed_keypair(pk.data(), sk.data(), u8(graine));
    // A detached signature has a fixed length, so the buffer is sized up front and the length
    // output is passed as nullptr.
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, u8(message),
                         std::size_t(message.size()), sk.data());
    return signature;
}

// The URL alphabet without "=" is the spelling that base64UrlLire() accepts; the padded form is
// refused.
QString b64url(const QByteArray& octets) {
    return QString::fromLatin1(
        octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Ten lines in a fixed order, with no line break at the end. The PC and the name are passed as
// whole lines, so a caller can replace the key too, as "x=7" does. The defaults agree with what
// garderCleJean() stores: PC 7 and the fingerprint of Mballa, Jean, ONMC-1234.
QString resumeJean(const QString& a = u"a=7"_s, const QString& m = u"m=Mballa"_s) {
    return QStringList{u"SV1"_s,
                       u"i=ABCDEFGHIJKLMNOPQRSTUV"_s,
                       a,
                       u"d=2026-01-01T10:00:00Z"_s,
                       u"e=2026-04-01"_s,
                       m,
                       u"p=Jean"_s,
                       u"o=ONMC-1234"_s,
                       u"n=0"_s,
                       u"h="_s + hashAwa}
        .join(u'\n');
}

// The summary and the signature are separate arguments so that a test can pair a text with a
// signature made for another one. Both travel after "#", joined by a dot.
QString qr(const QByteArray& resume, const QByteArray& signature) {
    return u"https://verif.exemple/o/ABCDEFGHIJKLMNOPQRSTUV#"_s + b64url(resume) + u'.' +
           b64url(signature);
}

// Signs the same UTF-8 bytes that go into the text. Signing any other form of the summary would
// give a text whose signature is false.
QString qrSigne(const QString& resume) {
    return qr(resume.toUtf8(), signe(resume.toUtf8()));
}

// Id 12 is the account that connecter() signs in. The other values come back in the record that
// emission() compares as text, apart from the country, so a change here needs the same change
// there.
Medecin jean(std::int64_t id = 12) {
    return Medecin({.id = id,
                    .nom = u"Mballa"_s,
                    .prenom = u"Jean"_s,
                    .specialite = u"Généraliste"_s,
                    .numeroOrdre = u"ONMC-1234"_s,
                    .telephone = u"+237 699 00 00 00"_s,
                    .pays = u"CM"_s,
                    .ville = u"Douala"_s,
                    .adresse = u"Rue de la Joie"_s,
                    .structureNom = u"Cabinet Bonapriso"_s,
                    .structureLieeNom = u""_s,
                    .formatPapier = u"A4"_s,
                    .peutEmettre = true});
}

} // namespace

class TestOrdHorsLigne final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Declared after _banc because members are initialised in declaration order and this one is
    // built from it.
    ControleOrdonnances _controle{_banc};

    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }
    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }

    // A fresh copy of the registered PCs' keys: reading it downloads nothing.
    void garderCles(const Json& appareils) {
        // The date comes from the application clock, not the system one, so the copy is also fresh
        // in a test that has fixed the clock in the past.
        const Json copie{
            {"appareils", appareils},
            {"charge_le",
             socle::Horloge::maintenant().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
        // A failing QVERIFY leaves only this helper: the failure is recorded, but the calling test
        // goes on.
        QVERIFY(Preferences::instance().ecrireTexte(QString::fromLatin1(ClesPostes::preference),
                                                    QString::fromStdString(copie.dump())));
    }
    // The key is taken as text and stored without a check, which lets verification_data() put keys
    // of the wrong length, or no base64 at all, under PC 7 with the right fingerprint.
    void garderCleJean(const QString& cle = QString::fromLatin1(publique.toBase64())) {
        garderCles(Json::array({Json{
            {"id", 7}, {"cle", cle.toStdString()}, {"empreinte", empreinteJean.toStdString()}}}));
    }

    // This PC registered as PC 7 for the doctor, with the test key, in contact at `contact`.
    void poste(std::int64_t medecin, const QDateTime& contact) {
        // The stored secret is the base64 of the 32-byte seed, not of libsodium's 64-byte secret
        // key.
        _banc.stockage().definir(QString::fromUtf16(PosteHorsLigne::entreeCle),
                                 QString::fromLatin1(graine.toBase64()));
        _banc.stockage().definir(
            QString::fromUtf16(PosteHorsLigne::entreeInfo),
            QString::fromStdString(
                PosteInfo(7, u"Poste accueil"_s, medecin, contact).toJson().dump()));
        // Both entries were written straight to storage without going through PosteHorsLigne, so
        // the reset comes last, once the new identity is complete.
        PosteHorsLigne::_reinitialiserPourTests();
    }

    // The sample doctor (id 12) signed in on the stand-in: the token held and the profile
    // cached under it.
    void connecter() {
        // Signing in needs the service, so a test that cuts the network has to do it afterwards.
        attendre(OrdApi::connexion(u"medecin.verifie@exemple.cm"_s, u"ordonnance-12"_s));
        // The profile's offline copy is written behind the sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(attendre(OrdApi::profilHorsLigne()).has_value(), attenteStockage);
    }

private Q_SLOTS:
    void initTestCase() {
        // Douala is one hour ahead of UTC all year. A time written in local time by mistake would
        // therefore show: 10:00 UTC would come out as 11:00.
        qputenv("TZ", "Africa/Douala");
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _banc.reinitialiser();
        // Removes the PC key and identity that an earlier test stored; the reset of PosteHorsLigne
        // further down has to find the storage already empty.
        _banc.stockage().vider();
        pointerSur(_banc.service().base());
        attendre(OrdSession::instance().effacer());
        PosteHorsLigne::_reinitialiserPourTests();
        // The upload an issue starts answers nothing: every row stays waiting.
        OrdSynchro::_definirEnvoiPourTests(
            [](std::int64_t, Json) -> QCoro::Task<Json> { co_return Json::array(); });
    }

    void cleanup() {
        // Let the upload an issue started end before the next test changes the session.
        (void)attendre(OrdSynchro::lancer());
        // Comes after the wait, so that a run still going keeps the upload that answers nothing
        // and does not reach the service.
        OrdSynchro::_definirEnvoiPourTests();
        socle::Horloge::reinitialiser();
    }

    // An absent value in the second column means the text must be refused. It differs from an
    // empty array, which is the correct reading of an empty text.
    void base64Url_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<std::optional<QByteArray>>("octets");
        const auto rien = std::optional<QByteArray>();
        QTest::newRow("vide") << u""_s << std::optional(QByteArray());
        // 0x41 is 010000 01: the first six bits give Q, and the last two padded with 0000 give Q
        // again. QR carries 0001 in those four spare bits, so a lenient reader returns the same
        // byte; the strict one refuses it.
        QTest::newRow("1 octet") << u"QQ"_s << std::optional(QByteArray("A"));
        QTest::newRow("2 octets") << u"QUI"_s << std::optional(QByteArray("AB"));
        QTest::newRow("3 octets") << u"QUJD"_s << std::optional(QByteArray("ABC"));
        // 0xfb 0xff splits into 111110, 111111 and 1111 padded with 00, that is 62, 63 and 60:
        // "-", "_" and "8". The standard alphabet writes the same bytes "+/8", refused below.
        QTest::newRow("alphabet d'URL") << u"-_8"_s << std::optional(QByteArray("\xfb\xff"));
        // Qt alone reads each of these as the bytes of a valid spelling.
        QTest::newRow("dernier caractère changé") << u"QR"_s << rien;
        QTest::newRow("remplissage") << u"QQ=="_s << rien;
        QTest::newRow("remplissage partiel") << u"QQ="_s << rien;
        QTest::newRow("alphabet standard") << u"+/8"_s << rien;
        // White space is refused inside the base64 and also at its end; the trimming that
        // verification_data() expects concerns the whole QR text.
        QTest::newRow("espace") << u"QU JD"_s << rien;
        QTest::newRow("saut de ligne") << u"QUJD\n"_s << rien;
        // Four characters make three bytes; the fifth adds only six bits, too few for another
        // byte.
        QTest::newRow("longueur impossible") << u"QUJDQ"_s << rien;
        QTest::newRow("hors ASCII") << u"QUJÉ"_s << rien;
    }
    void base64Url() {
        QFETCH(QString, texte);
        QFETCH(std::optional<QByteArray>, octets);
        QCOMPARE(base64UrlLire(texte), octets);
        // An accepted text must also be exactly what the encoder writes, so a byte string has a
        // single accepted spelling.
        if (octets)
            QCOMPARE(base64UrlSansRemplissage(*octets), texte);
    }

    void base64UrlAllerRetour() {
        QByteArray tous;
        for (int i = 0; i < 256; ++i)
            tous += char(i);
        // The step of 37 leaves remainder 1 when divided by 3, so the lengths 0, 37, 74, 111, 148,
        // 185 and 222 go through the three possible endings of base64: a full group, one byte
        // over, two bytes over.
        for (qsizetype n = 0; n <= tous.size(); n += 37) {
            const QString texte = base64UrlSansRemplissage(tous.left(n));
            QVERIFY(!texte.contains(u'='));
            QCOMPARE(base64UrlLire(texte), std::optional(tous.left(n)));
        }
    }

    void empreintes() {
        QCOMPARE(attendre(sha256Hex(u""_s)),
                 u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s);
        // A letter outside ASCII pins the encoding the text is hashed in, since another encoding
        // would give another digest.
        QCOMPARE(attendre(sha256Hex(u"é"_s)),
                 u"4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"_s);
        QCOMPARE(attendre(empreinteMedecin(u"Mballa"_s, u"Jean"_s, u"ONMC-1234"_s)), empreinteJean);
    }

    // etat: -1 not an offline QR text, else the EtatSignature. telechargements: downloads of
    // the keys the check made.
    void verification_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<int>("etat");
        QTest::addColumn<int>("telechargements");
        const QString bonne = QString::fromLatin1(publique.toBase64());
        const int rien = -1;
        const int valide = int(EtatSignature::valide);
        const int fausse = int(EtatSignature::fausse);
        const int inconnu = int(EtatSignature::posteInconnu);
        // One summary and its true signature serve the rows that alter a single part, so the
        // expected state follows from that part alone.
        const QString resume = resumeJean();
        const QByteArray signature = signe(resume.toUtf8());

        QTest::newRow("valide") << qrSigne(resume) << bonne << valide << 0;
        // Blanks around the whole text are dropped before it is read.
        QTest::newRow("entouré de blancs")
            << u"  "_s + qrSigne(resume) + u" \r\n"_s << bonne << valide << 0;
        QTest::newRow("sans dièse") << qrSigne(resume).remove(u'#') << bonne << rien << 0;
        // The added part is valid base64url, so it is the number of parts that makes this no
        // offline QR text.
        QTest::newRow("trois parties") << qrSigne(resume) + u".QQ"_s << bonne << rien << 0;
        // The host name holds a dot too. Cutting from the start to the last part but one removes
        // just the signature.
        QTest::newRow("une partie") << qrSigne(resume).section(u'.', 0, -2) << bonne << rien << 0;
        // The signature is right for this summary; the leading SV2 alone makes it another format,
        // which gives no result instead of a false one.
        QTest::newRow("autre format") << qrSigne(u"SV2"_s + resume.mid(3)) << bonne << rien << 0;
        // The byte 0xff cannot occur in UTF-8. The signature covers these very bytes, so the
        // refusal is due to the encoding.
        QTest::newRow("pas d'UTF-8")
            << qr("SV1\na=7\nm=\xff", signe("SV1\na=7\nm=\xff")) << bonne << rien << 0;
        QTest::newRow("nom changé après signature")
            << qr(resumeJean(u"a=7"_s, u"m=Mbala"_s).toUtf8(), signature) << bonne << fausse << 0;
        // Correctly signed by PC 7, but the fingerprint of Ngono, Jean, ONMC-1234 is not the one
        // stored with that key. A PC's key vouches for its own doctor only.
        QTest::newRow("empreinte d'un autre médecin")
            << qrSigne(resumeJean(u"a=7"_s, u"m=Ngono"_s)) << bonne << fausse << 0;
        QTest::newRow("signature de 63 octets")
            << qr(resume.toUtf8(), signature.left(63)) << bonne << fausse << 0;
        // The first 64 bytes are the true signature, so the length has to be compared exactly;
        // reading just the first 64 would accept this text.
        QTest::newRow("signature de 65 octets")
            << qr(resume.toUtf8(), signature + '\0') << bonne << fausse << 0;
        // A stored key that cannot be used makes the signature false. It does not make the PC
        // unknown, and no new download is tried.
        QTest::newRow("clé de 31 octets")
            << qrSigne(resume) << QString::fromLatin1(publique.left(31).toBase64()) << fausse << 0;
        QTest::newRow("clé de 33 octets")
            << qrSigne(resume) << QString::fromLatin1(QByteArray(publique + 'A').toBase64())
            << fausse << 0;
        QTest::newRow("clé illisible") << qrSigne(resume) << u"pas une clé"_s << fausse << 0;

        // The neutral point as key with R neutral and S = 0 satisfies the verification
        // equation for any message.
        QByteArray neutre(32, '\0');
        // The neutral point (0, 1) is encoded by its y coordinate in little-endian: byte 0 is 1
        // and the other 31 are 0. With S = 0 both sides of the equation are neutral whatever the
        // hash, so such a key has to be refused as a key.
        neutre[0] = 1;
        QTest::newRow("clé d'ordre faible")
            << qr(resume.toUtf8(), neutre + QByteArray(32, '\0'))
            << QString::fromLatin1(neutre.toBase64()) << fausse << 0;

        // S + L, the group order: the same point, a second spelling of the signature.
        const QByteArray l =
            QByteArray::fromHex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
        // Only the second half changes: bytes 0 to 31 are the point R, bytes 32 to 63 the number
        // S, least significant byte first.
        QByteArray nonReduite = signature;
        int retenue = 0;
        for (int i = 0; i < 32; ++i) {
            // Byte addition with carry; quint8 is needed because char may be signed. If the first
            // byte of S were 0x20, 32 + 237 = 269 would store 0x0d and carry 1. S is below L, so
            // the sum stays below 2L and fits in 32 bytes with no carry left at the end.
            const int somme = quint8(signature[32 + i]) + quint8(l[i]) + retenue;
            nonReduite[32 + i] = char(somme & 0xff);
            retenue = somme >> 8;
        }
        QTest::newRow("signature non réduite")
            << qr(resume.toUtf8(), nonReduite) << bonne << fausse << 0;

        // PC 8 is not in the stored copy. The keys are downloaded once before the answer, since
        // that PC may have registered after the copy was made.
        QTest::newRow("poste inconnu") << qrSigne(resumeJean(u"a=8"_s)) << bonne << inconnu << 1;
        // Without an "a=" line there is no PC to look for, so no download is made.
        QTest::newRow("sans poste") << qrSigne(resumeJean(u"x=7"_s)) << bonne << inconnu << 0;
        // "7b" must not be read as 7, whose key is known and would make the text valid.
        QTest::newRow("poste illisible") << qrSigne(resumeJean(u"a=7b"_s)) << bonne << inconnu << 0;
    }
    void verification() {
        QFETCH(QString, texte);
        QFETCH(QString, cle);
        QFETCH(int, etat);
        QFETCH(int, telechargements);
        // Each row starts from a fresh copy holding PC 7 alone, so any download counted below was
        // caused by the check itself.
        garderCleJean(cle);
        const std::optional<VerificationHorsLigne> resultat = attendre(verifierQrHorsLigne(texte));
        QCOMPARE(resultat ? int(resultat->etat()) : -1, etat);
        QCOMPARE(_banc.service().compteur(u"ordonnances/cles_appareils.php"_s), telechargements);
    }

    // The summary as the verification page reads it.
    void valeursDuResume() {
        garderCleJean();
        const auto resultat = attendre(verifierQrHorsLigne(qrSigne(resumeJean())));
        QVERIFY(resultat);
        QCOMPARE(resultat->id(), u"ABCDEFGHIJKLMNOPQRSTUV"_s);
        QCOMPARE(resultat->nombreLignes(), 0);
        QCOMPARE(resultat->numeroOrdre(), u"ONMC-1234"_s);
        // Last name then first name, separated by a space. When the last name is empty, as in the
        // second part, no space is left in front of "Jean".
        QCOMPARE(resultat->medecin(), u"Mballa Jean"_s);
        QCOMPARE(resultat->expire(), std::optional(QDate(2026, 4, 1)));
        QCOMPARE(resultat->date(), std::optional(utc("2026-01-01T10:00:00Z")));

        // Built from the fields directly, without a signature check. An absent id reads as empty,
        // a number in words as 0, and month 13 or "hier" as no date: unreadable values do not
        // throw.
        const VerificationHorsLigne partiel(EtatSignature::fausse, {{u"m"_s, u""_s},
                                                                    {u"p"_s, u"Jean"_s},
                                                                    {u"n"_s, u"deux"_s},
                                                                    {u"e"_s, u"2026-13-01"_s},
                                                                    {u"d"_s, u"hier"_s}});
        QCOMPARE(partiel.id(), QString());
        QCOMPARE(partiel.nombreLignes(), 0);
        QCOMPARE(partiel.medecin(), u"Jean"_s);
        QCOMPARE(partiel.expire(), std::nullopt);
        QCOMPARE(partiel.date(), std::nullopt);
    }

    // Whatever single character after "#" is changed, the text is never valid.
    void toutChangementRefuse() {
        garderCleJean();
        const QString texte = qrSigne(resumeJean());
        const qsizetype debut = texte.indexOf(u'#') + 1;
        // The dot is included because it moves the border between the parts or adds a third one.
        const QString alphabet = u"ABab09-_."_s;
        for (qsizetype i = debut; i < texte.size(); ++i) {
            for (const QChar autre : alphabet) {
                // Writing the same character again would leave the text valid, and the test would
                // fail for no reason.
                if (autre == texte[i])
                    continue;
                QString change = texte;
                change[i] = autre;
                const auto resultat = attendre(verifierQrHorsLigne(change));
                // No result at all is as good as a refused state here. The end of the text is the
                // delicate place: 64 bytes take 86 characters, and the last one carries 2 useful
                // bits and 4 spare ones, so a lenient reader would take 16 spellings of it for the
                // same signature.
                if (resultat && resultat->etat() == EtatSignature::valide)
                    QFAIL(qPrintable(u"accepté : "_s + change));
            }
        }
    }

    // The summary, the signature, the QR text, the record and the stored row of one issue.
    void emission() {
        socle::Horloge::definir(utc("2026-01-01T10:00:00Z"));
        connecter();
        // The last contact is 12 days before the issue, within the limit that refus_data() tests
        // with 31 days.
        poste(12, utc("2025-12-20T08:00:00Z"));
        const Ordonnance ordonnance = attendre(
            emettreHorsLigne(jean(), Json{{"cle_client", "cle-1"}, {"patient", patientAwa}}));

        const QString id = ordonnance.id();
        QVERIFY(QRegularExpression(u"^[0-9A-Za-z]{22}$"_s).match(id).hasMatch());
        // The PIN is optional: the left side of && guards the dereference. Four digits are
        // expected as text, so leading zeros count.
        QVERIFY(ordonnance.pin() &&
                QRegularExpression(u"^[0-9]{4}$"_s).match(*ordonnance.pin()).hasMatch());
        QVERIFY(ordonnance.enAttente());
        QVERIFY(ordonnance.erreurEnvoi().isEmpty());
        QVERIFY(ordonnance.url().endsWith(u'/' + id));

        const std::optional<OrdLocale> ligne = attendre(OrdLocales::parId(id));
        QVERIFY(ligne);
        // The draft gave a patient and a client key only. The content fills in zero renewals and
        // an empty list, and leaves the client key out; the hash in the summary is taken over this
        // exact text.
        const QString contenu = QString::fromUtf8(
            R"({"patient":{"nom":"Awa","age":30,"age_unite":"ans","poids_kg":null,"sexe":"F"},)"
            R"("renouvellements":0,"lignes":[]})");
        QCOMPARE(ligne->contenu(), contenu);
        // The expiry is 90 days after the issue: 30 days lead to 31 January, 58 to 28 February, 89
        // to 31 March and 90 to 1 April.
        const QString resume = QStringList{u"SV1"_s,          u"i="_s + id,
                                           u"a=7"_s,          u"d=2026-01-01T10:00:00Z"_s,
                                           u"e=2026-04-01"_s, u"m=Mballa"_s,
                                           u"p=Jean"_s,       u"o=ONMC-1234"_s,
                                           u"n=0"_s,          u"h="_s + hashAwa}
                                   .join(u'\n');
        QCOMPARE(ligne->resume(), resume);
        // Signed here a second time, from the expected summary and with libsodium alone, so the
        // stored signature is checked without the code under test.
        const QByteArray signature = signe(resume.toUtf8());
        QCOMPARE(ligne->signature(), b64url(signature));
        const QString texteQr =
            ordonnance.url() + u'#' + b64url(resume.toUtf8()) + u'.' + b64url(signature);
        QCOMPARE(ordonnance.qr(), std::optional(texteQr));
        QCOMPARE(ligne->pin(), *ordonnance.pin());
        QCOMPARE(ligne->cleClient(), u"cle-1"_s);
        QCOMPARE(ligne->medecinId(), std::int64_t(12));
        QCOMPARE(ligne->statut(), u"attente"_s);
        QCOMPARE(ligne->code(), QString());

        // The record writes the date with milliseconds although the summary has none, and it holds
        // the PIN, which the summary does not.
        const Json carte{{"id", id.toStdString()},
                         {"url", ordonnance.url().toStdString()},
                         {"qr", texteQr.toStdString()},
                         {"date_emission", "2026-01-01T10:00:00.000Z"},
                         {"expire_le", "2026-04-01"},
                         {"statut", "valide"},
                         {"motif_annulation", ""},
                         {"renouvellements", 0},
                         {"format_papier", "A4"},
                         {"hors_ligne", true},
                         {"medecin",
                          {{"nom", "Mballa"},
                           {"prenom", "Jean"},
                           {"specialite", "Généraliste"},
                           {"numero_ordre", "ONMC-1234"},
                           {"structure", "Cabinet Bonapriso"},
                           {"compte_actif", true},
                           {"telephone", "+237 699 00 00 00"},
                           {"ville", "Douala"},
                           {"adresse", "Rue de la Joie"}}},
                         {"patient", patientAwa},
                         {"lignes", Json::array()},
                         {"pin", ordonnance.pin()->toStdString()}};
        // Comparing the written text makes key order and number types count too, and a failure
        // prints both records.
        QCOMPARE(QString::fromStdString(ligne->carte().dump()),
                 QString::fromStdString(carte.dump()));

        // Another PC that holds the keys checks it without network.
        garderCleJean();
        // With the network cut, the valid answer can only come from the stored copy of the keys.
        pointerSur(BancEssai::adresseSansService());
        const auto verification = attendre(verifierQrHorsLigne(texteQr));
        QVERIFY(verification);
        QCOMPARE(verification->etat(), EtatSignature::valide);
        QCOMPARE(verification->id(), id);
    }

    // What varies the summary: the second dropped, line breaks in the names, the number of
    // lines; the record keeps the names as typed and numbers its lines.
    void resume_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<Json>("brouillon");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("dateEmission");
        QTest::addColumn<QString>("e");
        QTest::addColumn<QString>("mEtO");
        QTest::addColumn<QString>("contenu");
        // The first line has no "ordre" and the second has 9. The record renumbers them 0 and 1,
        // while the signed content keeps them as given. The quantity must stay 7.0 in the content,
        // since writing 7 would change the hash.
        const Json deuxLignes = Json::array({Json{{"nom", "Paracétamol"}, {"quantite", 7.0}},
                                             Json{{"nom", "Ibuprofène"}, {"ordre", 9}}});
        // The 900 ms are dropped, not rounded: rounding up would reach 1 April. In Douala it is
        // already 1 April, so an expiry counted from the local date would be 30 June; the expected
        // 29 June is 90 days after the UTC date.
        QTest::newRow("fin de journée")
            << utc("2026-03-31T23:59:59.900Z") << u"Mballa"_s << u"ONMC-1234"_s
            << Json{{"patient", nullptr}, {"renouvellements", 2}, {"lignes", deuxLignes}}
            << u"2026-03-31T23:59:59Z"_s << u"2026-03-31T23:59:59.000Z"_s << u"2026-06-29"_s
            << u"m=Mballa\np=Jean\no=ONMC-1234\nn=2"_s
            << QString::fromUtf8(
                   R"({"patient":null,"renouvellements":2,"lignes":[{"nom":"Paracétamol","quantite":7.0},{"nom":"Ibuprofène","ordre":9}]})");
        // A run of line breaks becomes one space, so "Mbal\r\n\nla\r" gives "Mbal la " with a
        // space at the end. Left in, a break would add a line to the summary and shift the ones
        // after it. This draft has no client key, and it is still accepted.
        QTest::newRow("sauts de ligne")
            << utc("2026-01-01T10:00:00Z") << u"Mbal\r\n\nla\r"_s << u"ONMC\n1234"_s
            << Json{{"patient", patientAwa}} << u"2026-01-01T10:00:00Z"_s
            << u"2026-01-01T10:00:00.000Z"_s << u"2026-04-01"_s
            << u"m=Mbal la \np=Jean\no=ONMC 1234\nn=0"_s
            << QString::fromUtf8(
                   R"({"patient":{"nom":"Awa","age":30,"age_unite":"ans","poids_kg":null,"sexe":"F"},"renouvellements":0,"lignes":[]})");
    }
    void resume() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, nom);
        QFETCH(QString, numero);
        QFETCH(Json, brouillon);
        QFETCH(QString, d);
        QFETCH(QString, dateEmission);
        QFETCH(QString, e);
        QFETCH(QString, mEtO);
        QFETCH(QString, contenu);
        socle::Horloge::definir(moment);
        connecter();
        poste(12, moment.addDays(-1));
        Medecin::Champs champs{.id = 12,
                               .nom = nom,
                               .prenom = u"Jean"_s,
                               .numeroOrdre = numero,
                               .pays = u"CM"_s,
                               .peutEmettre = true};
        const Ordonnance ordonnance = attendre(emettreHorsLigne(Medecin(champs), brouillon));
        const std::optional<OrdLocale> ligne = attendre(OrdLocales::parId(ordonnance.id()));
        QVERIFY(ligne);
        const QStringList lignes = ligne->resume().split(u'\n');
        // Ten lines whatever the names contain: the positions used below depend on it.
        QCOMPARE(lignes.size(), 10);
        QCOMPARE(lignes[3], u"d="_s + d);
        QCOMPARE(lignes[4], u"e="_s + e);
        // The four lines from index 5 on are the last name, the first name, the order number and
        // the number of lines.
        QCOMPARE(lignes.mid(5, 4).join(u'\n'), mEtO);
        QCOMPARE(ligne->contenu(), contenu);
        QCOMPARE(lignes[9], u"h="_s + attendre(sha256Hex(contenu)));
        const Json& carte = ligne->carte();
        QCOMPARE(QString::fromStdString(carte["date_emission"].get<std::string>()), dateEmission);
        QCOMPARE(QString::fromStdString(carte["medecin"]["nom"].get<std::string>()), nom);
        QCOMPARE(QString::fromStdString(carte["medecin"]["numero_ordre"].get<std::string>()),
                 numero);
        // Falls back to 0 when the draft has no renewals, as the content does.
        QCOMPARE(carte["renouvellements"].dump(),
                 brouillon.value("renouvellements", Json(0)).dump());
        // Numbers follow the position from 0. In the row without lines, the loop has nothing to
        // compare.
        const Json lignesCarte = carte["lignes"];
        for (std::size_t i = 0; i < lignesCarte.size(); ++i)
            QCOMPARE(lignesCarte[i]["ordre"].dump(), std::to_string(i));
        // The record gives back the truncated moment: 23:59:59.900 less 900 ms is 23:59:59.000.
        QCOMPARE(ordonnance.dateEmission(), moment.addMSecs(-moment.time().msec()));
    }

    // Each refusal comes before anything is drawn or stored.
    void refus_data() {
        // Each row breaks a single condition and keeps the others good, so the code shows which
        // check refused.
        QTest::addColumn<bool>("connecte");
        QTest::addColumn<std::int64_t>("medecin");
        QTest::addColumn<std::int64_t>("posteDe");
        QTest::addColumn<int>("joursDepuisContact");
        QTest::addColumn<bool>("peutEmettre");
        QTest::addColumn<QString>("code");
        QTest::newRow("sans session")
            << false << std::int64_t(12) << std::int64_t(12) << 1 << true << u"non_connecte"_s;
        // The PC does belong to the doctor passed in, but the session is the one of doctor 12: the
        // two must be the same person.
        QTest::newRow("profil d'un autre médecin")
            << true << std::int64_t(13) << std::int64_t(13) << 1 << true << u"non_connecte"_s;
        QTest::newRow("poste d'un autre médecin") << true << std::int64_t(12) << std::int64_t(13)
                                                  << 1 << true << u"poste_non_enregistre"_s;
        QTest::newRow("sans contact depuis 30 jours")
            << true << std::int64_t(12) << std::int64_t(12) << 31 << true
            << u"poste_sans_contact"_s;
        QTest::newRow("non autorisé")
            << true << std::int64_t(12) << std::int64_t(12) << 1 << false << u"non_autorise"_s;
    }
    void refus() {
        QFETCH(bool, connecte);
        QFETCH(std::int64_t, medecin);
        QFETCH(std::int64_t, posteDe);
        QFETCH(int, joursDepuisContact);
        QFETCH(bool, peutEmettre);
        QFETCH(QString, code);
        const QDateTime maintenant = utc("2026-02-01T10:00:00Z");
        socle::Horloge::definir(maintenant);
        if (connecte)
            connecter();
        // The contact is counted back from the fixed clock: 31 days before 1 February 10:00 is 1
        // January 10:00.
        poste(posteDe, maintenant.addDays(-joursDepuisContact));
        Medecin::Champs champs{.id = medecin, .nom = u"Mballa"_s, .peutEmettre = peutEmettre};
        const auto erreur = erreurDe(
            emettreHorsLigne(Medecin(champs), Json{{"cle_client", "c"}, {"patient", patientAwa}}));
        QVERIFY(erreur);
        // The whole text of the error is compared, so the number and the last value are checked
        // along with the code.
        QCOMPARE(erreur->toString(), u"OrdErreur(%1, 0, null)"_s.arg(code));
        // Read for the doctor passed in, which is the one a stored row would belong to.
        QVERIFY(attendre(OrdLocales::duMedecin(medecin)).empty());
    }
};

QTEST_GUILESS_MAIN(TestOrdHorsLigne)
#include "test_ord_hors_ligne.moc"
