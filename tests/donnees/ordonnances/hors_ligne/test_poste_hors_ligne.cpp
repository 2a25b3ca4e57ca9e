// This PC's signing identity and the registered PCs' public keys: Ed25519 signatures, the
// registration on the stand-in, the identity read once per run, the 30-day contact and the
// 12-hour key cache on the module's clock.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"

#include <QCryptographicHash>
#include <QTest>
#include <memory>
#include <sodium.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The names come from the module's own constants, so the tests plant and inspect the very entries
// that PosteHorsLigne reads and writes.
const QString entreeCle = QString::fromUtf16(PosteHorsLigne::entreeCle);
const QString entreeInfo = QString::fromUtf16(PosteHorsLigne::entreeInfo);
const QString preferenceCles = QString::fromLatin1(ClesPostes::preference);

} // namespace

class TestPosteHorsLigne final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Declared after _banc because members are built in declaration order and this one is given
    // _banc.
    ControleOrdonnances _controle{_banc};

    Medecin connecterMedecin() { return _controle.connecterMedecin(); }
    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }

    // Plants a key copy straight in the preferences, bypassing the download. QVERIFY returns from
    // this helper alone, so after a failed write the calling test is marked failed but runs on.
    void garderCles(const Json& copie) {
        QVERIFY(Preferences::instance().ecrireTexte(preferenceCles,
                                                    QString::fromStdString(copie.dump())));
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    // Qt Test runs this before each test function and again before each data row, so a row cannot
    // see what the previous one stored, nor stay pointed at the address without a service.
    void init() {
        _banc.reinitialiser();
        _banc.stockage().vider();
        pointerSur(_banc.service().base());
        attendre(OrdSession::instance().effacer());
        // The identity is read once per run. Unless that memory is dropped here, the second row of
        // lectureDeLIdentite would get the identity of the first, whatever it had stored.
        PosteHorsLigne::_reinitialiserPourTests();
    }

    // RFC 8032, tests 1 and 2 through the stored seed; test 3 signs bytes that are not
    // UTF-8, so below the text interface.
    void signatureEd25519_data() {
        QTest::addColumn<QByteArray>("graine");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("signature");
        // The empty message survives the UTF-8 round trip, so this row also goes through the
        // stored seed.
        QTest::newRow("test 1")
            << QByteArray::fromHex(
                   "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60")
            << QByteArray()
            << QByteArray::fromHex(
                   "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a3"
                   "3bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
        QTest::newRow("test 2")
            << QByteArray::fromHex(
                   "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb")
            << QByteArray::fromHex("72")
            << QByteArray::fromHex(
                   "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15"
                   "996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
        // 0xAF cannot start a UTF-8 sequence, so decoding puts replacement characters in its place
        // and encoding again gives other bytes; this row therefore stops at the direct signature.
        QTest::newRow("test 3")
            << QByteArray::fromHex(
                   "c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7")
            << QByteArray::fromHex("af82")
            << QByteArray::fromHex(
                   "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16"
                   "f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a");
    }
    void signatureEd25519() {
        QFETCH(QByteArray, graine);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, signature);
        // Signs the raw bytes with the seed passed in, with no storage involved. Ed25519 is
        // deterministic, so an exact comparison with the expected 64 bytes is possible.
        QCOMPARE(cle_poste::signer(graine, message), signature);
        // PosteHorsLigne::signer takes text, so the second half runs just for messages that come
        // back unchanged from QString.
        if (QString::fromUtf8(message).toUtf8() == message) {
            _banc.stockage().definir(entreeCle, QString::fromLatin1(graine.toBase64()));
            QCOMPARE(attendre(PosteHorsLigne::signer(QString::fromUtf8(message))), signature);
        }
    }

    // Without a seed that decodes to exactly 32 bytes there is no identity to sign with.
    void graineInutilisable_data() {
        // The optional separates an entry that was never written from one that holds an empty
        // string; both must end in the same error.
        QTest::addColumn<std::optional<QString>>("graine");
        const QByteArray trenteDeux(32, '\x11');
        QTest::newRow("absente") << std::optional<QString>();
        QTest::newRow("vide") << std::optional<QString>(u""_s);
        QTest::newRow("31 octets")
            << std::optional(QString::fromLatin1(QByteArray(31, '\x11').toBase64()));
        QTest::newRow("33 octets")
            << std::optional(QString::fromLatin1(QByteArray(33, '\x11').toBase64()));
        // 32 bytes encode to 43 characters plus one "=". Without that sign the text still carries
        // the right bytes, yet it is refused: the padding is required.
        QTest::newRow("sans remplissage") << std::optional(QString::fromLatin1(
            trenteDeux.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals)));
        // The byte 0xfb is chosen to bring out the two characters that differ between alphabets:
        // three of them split into the 6-bit values 62, 63, 47 and 59, written "-_v7" here and
        // "+/v7" in standard Base64.
        QTest::newRow("alphabet d'URL") << std::optional(
            QString::fromLatin1(QByteArray(32, '\xfb').toBase64(QByteArray::Base64UrlEncoding)));
        QTest::newRow("texte") << std::optional(u"ceci n'est pas une graine de 32 octets !!!!"_s);
    }
    void graineInutilisable() {
        QFETCH(std::optional<QString>, graine);
        if (graine)
            _banc.stockage().definir(entreeCle, *graine);
        // No identity was stored either, and the error carries status 0 and a null field because
        // it does not come from a service answer.
        const auto erreur = erreurDe(PosteHorsLigne::signer(u"résumé"_s));
        QVERIFY(erreur);
        QCOMPARE(erreur->toString(), u"OrdErreur(poste_non_enregistre, 0, null)"_s);
    }

    // The registered PC's key, as the service lists it, verifies what this PC signs; the
    // doctor's fingerprint is the service's.
    void enregistrementSurLeService() {
        const QDateTime maintenant = utc("2026-03-02T10:15:00Z");
        // The clock is fixed before registering so that the contact stamped by enregistrer can be
        // compared to the millisecond.
        socle::Horloge::definir(maintenant);
        const Medecin medecin = connecterMedecin();
        const PosteInfo info = attendre(PosteHorsLigne::enregistrer(medecin, u"Poste accueil"_s));
        QVERIFY(info.id() > 0);
        QCOMPARE(info.nom(), u"Poste accueil"_s);
        QCOMPARE(info.medecin(), std::int64_t(12));
        QCOMPARE(info.contact(), std::optional(maintenant));
        // Registration updates the observable value itself: no lire() comes between the two.
        QCOMPARE(PosteHorsLigne::poste().valeur(), std::optional(info));
        // The seed is kept as padded Base64: 32 bytes make 11 groups of 4 characters, hence 44.
        QCOMPARE(_banc.stockage().valeur(entreeCle).size(), 44);
        // Parsing and dumping again removes differences of spacing, but ordered_json keeps the
        // order of the keys, so that order is part of what is compared.
        QCOMPARE(Json::parse(_banc.stockage().valeur(entreeInfo).toStdString()).dump(),
                 Json({{"id", info.id()},
                       {"nom", "Poste accueil"},
                       {"medecin", 12},
                       {"contact", "2026-03-02T10:15:00.000Z"}})
                     .dump());

        const ClesPostes::Carte cles = attendre(ClesPostes::actualiser());
        QVERIFY(cles.contains(info.id()));
        const QByteArray publique = QByteArray::fromBase64(cles.at(info.id()).cle.toLatin1());
        QCOMPARE(publique.size(), 32);
        // The accent and the line breaks make sure that the signature covers the UTF-8 bytes of
        // the text, unchanged; the check below uses those same bytes.
        const QString texte = u"ORD-1\nMballa Irène\n2026-03-02"_s;
        const QByteArray signature = attendre(PosteHorsLigne::signer(texte));
        const QByteArray message = texte.toUtf8();
        // libsodium answers 0 for a valid signature and -1 otherwise.
        QCOMPARE(crypto_sign_verify_detached(
                     reinterpret_cast<const unsigned char*>(signature.constData()),
                     reinterpret_cast<const unsigned char*>(message.constData()),
                     std::size_t(message.size()),
                     reinterpret_cast<const unsigned char*>(publique.constData())),
                 0);
        // The expected fingerprint is the SHA-256 of the three values joined by "|", in
        // hexadecimal, cut to its first 32 characters, that is 16 bytes.
        const QByteArray empreinte = QCryptographicHash::hash(u"Mballa|Irène|CM-OM-4521"_s.toUtf8(),
                                                              QCryptographicHash::Sha256)
                                         .toHex()
                                         .left(32);
        QCOMPARE(cles.at(info.id()).empreinte, QString::fromLatin1(empreinte));
        // The registration's own refresh kept the list too.
        QTRY_VERIFY_WITH_TIMEOUT(attendre(ClesPostes::lire()).contains(info.id()), attenteStockage);
    }

    // A refusal of the service stores nothing on the PC.
    void enregistrementRefuse() {
        // With a limit of 0 devices, the very first registration is refused.
        _controle.demander("POST", u"/_controle/ordonnances/reinitialiser"_s,
                           Json{{"limite_appareils", 0}});
        const Medecin medecin = connecterMedecin();
        const auto erreur = erreurDe(PosteHorsLigne::enregistrer(medecin, u"Poste"_s));
        QVERIFY(erreur);
        QCOMPARE(erreur->code(), u"trop_d_appareils"_s);
        // Both entries are checked, since a seed left behind without its registration would still
        // let signer() produce signatures.
        QVERIFY(!_banc.stockage().contient(entreeCle));
        QVERIFY(!_banc.stockage().contient(entreeInfo));
        QVERIFY(!PosteHorsLigne::poste().valeur());
        QVERIFY(!attendre(PosteHorsLigne::lire()));
    }

    // The stored identity is read once per run; numbers are truncated; an unreadable one
    // counts as none.
    void lectureDeLIdentite_data() {
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<std::int64_t>("id");
        // 7.0 is read as 7, and 12.9 is cut to 12 rather than rounded to 13; the doctor's number
        // is checked in the test body.
        QTest::newRow("nombres à virgule")
            << uR"({"id":7.0,"nom":"PC","medecin":12.9,"contact":"2026-01-01T00:00:00.000Z"})"_s
            << std::int64_t(7);
        // A missing name and a null contact are tolerated, whereas the rows below show that a
        // numeric id and a doctor are required.
        QTest::newRow("sans contact ni nom")
            << uR"({"id":8,"medecin":12,"contact":null})"_s << std::int64_t(8);
        // -1 stands for "no identity expected" in this table.
        QTest::newRow("id en texte")
            << uR"({"id":"7","nom":"PC","medecin":12})"_s << std::int64_t(-1);
        QTest::newRow("médecin absent") << uR"({"id":7,"nom":"PC"})"_s << std::int64_t(-1);
        QTest::newRow("pas du JSON") << u"{"_s << std::int64_t(-1);
    }
    void lectureDeLIdentite() {
        QFETCH(QString, stockee);
        QFETCH(std::int64_t, id);
        _banc.stockage().definir(entreeInfo, stockee);
        const auto info = attendre(PosteHorsLigne::lire());
        QCOMPARE(info ? info->id() : -1, id);
        QCOMPARE(PosteHorsLigne::poste().valeur(), info);
        if (info) {
            QCOMPARE(info->medecin(), std::int64_t(12));
            QVERIFY(attendre(PosteHorsLigne::duMedecin(12)));
            QVERIFY(!attendre(PosteHorsLigne::duMedecin(13)));
        }
        // Storage changes after the first read, and lire() must still give its first answer. This
        // holds for the unreadable rows too: having found none is remembered, so the valid
        // identity 99 is not picked up.
        _banc.stockage().definir(entreeInfo, uR"({"id":99,"nom":"Autre","medecin":13})"_s);
        QCOMPARE(attendre(PosteHorsLigne::lire()), info);
    }

    // Less than 30 days since the contact is recent, on the module's clock.
    void contactRecent_data() {
        QTest::addColumn<qint64>("depuisMs");
        QTest::addColumn<bool>("recent");
        // The 64-bit type matters: 30 days are 2,592,000,000 ms, beyond the 2,147,483,647 of a
        // 32-bit int.
        constexpr qint64 heure = qint64(3600) * 1000;
        QTest::newRow("29 j 23 h") << (29 * 24 + 23) * heure << true;
        QTest::newRow("30 j moins 1 ms") << 30 * 24 * heure - 1 << true;
        QTest::newRow("30 j") << 30 * 24 * heure << false;
        // A contact 5 hours ahead of the clock has a negative age, which is below the limit and so
        // counts as recent.
        QTest::newRow("dans le futur") << -5 * heure << true;
    }
    void contactRecent() {
        QFETCH(qint64, depuisMs);
        QFETCH(bool, recent);
        const QDateTime contact = utc("2026-02-01T08:00:00Z");
        socle::Horloge::definir(contact.addMSecs(depuisMs));
        QCOMPARE(PosteInfo(1, u"PC"_s, 12, contact).contactRecent(), recent);
        // Without a contact the answer is false wherever the clock stands.
        QVERIFY(!PosteInfo(1, u"PC"_s, 12, std::nullopt).contactRecent());
    }

    // noterContact moves the contact to now and keeps the rest; oublier removes both
    // entries.
    void contactPuisOubli() {
        _banc.stockage().definir(entreeCle, QString::fromLatin1(QByteArray(32, '\x05').toBase64()));
        _banc.stockage().definir(entreeInfo,
                                 uR"({"id":4,"nom":"PC","medecin":12,"contact":null})"_s);
        const QDateTime maintenant = utc("2026-05-06T07:08:09Z");
        socle::Horloge::definir(maintenant);
        // Nothing has read the identity since init(), so noterContact has to load it from storage
        // before it can change the contact.
        attendre(PosteHorsLigne::noterContact());
        QCOMPARE(PosteHorsLigne::poste().valeur(),
                 std::optional(PosteInfo(4, u"PC"_s, 12, maintenant)));
        // Compared as raw text: key order, absence of spaces and the three millisecond digits are
        // all fixed.
        QCOMPARE(_banc.stockage().valeur(entreeInfo),
                 uR"({"id":4,"nom":"PC","medecin":12,"contact":"2026-05-06T07:08:09.000Z"})"_s);

        attendre(PosteHorsLigne::oublier());
        QVERIFY(!_banc.stockage().contient(entreeCle));
        QVERIFY(!_banc.stockage().contient(entreeInfo));
        QVERIFY(!PosteHorsLigne::poste().valeur());
        // Once forgotten, noting a contact must not bring the entry back.
        attendre(PosteHorsLigne::noterContact());
        QVERIFY(!_banc.stockage().contient(entreeInfo));
    }

    // The kept keys answer at once; a copy older than 12 hours (or without a readable time)
    // also starts one download. Items that are not objects, or have no numeric id, are
    // skipped.
    void fraicheurDesCles_data() {
        QTest::addColumn<QString>("chargeLe");
        QTest::addColumn<bool>("telechargement");
        QTest::newRow("11 h") << u"2026-04-10T01:00:00.000Z"_s << false;
        // The clock stands at 12:00, so this copy is exactly 12 hours old; the limit is strict and
        // no download starts.
        QTest::newRow("12 h pile") << u"2026-04-10T00:00:00.000Z"_s << false;
        QTest::newRow("13 h") << u"2026-04-09T23:00:00.000Z"_s << true;
        QTest::newRow("illisible") << u"hier"_s << true;
    }
    void fraicheurDesCles() {
        QFETCH(QString, chargeLe);
        QFETCH(bool, telechargement);
        socle::Horloge::definir(utc("2026-04-10T12:00:00Z"));
        // Of the four items, 3.0 is accepted as id 3, the bare 42 and the text id "4" are dropped,
        // and id 5 is kept with an empty key and fingerprint.
        garderCles(Json{
            {"appareils", Json::array({Json{{"id", 3.0}, {"cle", "AAAA"}, {"empreinte", "e3"}}, 42,
                                       Json{{"id", "4"}, {"cle", "BBBB"}}, Json{{"id", 5}}})},
            {"charge_le", chargeLe.toStdString()}});
        // The expected map is the same for every row: even a stale copy is answered as it stands,
        // without waiting for the download.
        const ClesPostes::Carte cles = attendre(ClesPostes::lire());
        QCOMPARE(cles, (ClesPostes::Carte{{3, ClePoste{u"AAAA"_s, u"e3"_s}}, {5, ClePoste{}}}));
        const QString chemin = u"ordonnances/cles_appareils.php"_s;
        if (telechargement) {
            // The download runs on after lire() has answered, hence the wait for the counter to
            // reach 1.
            QTRY_COMPARE_WITH_TIMEOUT(_banc.service().compteur(chemin), 1, attenteStockage);
            // The download replaces the copy with the service's list (empty here).
            QTRY_COMPARE_WITH_TIMEOUT(attendre(ClesPostes::lire()).size(), std::size_t(0),
                                      attenteStockage);
        } else {
            QCOMPARE(_banc.service().compteur(chemin), 0);
        }
    }

    // A failed download, or an answer without a list, answers no key and keeps the copy.
    void actualisationSansEffet_data() {
        QTest::addColumn<bool>("horsLigne");
        QTest::newRow("sans réseau") << true;
        QTest::newRow("réponse sans liste") << false;
    }
    void actualisationSansEffet() {
        QFETCH(bool, horsLigne);
        const Json copie{
            {"appareils", Json::array({Json{{"id", 1}, {"cle", "K"}, {"empreinte", "E"}}})},
            {"charge_le", "2026-04-10T01:00:00.000Z"}};
        garderCles(copie);
        // Two ways to get no list: an address where no service answers, or a successful envelope
        // that carries no "appareils".
        if (horsLigne)
            pointerSur(BancEssai::adresseSansService());
        else
            _controle.demander("POST", u"/_controle/ordonnances/forcer"_s,
                               Json{{"chemin", "cles_appareils.php"}, {"ok", true}});
        // The kept key "K" is not used as a fallback here, unlike in lire(): an empty map tells
        // the caller that nothing was obtained.
        QVERIFY(attendre(ClesPostes::actualiser()).empty());
        // The whole text is compared, "charge_le" included, so a failed attempt does not make the
        // old copy look fresh.
        QCOMPARE(Preferences::instance().lireTexte(preferenceCles).value_or(QString()),
                 QString::fromStdString(copie.dump()));
    }
};

// Builds a QCoreApplication without a GUI: the event loop needed by the network is there, and no
// display is required.
QTEST_GUILESS_MAIN(TestPosteHorsLigne)
#include "test_poste_hors_ligne.moc"
