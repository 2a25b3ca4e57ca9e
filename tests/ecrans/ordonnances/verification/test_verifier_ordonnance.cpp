// The verification page: the code read from a typed code, a link or a scanned QR text; what
// each answer of the service shows, with the signature checked on this computer when the
// service does not know the code or cannot be reached; the PIN step; what a pharmacy may do
// next; and answers that arrive after the user started again.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"
#include "ecrans/ordonnances/pharmacie/delivrer_page.h"
#include "ecrans/ordonnances/verification/verifier_ordonnance_page.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/route_modale.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <sodium.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const QString code = u"ABCDEFGHIJKLMNOPQRSTUV"_s;

// A PC key (RFC 8032, test 1) kept as PC 7 of the doctor Mballa Jean, ONMC-1234.
const QByteArray graine =
    QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
// The public half of graine. qr signs with the seed while garderCles stores this key, so the two
// must change together or every signature reads as not valid.
const QByteArray publique =
    QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const char* const empreinteJean = "f77d558f7e9167ae2925460d4a664a2e";

// The URL alphabet without padding contains no '.', so the '.' that qr puts between the summary
// and the signature stays the only one in the fragment.
QString b64url(const QByteArray& octets) {
    return QString::fromLatin1(
        octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The summary of a prescription issued offline on PC `poste`, for the identifier `id`.
QString resume(const QString& id = code, const QString& poste = u"7"_s) {
    // The signature covers the exact text, so a change in the order or content of these lines
    // after signing breaks it. The offline card shows several of them: n=2 becomes "2 lignes" and
    // e=2026-04-01 becomes "valable jusqu’au 01/04/2026".
    return QStringList{
        u"SV1"_s,          u"i="_s + id,  u"a="_s + poste, u"d=2026-01-01T10:00:00Z"_s,
        u"e=2026-04-01"_s, u"m=Mballa"_s, u"p=Jean"_s,     u"o=ONMC-1234"_s,
        u"n=2"_s,          u"h=00"_s}
        .join(u'\n');
}

// The QR text of the verification link of `code` with `signe` signed by the PC key, and
// `montre` as the summary it carries (the signed one unless an altered one is given).
QString qr(const QString& signe, const QString& montre = {}) {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
    // Derives the key pair from the seed, so the same summary gives the same QR text on every run.
    // Only the secret half is used afterwards.
    crypto_sign_seed_keypair(pk.data(), sk.data(),
                             reinterpret_cast<const unsigned char*>(graine.constData()));
    const QByteArray message = signe.toUtf8();
    // libsodium writes straight into this buffer, so it must have its full size before the call.
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The null pointer means that the signature's length is not asked back; it is always
    // crypto_sign_BYTES.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         std::size_t(message.size()), sk.data());
    // The signature stays that of signe even when montre is given, which is how an altered summary
    // is made. The link always names `code`, so a signed summary with another identifier gives a
    // valid signature that belongs to a different prescription.
    return u"https://verif.exemple/o/"_s + code + u'#' +
           b64url(montre.isEmpty() ? message : montre.toUtf8()) + u'.' + b64url(signature);
}

// One line of a prescription without its "ordre", which avecPatient adds.
Json ligneBrouillon(const char* libelle, const char* quantite) {
    return {{"libelle", libelle},
            {"posologie", "1 cp x 3/j"},
            {"duree", "5 jours"},
            {"quantite", quantite}};
}

// A record as the service answers it after the PIN; lines ordered 0, 1, 2.
Json avecPatient(const char* statut, const Json& dejaDelivrees = Json::array()) {
    // The position given here is what "lignes_delivrees" refers to: a dejaDelivrees of 0 and 1
    // marks the first two lines as dispensed and leaves the third.
    Json lignes = Json::array();
    int ordre = 0;
    for (const char* libelle : {"Paracétamol 500 mg", "Amoxicilline 1 g", "Ibuprofène 400 mg"}) {
        Json ligne = ligneBrouillon(libelle, "1 boîte");
        ligne["ordre"] = ordre++;
        lignes.push_back(ligne);
    }
    // Since the patient and the lines are already in this record, the page shows them at once and
    // does not ask for the PIN.
    return {{"id", code.toStdString()},
            {"url", "https://verif.exemple/o/" + code.toStdString()},
            {"date_emission", "2026-03-05T09:30:00Z"},
            {"expire_le", "2026-06-05T00:00:00Z"},
            {"statut", statut},
            {"renouvellements", 0},
            {"medecin",
             {{"nom", "Mballa"},
              {"prenom", "Jean"},
              {"specialite", "Généraliste"},
              {"numero_ordre", "ONMC-1234"},
              {"compte_actif", true}}},
            {"patient", {{"nom", "Ngo Bassa Clarisse"}, {"age", 34}, {"age_unite", "ans"}}},
            {"lignes", lignes},
            {"delivrance",
             {{"tour_courant", 0},
              {"renouvellements", 0},
              {"lignes_delivrees", dejaDelivrees},
              {"historique", Json::array()}}}};
}

// Finds the first match that neither is hidden itself nor has a hidden parent below the window. A
// widget that exists but is hidden counts as missing, so a null result means "not shown". A null
// name matches any name, which is how the status badge is found by its type alone.
template <typename T> T* visible(const QWidget* racine, const QString& nom) {
    for (T* trouve : racine->findChildren<T*>(nom))
        if (trouve->isVisibleTo(racine->window()) && !trouve->isHidden())
            return trouve;
    return nullptr;
}

// The text of the visible label named nom inside the visible widget named carte.
QString texteDans(const QWidget* racine, const QString& carte, const QString& nom) {
    // A missing card and a missing label both give an empty text, so comparing with a real text
    // also proves that both are shown.
    const QWidget* vue = visible<QWidget>(racine, carte);
    if (vue == nullptr)
        return {};
    const QLabel* label = visible<QLabel>(vue, nom);
    return label != nullptr ? label->text() : QString();
}

} // namespace

class TestVerifierOrdonnance final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Keeps using _banc, so it must be declared after it to be built later and destroyed earlier.
    ControleOrdonnances _controle{_banc};

    // The base builds the window and its navigator first, then the page is created, and only then
    // can it be pushed.
    struct Fenetre : FenetreTest {
        VerifierOrdonnancePage* page = new VerifierOrdonnancePage;
        Fenetre() : FenetreTest(new QWidget, QSize(900, 1000)) { navigateur->push(page); }
    };

    // The registered PCs' keys as a fresh copy: PC 7 of the doctor Mballa.
    static void garderCles() {
        // Written directly in the format of the key cache, dated now. It holds PC 7 alone, so a
        // summary that names PC 8 is one whose key is unknown. The key is in ordinary Base64 here,
        // unlike the URL form used in the QR text.
        const Json copie{
            {"appareils", Json::array({Json{{"id", 7},
                                            {"cle", publique.toBase64().toStdString()},
                                            {"empreinte", empreinteJean}}})},
            {"charge_le",
             socle::Horloge::maintenant().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
        QVERIFY(Preferences::instance().ecrireTexte(QString::fromLatin1(ClesPostes::preference),
                                                    QString::fromStdString(copie.dump())));
    }

    // A prescription of three lines issued online by the sample doctor 12.
    Ordonnance emettre() {
        // Issuing needs a doctor's session, so this opens one and leaves it open. The PIN the
        // tests type later comes from the record returned here.
        _controle.connecterMedecin(12);
        const Json brouillon{
            {"cle_client", "verification-1"},
            {"patient", {{"nom", "Ngo Bassa Clarisse"}, {"age", 34}}},
            {"renouvellements", 0},
            {"lignes", Json::array({ligneBrouillon("Paracétamol 500 mg", "1 boîte"),
                                    ligneBrouillon("Amoxicilline 1 g", "2 boîtes"),
                                    ligneBrouillon("Ibuprofène 400 mg", "")})}};
        return attendre(OrdApi::emettre(brouillon));
    }

    // Puts the whole text in at once, replacing what was there, then submits it with Enter.
    // setText also lets a test enter spaces or line ends exactly as given.
    static void saisir(VerifierOrdonnancePage* page, const QString& texte) {
        QLineEdit* edition = page->champCode()->edition();
        edition->setText(texte);
        QTest::keyClick(edition, Qt::Key_Return);
    }

    // The verification requests the stand-in received since `debut`, as "METHOD target".
    QStringList verifications(std::size_t debut = 0) {
        QStringList liste;
        const QString dossier = u"/apps/sorvane/API/ordonnances/"_s;
        // Requests to other addresses, such as issuing the prescription, are left out, so a test
        // can compare the whole list. The common folder is cut off: what remains reads "GET
        // verifier.php?id=...".
        for (const Json& entree : _controle.journalDepuis(debut)) {
            const QString cible = QString::fromStdString(entree.value("cible", ""));
            if (cible.startsWith(dossier + u"verifier.php"_s))
                liste.append(QString::fromStdString(entree.value("methode", "")) + u' ' +
                             cible.mid(dossier.size()));
        }
        return liste;
    }

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    // The keys are written again before each test because a test may let the page download others
    // over them.
    void init() {
        _controle.nouveauCas();
        appliquerLangue(u"fr"_s);
        garderCles();
    }

    // An empty expected text means that no code may be found. The accepted forms are the bare code
    // with blanks around it and the link, optionally followed by a slash, a query or a one-line
    // fragment.
    void idOrdonnanceDepuis_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        const QString lien = u"https://verif.exemple/o/"_s + code;
        QTest::newRow("code nu") << code << code;
        QTest::newRow("code et saut de ligne") << code + u"\n"_s << code;
        QTest::newRow("espaces autour") << u"  "_s + code + u" \r\n"_s << code;
        QTest::newRow("lien") << lien << code;
        QTest::newRow("lien et /") << lien + u"/"_s << code;
        QTest::newRow("lien et requête") << lien + u"?x=1"_s << code;
        QTest::newRow("lien et fragment") << lien + u"#SV1abc.def"_s << code;
        QTest::newRow("contenu du QR") << qr(resume()) << code;
        // The path is case-sensitive: /O/ is not the /o/ of a verification link.
        QTest::newRow("O majuscule") << u"https://verif.exemple/O/"_s + code << QString();
        // Only a closing slash may follow the code in the path; a further segment makes the whole
        // link invalid.
        QTest::newRow("suite après le code") << lien + u"/extra"_s << QString();
        // The length is exact: 21 and 23 characters are both refused, and a longer text is not cut
        // down to its first 22.
        QTest::newRow("21 caractères") << code.left(21) << QString();
        QTest::newRow("23 caractères") << code + u"W"_s << QString();
        QTest::newRow("lien de 23") << lien + u"W"_s << QString();
        // The length is right here, 21 + 1 = 22, so it is the hyphen that gets the text refused.
        QTest::newRow("trait d'union") << code.left(21) + u"-"_s << QString();
        // A line break inside the fragment is refused, whereas one after a bare code is trimmed
        // away.
        QTest::newRow("fragment sur deux lignes") << lien + u"#a\nb"_s << QString();
        QTest::newRow("bruit du lecteur") << u"]Q1"_s << QString();
    }
    void idOrdonnanceDepuis() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        // The leading :: is needed because this test has the same name as the function it calls
        // and would hide it.
        QCOMPARE(::idOrdonnanceDepuis(texte).value_or(QString()), attendu);
    }

    // Text without a code: the message for 4 seconds, the input stays, nothing is asked.
    void codeInvalide() {
        Fenetre fenetre;
        // The page gives the focus to the code field by itself when it opens, so a scanner can
        // type without a click.
        QTRY_VERIFY(fenetre.page->champCode()->edition()->hasFocus());
        saisir(fenetre.page, u"]Q1 bruit"_s);
        // Read without waiting: the text is refused on this computer, so the message is there as
        // soon as Enter has been handled.
        BarreMessage* barre = BarreMessage::courante(&fenetre.fenetre);
        QVERIFY(barre != nullptr);
        QCOMPARE(barre->texte(), u"Code invalide\u00A0: il compte 22 lettres et chiffres."_s);
        QVERIFY(fenetre.page->modeSaisie());
        QVERIFY(verifications().isEmpty());
    }

    // A code the service knows: authentic, then the PIN card (the record has no patient yet).
    void enregistrementPuisPin() {
        const Ordonnance emise = emettre();
        Fenetre fenetre;
        // The link is entered with a closing slash, which must not reach the service: the request
        // checked at the end carries the identifier alone.
        saisir(fenetre.page, u"https://verif.exemple/o/"_s + emise.id() + u"/"_s);
        QTRY_VERIFY(fenetre.page->ordonnance().has_value());
        QVERIFY(!fenetre.page->occupe());
        QCOMPARE(texteDans(fenetre.page, u"resultat"_s, u"texte"_s), u"Ordonnance authentique"_s);
        // Only the title is compared, since the name that follows belongs to the sample doctor's
        // account.
        QCOMPARE(texteDans(fenetre.page, u"resultat"_s, u"medecin"_s).left(3), u"Dr "_s);
        QVERIFY(visible<QWidget>(fenetre.page, u"cartePin"_s) != nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"nomPatient"_s) == nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"carteIntrouvable"_s) == nullptr);
        QTRY_VERIFY(fenetre.page->champPin()->edition()->hasFocus());
        // Exactly one request, with nothing but the identifier: the PIN is not part of this first
        // question.
        QCOMPARE(verifications(), QStringList{u"GET verifier.php?id="_s + emise.id()});
    }

    // Failures of the service, with the signature of the QR text checked on this computer
    // when the code is unknown or the service cannot be reached.
    void echecs_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("sansReseau");
        QTest::addColumn<QString>("carte");
        QTest::addColumn<QString>("message");

        const QString horsLigne = u"carteHorsLigne"_s;
        const QString introuvable = u"carteIntrouvable"_s;
        const QString valable = u"Signature valable, vérifiée sur cet appareil."_s;
        const QString nonValable = u"Signature non valable : cette ordonnance a peut-être été "
                                   u"modifiée ou falsifiée."_s;
        const QString inconnu = u"Signature impossible à vérifier : poste inconnu. Connectez "
                                u"l'application une fois à Internet pour charger les clés."_s;
        const QString aucune =
            u"Aucune ordonnance ne correspond à ce code. Méfiez-vous de ce document."_s;
        const QString reseau = u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s;
        // Changed after signing: qr signs the original with m=Mballa but shows m=Ngono, so the
        // signature no longer fits the text.
        QString modifie = resume();
        modifie.replace(u"m=Mballa"_s, u"m=Ngono"_s);

        // The signature is looked at in the same way whether the service does not know the code or
        // cannot be reached: a valid one gives the same card in both cases.
        QTest::newRow("introuvable, QR valable") << qr(resume()) << false << horsLigne << valable;
        QTest::newRow("sans réseau, QR valable") << qr(resume()) << true << horsLigne << valable;
        QTest::newRow("m= modifié") << qr(resume(), modifie) << false << horsLigne << nonValable;
        // The signature itself is good, but the summary names ZZZ... while the link names `code`.
        // Accepting it would let the summary of one prescription vouch for another.
        QTest::newRow("résumé d'une autre ordonnance")
            << qr(resume(u"ZZZZZZZZZZZZZZZZZZZZZZ"_s)) << true << horsLigne << nonValable;
        // With PC 8 the signature can be neither confirmed nor refused, so the service's answer
        // decides: it was reached and knows no such code.
        QTest::newRow("poste inconnu, introuvable")
            << qr(resume(code, u"8"_s)) << false << introuvable << aucune;
        // Here there is no answer from the service either, so the page can only say that the key
        // is missing and how to get it.
        QTest::newRow("poste inconnu, sans réseau")
            << qr(resume(code, u"8"_s)) << true << horsLigne << inconnu;
        // A bare code carries no signature, so only the service can speak: it either knows no such
        // prescription or cannot be reached.
        QTest::newRow("code nu, introuvable") << code << false << introuvable << aucune;
        QTest::newRow("code nu, sans réseau") << code << true << introuvable << reseau;
    }
    void echecs() {
        QFETCH(QString, texte);
        QFETCH(bool, sansReseau);
        QFETCH(QString, carte);
        QFETCH(QString, message);
        // The address must change before the text is entered, since the request leaves on Enter.
        if (sansReseau)
            ControleOrdonnances::pointerSur(BancEssai::adresseSansService());
        Fenetre fenetre;
        saisir(fenetre.page, texte);
        // The input gives way at once, before any answer has come.
        QVERIFY(!fenetre.page->modeSaisie());
        // A longer limit than Qt's usual five seconds, because the failed request and the
        // signature check both have to end first.
        QTRY_VERIFY_WITH_TIMEOUT(!fenetre.page->occupe(), 15000);
        QVERIFY(visible<QWidget>(fenetre.page, carte) != nullptr);
        QCOMPARE(texteDans(fenetre.page, carte, u"texte"_s), message);
        // Whatever the signature says, there is no record from the service, so neither the PIN
        // step nor dispensing may be offered; the only way on is to start again.
        QVERIFY(!fenetre.page->ordonnance());
        QVERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) == nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"cartePin"_s) == nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"recommencer"_s) != nullptr);
    }

    // A valid offline signature shows what its summary says, and never offers dispensing,
    // even to a pharmacy that may dispense.
    void signatureValable() {
        // Pharmacy 40 is the one that actionPharmacie shows as able to dispense, so a missing
        // button below is due to the offline result and not to the account.
        _controle.connecterPharmacie(40);
        Fenetre fenetre;
        saisir(fenetre.page, qr(resume()));
        QTRY_VERIFY(!fenetre.page->occupe());
        const QString carte = u"carteHorsLigne"_s;
        QCOMPARE(texteDans(fenetre.page, carte, u"avis"_s),
                 u"Émise hors ligne, pas encore reçue par le serveur. La délivrance sera possible "
                 u"après l'envoi."_s);
        QCOMPARE(texteDans(fenetre.page, carte, u"medecin"_s), u"Dr Mballa Jean"_s);
        QCOMPARE(texteDans(fenetre.page, carte, u"numeroOrdre"_s),
                 u"N° d'inscription à l'Ordre : ONMC-1234"_s);
        // Only the two ends of the text are compared; the issue date between them is left
        // unchecked.
        QVERIFY(texteDans(fenetre.page, carte, u"dates"_s).startsWith(u"Émise le "_s));
        QVERIFY(texteDans(fenetre.page, carte, u"dates"_s)
                    .endsWith(u" · valable jusqu’au 01/04/2026"_s));
        QCOMPARE(texteDans(fenetre.page, carte, u"nombreLignes"_s), u"2 lignes"_s);
        QVERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) == nullptr);
        // The card already on screen must follow the language, its plural included, without a new
        // verification.
        appliquerLangue(u"en"_s);
        QTRY_COMPARE(texteDans(fenetre.page, carte, u"nombreLignes"_s), u"2 lines"_s);
        QCOMPARE(texteDans(fenetre.page, carte, u"texte"_s),
                 u"Valid signature, checked on this device."_s);
    }

    // Answers of verifications the user left: starting again returns to the input at once;
    // the service's answer to the first code and the offline check of the second, both
    // arriving while the third is asked, change nothing, busy state included.
    void reponsesTardives() {
        // Issued while the service still answers normally, because the slow modes set below would
        // hold back the verifications.
        const Ordonnance y = emettre();
        const QString verifier = u"ordonnances/verifier.php"_s;
        const QString cles = u"ordonnances/cles_appareils.php"_s;
        Fenetre fenetre;
        QVERIFY(_banc.service().simuler(verifier, u"lent:60000"_s));
        saisir(fenetre.page, u"XXXXXXXXXXXXXXXXXXXXXX"_s);
        QTRY_COMPARE(_banc.service().compteur(verifier), 1);
        QVERIFY(fenetre.page->occupe());
        QVERIFY(visible<QWidget>(fenetre.page, u"chargement"_s) != nullptr);
        // Each verification is left through this button while its request is still pending. The
        // state must be the input's again immediately, hence the checks without waiting.
        fenetre.page->findChild<QPushButton*>(u"recommencer"_s)->click();
        QVERIFY(fenetre.page->modeSaisie());
        QVERIFY(!fenetre.page->occupe());
        QVERIFY(fenetre.page->champCode()->edition()->hasFocus());

        // The second: unknown at the service, signed by a PC missing from the key cache,
        // whose keys are slow to come. A new mode lets the first one's request go.
        QVERIFY(_banc.service().simuler(cles, u"lent:60000"_s));
        QVERIFY(_banc.service().simuler(verifier, u"normal"_s));
        saisir(fenetre.page, qr(resume(code, u"8"_s)));
        // The page asks for the keys because PC 8 is missing from the cache. The count shows that
        // the offline check has begun and is now held by the slow address.
        QTRY_COMPARE(_banc.service().compteur(cles), 1);
        fenetre.page->findChild<QPushButton*>(u"recommencer"_s)->click();

        // Slowed again before the third code is entered, so that this verification is still
        // pending when the second one's check ends.
        QVERIFY(_banc.service().simuler(verifier, u"lent:60000"_s));
        saisir(fenetre.page, y.id());
        // One request for each of the three codes: starting again does not repeat an earlier one.
        QTRY_COMPARE(_banc.service().compteur(verifier), 3);
        const QString preference = QString::fromLatin1(ClesPostes::preference);
        // Read while the download is still held back, so that any later difference shows that the
        // new keys have arrived.
        const QString clesAvant = Preferences::instance().lireTexte(preference).value_or(QString());
        QVERIFY(_banc.service().simuler(cles, u"normal"_s));
        // The keys are kept at the end of their download, right before the check ends.
        QTRY_VERIFY(Preferences::instance().lireTexte(preference).value_or(QString()) != clesAvant);
        // Lets the end of the second check run before looking; otherwise the checks below could
        // pass simply because nothing had happened yet.
        QCoreApplication::processEvents();
        // The page still belongs to the third code and is still busy: the end of the older check
        // must neither show its card nor clear the loading state.
        QCOMPARE(fenetre.page->code(), std::optional<QString>(y.id()));
        QVERIFY(fenetre.page->occupe());
        QVERIFY(visible<QWidget>(fenetre.page, u"chargement"_s) != nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"carteIntrouvable"_s) == nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"carteHorsLigne"_s) == nullptr);

        // Releases the third request, whose answer is the only one the page may still show.
        QVERIFY(_banc.service().simuler(verifier, u"normal"_s));
        QTRY_VERIFY(fenetre.page->ordonnance().has_value());
        QCOMPARE(fenetre.page->ordonnance()->id(), y.id());
        QVERIFY(!fenetre.page->occupe());
        QVERIFY(visible<QWidget>(fenetre.page, u"carteIntrouvable"_s) == nullptr);
        QVERIFY(visible<QWidget>(fenetre.page, u"cartePin"_s) != nullptr);
    }

    // The PIN is sent trimmed; a wrong one shows the attempts left under the field and the
    // record stays; a right one shows the patient and the lines.
    void pin() {
        const Ordonnance emise = emettre();
        Fenetre fenetre;
        saisir(fenetre.page, emise.id());
        QTRY_VERIFY(fenetre.page->ordonnance().has_value());
        // Taken after the first verification, so that the journal read from here on holds only
        // what the PIN step sends.
        const std::size_t debut = _controle.journal().size();

        // The number of attempts arrives as 2.0 and must be shown as "2", without decimals.
        _controle.forcerEnveloppe("verifier.php",
                                  {{"erreur", "pin_incorrect"}, {"essais_restants", 2.0}});
        QLineEdit* champ = fenetre.page->champPin()->edition();
        champ->setText(u" 1234 "_s);
        QTest::keyClick(champ, Qt::Key_Return);
        QTRY_COMPARE(fenetre.page->champPin()->erreur(),
                     u"Code PIN incorrect. Essais restants\u00A0: 2"_s);
        const Json journal = _controle.journalDepuis(debut);
        QCOMPARE(journal.size(), std::size_t(1));
        // The raw body is compared, so the order of its keys counts too. " 1234 " was typed and
        // "1234" is sent.
        QCOMPARE(QString::fromStdString(journal[0].value("corps", "")),
                 uR"({"id":")"_s + emise.id() + uR"(","pin":"1234"})"_s);
        QVERIFY(fenetre.page->ordonnance().has_value());
        QVERIFY(!fenetre.page->occupe());
        QCOMPARE(texteDans(fenetre.page, u"resultat"_s, u"texte"_s), u"Ordonnance authentique"_s);
        // The error must be worded again in the new language while keeping its number, so the page
        // cannot hold on to the finished sentence alone.
        appliquerLangue(u"en"_s);
        QTRY_COMPARE(fenetre.page->champPin()->erreur(), u"Wrong PIN. Attempts left: 2"_s);
        appliquerLangue(u"fr"_s);
        QTRY_COMPARE(fenetre.page->champPin()->erreur(),
                     u"Code PIN incorrect. Essais restants\u00A0: 2"_s);

        _controle.forcer({{"chemin", "verifier.php"}, {"retirer", true}});
        champ->setText(*emise.pin());
        // The first attempt was sent with Enter, this one with the button: both ways must lead to
        // the same request.
        fenetre.page->findChild<QPushButton*>(u"voirContenu"_s)->click();
        QTRY_VERIFY(visible<QWidget>(fenetre.page, u"nomPatient"_s) != nullptr);
        QCOMPARE(fenetre.page->champPin()->erreur(), QString());
        QCOMPARE(texteDans(fenetre.page, u"resultat"_s, u"nomPatient"_s), u"Ngo Bassa Clarisse"_s);
        // One "ligne" widget for each of the three lines that emettre wrote.
        QCOMPARE(visible<QWidget>(fenetre.page, u"resultat"_s)
                     ->findChildren<QWidget*>(u"ligne"_s)
                     .size(),
                 3);
        QVERIFY(visible<QWidget>(fenetre.page, u"cartePin"_s) == nullptr);
    }

    // What a pharmacy may do with a record unlocked by the PIN.
    void actionPharmacie_data() {
        // 0 stands for no pharmacy signed in, and an empty vue means that neither the button nor
        // the notice may show.
        QTest::addColumn<int>("pharmacie");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("vue");
        QTest::newRow("sans pharmacie") << 0 << u"valide"_s << QString();
        QTest::newRow("délivrée") << 40 << u"delivree"_s << QString();
        QTest::newRow("annulée") << 40 << u"annulee"_s << QString();
        QTest::newRow("expirée") << 40 << u"expiree"_s << QString();
        // Pharmacy 41 is signed in but not verified yet: it gets an explanation in place of the
        // button.
        QTest::newRow("pas encore vérifiée") << 41 << u"valide"_s << u"nonVerifiee"_s;
        QTest::newRow("peut délivrer") << 40 << u"valide"_s << u"delivrer"_s;
        // A partly dispensed prescription still has lines left, so it can be dispensed again,
        // unlike the delivered, cancelled and expired ones above.
        QTest::newRow("partielle") << 40 << u"partielle"_s << u"delivrer"_s;
    }
    void actionPharmacie() {
        QFETCH(int, pharmacie);
        QFETCH(QString, statut);
        QFETCH(QString, vue);
        if (pharmacie != 0)
            _controle.connecterPharmacie(pharmacie);
        // The forced record already holds the patient, so entering the code is enough and no PIN
        // is needed to reach the action.
        _controle.forcerEnveloppe("verifier.php",
                                  {{"ordonnance", avecPatient(statut.toUtf8().constData())}});
        Fenetre fenetre;
        saisir(fenetre.page, code);
        QTRY_VERIFY(fenetre.page->ordonnance().has_value());
        QVERIFY(visible<QWidget>(fenetre.page, u"cartePin"_s) == nullptr);
        // Both names are checked each time: the expected one must show and the other must not.
        // With an empty vue both must be absent.
        for (const QString& nom : {u"delivrer"_s, u"nonVerifiee"_s})
            QCOMPARE(visible<QWidget>(fenetre.page, nom) != nullptr, nom == vue);
        if (vue == u"nonVerifiee")
            QCOMPARE(texteDans(fenetre.page, vue, u"texte"_s),
                     u"Votre pharmacie n’est pas encore vérifiée (ou l’adresse e-mail n’est pas "
                     u"confirmée)\u00A0: la délivrance sera possible ensuite."_s);
    }

    // A cancelled prescription of a suspended doctor is still authentic: the warning and
    // the reason show above the doctor.
    void medecinSuspendu() {
        Json ordonnance = avecPatient("annulee");
        // Two separate facts are put into one record, the suspended account and the cancellation,
        // to show that neither hides the other nor the "authentique" result.
        ordonnance["medecin"]["compte_actif"] = false;
        ordonnance["motif_annulation"] = "Erreur de dosage";
        _controle.forcerEnveloppe("verifier.php", {{"ordonnance", ordonnance}});
        Fenetre fenetre;
        saisir(fenetre.page, code);
        QTRY_VERIFY(fenetre.page->ordonnance().has_value());
        const QString carte = u"resultat"_s;
        QCOMPARE(texteDans(fenetre.page, carte, u"texte"_s), u"Ordonnance authentique"_s);
        QCOMPARE(texteDans(fenetre.page, carte, u"suspendu"_s),
                 u"Attention\u00A0: le compte de ce médecin est suspendu."_s);
        QCOMPARE(texteDans(fenetre.page, carte, u"motif"_s), u"Motif : Erreur de dosage"_s);
        QCOMPARE(texteDans(fenetre.page, carte, u"qualites"_s),
                 u"Généraliste · N° d'inscription à l'Ordre : ONMC-1234"_s);
    }

    // The action follows the pharmacy's account as it changes.
    void actionSuitLeCompte() {
        // Nobody is signed in yet, so the record shows without the button, although its status
        // would allow dispensing.
        _controle.forcerEnveloppe("verifier.php", {{"ordonnance", avecPatient("valide")}});
        Fenetre fenetre;
        saisir(fenetre.page, code);
        QTRY_VERIFY(fenetre.page->ordonnance().has_value());
        QVERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) == nullptr);
        // The account changes while the record stays on screen: the page has to follow the session
        // without the code being entered again, in both directions.
        _controle.connecterPharmacie(40);
        QTRY_VERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) != nullptr);
        attendre(PharmaSession::instance().effacer());
        QTRY_VERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) == nullptr);
    }

    // "Délivrer" opens the dispensing page with the record and the trimmed PIN; the record
    // it returns is shown. Going back without one changes nothing.
    void apresDelivrance() {
        _controle.connecterPharmacie(40);
        _controle.forcerEnveloppe("verifier.php", {{"ordonnance", avecPatient("valide")}});
        Fenetre fenetre;
        saisir(fenetre.page, code);
        QTRY_VERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) != nullptr);

        visible<QPushButton>(fenetre.page, u"delivrer"_s)->click();
        QTRY_VERIFY(qobject_cast<DelivrerPage*>(fenetre.navigateur->pageCourante()) != nullptr);
        // Closing without a result stands for the user going back: the record on screen must stay
        // as it was, still "valide".
        QVERIFY(fenetre.navigateur->pop());
        QTRY_COMPARE(fenetre.navigateur->pageCourante(), fenetre.page);
        QCOMPARE(fenetre.page->ordonnance()->statut(), u"valide"_s);

        visible<QPushButton>(fenetre.page, u"delivrer"_s)->click();
        QTRY_VERIFY(qobject_cast<DelivrerPage*>(fenetre.navigateur->pageCourante()) != nullptr);
        const Ordonnance retournee =
            Ordonnance::fromJson(avecPatient("partielle", Json::array({0, 1})));
        // The result travels in a QVariant that holds std::optional<Ordonnance>. The exact type
        // counts: a variant holding a plain Ordonnance would be another type to the code that
        // reads it.
        QVERIFY(fenetre.navigateur->pop(QVariant::fromValue(std::optional<Ordonnance>(retournee))));
        QTRY_COMPARE(fenetre.page->ordonnance()->statut(), u"partielle"_s);
        QTRY_VERIFY(visible<PastilleStatut>(fenetre.page, QString()) != nullptr);
        QCOMPARE(visible<PastilleStatut>(fenetre.page, QString())->text(),
                 u"Partiellement délivrée"_s);
        int dejaDelivrees = 0;
        for (QLabel* label : fenetre.page->findChildren<QLabel*>(u"dejaDelivree"_s))
            dejaDelivrees += label->isVisibleTo(fenetre.page) ? 1 : 0;
        QCOMPARE(dejaDelivrees, 2);
        // The third line is still to be dispensed, so the button must remain after a partial
        // dispensing.
        QVERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) != nullptr);
    }

    // The screens in three languages, saved when SORVANE_CAPTURES names a folder.
    void captures() {
        // Without the variable the test is skipped, so ordinary runs write no pictures.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        const Ordonnance emise = emettre();
        // Signed in after the prescription is issued, so that the picture of the result includes
        // the dispensing button.
        _controle.connecterPharmacie(40);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            // A new window for each language starts from an empty input; the same prescription is
            // verified each time.
            Fenetre fenetre;
            // Gives the window a moment to lay itself out and paint before the picture is taken.
            QTest::qWait(50);
            QVERIFY(
                fenetre.fenetre.grab().save(dossier + u"/verifier_saisie_"_s + langue + u".png"_s));
            saisir(fenetre.page, emise.id());
            QTRY_VERIFY(fenetre.page->ordonnance().has_value());
            fenetre.page->champPin()->edition()->setText(*emise.pin());
            QTest::keyClick(fenetre.page->champPin()->edition(), Qt::Key_Return);
            QTRY_VERIFY(visible<QWidget>(fenetre.page, u"delivrer"_s) != nullptr);
            QTest::qWait(50);
            QVERIFY(fenetre.fenetre.grab().save(dossier + u"/verifier_resultat_"_s + langue +
                                                u".png"_s));
            fenetre.page->findChild<QPushButton*>(u"recommencer"_s)->click();
            saisir(fenetre.page, qr(resume()));
            QTRY_VERIFY(visible<QWidget>(fenetre.page, u"carteHorsLigne"_s) != nullptr);
            QTest::qWait(50);
            QVERIFY(fenetre.fenetre.grab().save(dossier + u"/verifier_hors_ligne_"_s + langue +
                                                u".png"_s));
        }
    }
};

// Supplies main for this test program. The .moc include after it is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestVerifierOrdonnance)
#include "test_verifier_ordonnance.moc"
