// The operations of the prescription service against the stand-in: the exact request each
// one sends, the keys its answer must hold, lenient and strict lists, and what sign-in,
// sign-out and account deletion do to the sessions, the draft and the offline store.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/pharmacie_compte.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"

#include <QCryptographicHash>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The service's sample accounts, used where a sign-in has to succeed. The other addresses in
// operations() belong to requests whose outcome is not looked at.
const char* emailMedecin = "medecin.verifie@exemple.cm";
const char* emailPharmacie = "pharmacie@exemple.cm";
// A made-up code holding characters that mean something in a URL (slash, space, plus, ampersand)
// and one outside ASCII, so that missing or double encoding shows.
const QString code = u"Ab3dE/f g+h&é"_s;
// The same code as a query value: the space becomes "+", a real plus "%2B", the slash "%2F", the
// ampersand "%26", and é its two UTF-8 bytes "%C3%A9".
const QString codeEncode = u"Ab3dE%2Ff+g%2Bh%26%C3%A9"_s;

// Gives a JSON string without its quotes and other values as JSON text, so a journal entry can be
// compared directly with a QString.
QString texte(const Json& valeur) {
    return QString::fromStdString(valeur.is_string() ? valeur.get<std::string>() : valeur.dump());
}

// Runs the task to its end, whatever it ends with.
template <typename T> void essayer(QCoro::Task<T>&& tache) {
    // The arguments in operations() are mostly invented, so the service may well refuse the
    // request or send an answer the client cannot read. The request has been recorded by then, and
    // that is what the caller examines.
    try {
        (void)attendre(std::move(tache));
    } catch (...) {
    }
}

// True only when the task ends with ErreurTypeOrd. A success and an error of another type both
// give false, so a refusal by the service cannot pass for a type error.
template <typename T> bool erreurDeType(QCoro::Task<T>&& tache) {
    try {
        (void)attendre(std::move(tache));
    } catch (const lecture_ord::ErreurTypeOrd&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

// Every request form, by name.
std::map<QString, std::function<void()>> operations() {
    // These are ordered_json objects: keys are sent in the order written here, and
    // formesDesRequetes_data compares the text of the body. Moving a key here means moving it
    // there too.
    const Json ligneDelivree = Json{{"ordre", 1}, {"quantite", "2 boîtes"}, {"substitue_par", ""}};
    const Json envoi = Json{{"resume", "SV1"},
                            {"signature", "c2ln"},
                            {"contenu", "{}"},
                            {"pin", "0042"},
                            {"cle_client", "k-1"}};
    // The age is an integer and has to arrive as 4, not 4.0.
    const Json brouillon = Json{{"cle_client", "k-2"},
                                {"patient", {{"nom", "Ngo"}, {"age", 4}}},
                                {"renouvellements", 1},
                                {"lignes", Json::array()}};
    // The names are the link with formesDesRequetes_data, whose rows look their call up here. The
    // lambdas copy the JSON values they need, because they run after this function's locals are
    // gone.
    return {
        {u"connexion"_s, [] { essayer(OrdApi::connexion(u"m@exemple.cm"_s, u"s3cret"_s)); }},
        {u"inscription"_s,
         [] {
             essayer(OrdApi::inscription(Json{{"nom", "Ngo"}, {"pays", "CM"}}));
         }},
        {u"mdp oublié médecin"_s, [] { essayer(OrdApi::motDePasseOublie(u"m@exemple.cm"_s)); }},
        {u"mdp oublié pharmacie"_s,
         [] { essayer(OrdApi::motDePasseOublie(u"p@exemple.cm"_s, true)); }},
        {u"déconnexion"_s, [] { essayer(OrdApi::deconnexion()); }},
        {u"profil"_s, [] { essayer(OrdApi::profil()); }},
        {u"accepter conditions"_s, [] { essayer(OrdApi::accepterConditions()); }},
        {u"modifier profil"_s,
         [] {
             // An ordinary profile change is sent without an "action" key, unlike the other POST
             // requests to the same address.
             essayer(OrdApi::modifierProfil(Json{{"ville", "Douala"}, {"format_papier", "A4"}}));
         }},
        {u"changer mdp"_s, [] { essayer(OrdApi::changerMotDePasse(u"a"_s, u"b"_s)); }},
        {u"renvoyer confirmation"_s, [] { essayer(OrdApi::renvoyerConfirmation()); }},
        {u"supprimer compte"_s, [] { essayer(OrdApi::supprimerCompte(u"a"_s)); }},
        {u"envoyer fichier"_s,
         [] { essayer(OrdApi::envoyerFichier(u"signature"_s, "\x89PNG\r\n\x1a\n", u"s.png"_s)); }},
        {u"supprimer image"_s, [] { essayer(OrdApi::supprimerImage(u"cachet"_s)); }},
        {u"supprimer document"_s, [] { essayer(OrdApi::supprimerDocument(7)); }},
        {u"image"_s, [] { essayer(OrdApi::image(u"logo_structure"_s)); }},
        {u"émettre"_s, [brouillon] { essayer(OrdApi::emettre(brouillon)); }},
        {u"ordonnance"_s, [] { essayer(OrdApi::ordonnance(code)); }},
        {u"vérifier"_s, [] { essayer(OrdApi::verifier(code)); }},
        {u"vérifier avec pin"_s, [] { essayer(OrdApi::verifier(code, u"0042"_s)); }},
        {u"annuler"_s, [] { essayer(OrdApi::annuler(code, u"Erreur de dose"_s)); }},
        {u"liste recherche"_s, [] { essayer(OrdApi::mesOrdonnances(1, u"a b&c"_s)); }},
        {u"liste espaces"_s, [] { essayer(OrdApi::mesOrdonnances(2, u"  "_s)); }},
        {u"liste rognée"_s, [] { essayer(OrdApi::mesOrdonnances(1, u" ab "_s)); }},
        {u"modèles"_s, [] { essayer(OrdApi::modeles()); }},
        {u"enregistrer modèle"_s,
         [] { essayer(OrdApi::enregistrerModele(u"Angine"_s, Json::array())); }},
        {u"supprimer modèle"_s, [] { essayer(OrdApi::supprimerModele(3)); }},
        {u"appareils"_s, [] { essayer(OrdApi::appareils()); }},
        {u"révoquer appareil"_s, [] { essayer(OrdApi::revoquerAppareil(2)); }},
        {u"synchroniser"_s, [envoi] { essayer(OrdApi::synchroniser(5, Json::array({envoi}))); }},
        {u"messages"_s, [] { essayer(OrdApi::messages()); }},
        {u"config"_s, [] { essayer(OrdApi::config()); }},
        {u"enregistrer appareil"_s,
         [] { essayer(OrdApi::enregistrerAppareil(u"Poste 1"_s, u"Q0xF"_s)); }},
        {u"clés appareils"_s, [] { essayer(OrdApi::clesAppareils()); }},
        {u"ph connexion"_s, [] { essayer(PharmaApi::connexion(u"p@exemple.cm"_s, u"s3cret"_s)); }},
        {u"ph inscription"_s,
         [] {
             essayer(PharmaApi::inscription(Json{{"nom", "Pharmacie du Lac"}}));
         }},
        {u"ph déconnexion"_s, [] { essayer(PharmaApi::deconnexion()); }},
        {u"ph profil"_s, [] { essayer(PharmaApi::profil()); }},
        {u"ph modifier profil"_s,
         [] {
             essayer(PharmaApi::modifierProfil(Json{{"telephone", "699"}}));
         }},
        {u"ph changer mdp"_s, [] { essayer(PharmaApi::changerMotDePasse(u"a"_s, u"b"_s)); }},
        {u"ph renvoyer confirmation"_s, [] { essayer(PharmaApi::renvoyerConfirmation()); }},
        {u"ph supprimer compte"_s, [] { essayer(PharmaApi::supprimerCompte(u"a"_s)); }},
        {u"ph envoyer document"_s,
         [] { essayer(PharmaApi::envoyerDocument(u"autorisation"_s, "%PDF-1.4", u"a.pdf"_s)); }},
        {u"ph supprimer document"_s, [] { essayer(PharmaApi::supprimerDocument(4)); }},
        {u"ph délivrances"_s, [] { essayer(PharmaApi::delivrances(2)); }},
        {u"ph délivrer"_s,
         [ligneDelivree] {
             // The lines come before the client key in this call but after it in the body that is
             // sent, as the expected text shows.
             essayer(PharmaApi::delivrer(code, u"0042"_s, Json::array({ligneDelivree}), u"k-3"_s));
         }},
    };
}

} // namespace

class TestOrdOperations final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Built from _banc, so it must stay declared after it: members are initialised in order of
    // declaration and destroyed in reverse.
    ControleOrdonnances _controle{_banc};

    // Sets the answer the service gives for one of its addresses, whatever the request contains.
    // This is how the tests obtain refusals, incomplete answers and accepted deletions that the
    // sample accounts would not produce on demand.
    void forcer(const char* fichier, Json autres, int statut = 200) {
        _controle.forcerEnveloppe(fichier, std::move(autres), statut);
    }
    // The requests the service has received, the latest at the end, so tests read back() right
    // after the call they are interested in.
    Json journal() { return _controle.journal(); }
    // Sends the client to another origin; deconnexionHorsLigne uses it to play a lost network.
    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }

    static QCoro::Task<std::optional<QByteArray>> cache(const QString& cle) {
        return OrdLocales::lireCache(cle);
    }

    // Waits for the offline copy of the profile that the last answer started: bound to the
    // token held and, when given, holding that account.
    static void attendreCopieProfil(const Json& medecin = nullptr) {
        // The cache identifies the profile's owner by the SHA-256 of the token in hexadecimal, not
        // by the token itself, so the expected value is computed here in the same way.
        const QByteArray empreinte =
            QCryptographicHash::hash(OrdSession::instance().jeton().value_or(QString()).toUtf8(),
                                     QCryptographicHash::Sha256)
                .toHex();
        // The copy is written after the operation has already returned, hence the polling. Token
        // hash and profile are two separate cache entries, so both are checked. The profile is
        // compared as JSON text, which means the order of its keys counts.
        QTRY_VERIFY_WITH_TIMEOUT(
            attendre(cache(u"profil_jeton"_s)) == empreinte &&
                (medecin.is_null() ||
                 attendre(cache(u"profil"_s)) == QByteArray::fromStdString(medecin.dump())),
            attenteStockage);
    }

    // A draft with one patient, kept in the secure store.
    static void remplirBrouillon() {
        // The draft is loaded before it is changed and saved afterwards. It then exists both in
        // memory and in storage, and the sign-out and deletion tests can check that it leaves
        // both.
        OrdBrouillon& brouillon = OrdBrouillon::instance();
        attendre(brouillon.charger());
        brouillon.definirPatient(PatientOrdonnance::fromJson(Json{{"nom", "Ngo Bassa"}}));
        attendre(brouillon.enregistrer());
    }

    // Sets the id and the owner and leaves the other fields at their defaults, because the
    // deletion tests look only at whose rows remain.
    static OrdLocale ligneLocale(const char* id, std::int64_t medecin) {
        OrdLocale::Champs champs;
        champs.id = QString::fromLatin1(id);
        champs.medecinId = medecin;
        return OrdLocale(std::move(champs));
    }

private Q_SLOTS:
    // Done once for the whole class; what must be fresh for each test is done in init.
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    // The offline copies of the profile an answer started land before the databases go.
    void cleanup() {
        // Qt Test calls cleanup after a failed test too, so a copy still being written cannot land
        // in the next test's store in that case either.
        QTRY_COMPARE_WITH_TIMEOUT(OrdApi::_copiesProfilEnCours(), 0, attenteStockage);
    }

    // The draft, the PC's offline identity and the PDF images are reached through static functions
    // and live as long as the process. They are therefore emptied by hand, or one test's data
    // would show up in the next.
    void init() {
        _controle.nouveauCas();
        attendre(OrdBrouillon::instance().vider());
        PosteHorsLigne::_reinitialiserPourTests();
        OrdApi::cacheImages().clear();
    }

    // Each operation's request as the service receives it: method, target, the token of its
    // own side, and the body's exact text (key order, integers without a fraction).
    void formesDesRequetes_data() {
        // "operation" is a key of operations(), "cote" chooses the token expected, and "corps" is
        // either the exact body or the word "multipart".
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("methode");
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("cote");
        QTest::addColumn<QString>("corps");

        const auto ligne = [](const QString& operation, const char* methode, const QString& cible,
                              const char* cote, const QString& corps) {
            QTest::newRow(qPrintable(operation)) << operation << QString::fromLatin1(methode)
                                                 << cible << QString::fromLatin1(cote) << corps;
        };
        const QString get;
        // A multipart body is checked by its parts.
        const QString multipart = u"multipart"_s;
        // The caller does not pass "appareil": the client adds it as the last key, at sign-in and
        // at registration, for the doctor and for the pharmacy.
        ligne(
            u"connexion"_s, "POST", u"connexion.php"_s, "medecin",
            uR"({"email":"m@exemple.cm","mot_de_passe":"s3cret","appareil":"Sorvane windows"})"_s);
        ligne(u"inscription"_s, "POST", u"inscription.php"_s, "medecin",
              uR"({"nom":"Ngo","pays":"CM","appareil":"Sorvane windows"})"_s);
        // One address serves both roles. The optional second argument of motDePasseOublie decides
        // the role written in the body, as the next row shows.
        ligne(u"mdp oublié médecin"_s, "POST", u"mdp_oublie.php"_s, "medecin",
              uR"({"email":"m@exemple.cm","role":"medecin"})"_s);
        ligne(u"mdp oublié pharmacie"_s, "POST", u"mdp_oublie.php"_s, "medecin",
              uR"({"email":"p@exemple.cm","role":"pharmacie"})"_s);
        // Sign-out has nothing to say, yet it sends an empty object and not an empty body, so the
        // JSON content type checked below still applies.
        ligne(u"déconnexion"_s, "POST", u"deconnexion.php"_s, "medecin", u"{}"_s);
        ligne(u"profil"_s, "GET", u"profil.php"_s, "medecin", get);
        ligne(u"accepter conditions"_s, "POST", u"profil.php"_s, "medecin",
              uR"({"action":"accepter_conditions"})"_s);
        ligne(u"modifier profil"_s, "POST", u"profil.php"_s, "medecin",
              uR"({"ville":"Douala","format_papier":"A4"})"_s);
        ligne(u"changer mdp"_s, "POST", u"profil.php"_s, "medecin",
              uR"({"action":"changer_mdp","mot_de_passe":"a","nouveau_mot_de_passe":"b"})"_s);
        ligne(u"renvoyer confirmation"_s, "POST", u"profil.php"_s, "medecin",
              uR"({"action":"renvoyer_confirmation"})"_s);
        ligne(u"supprimer compte"_s, "POST", u"profil.php"_s, "medecin",
              uR"({"action":"supprimer_compte","mot_de_passe":"a"})"_s);
        // Uploads and deletions share this address: a file goes as multipart, a deletion as JSON
        // with an action.
        ligne(u"envoyer fichier"_s, "POST", u"fichiers.php"_s, "medecin", multipart);
        ligne(u"supprimer image"_s, "POST", u"fichiers.php"_s, "medecin",
              uR"({"action":"supprimer","type":"cachet"})"_s);
        ligne(u"supprimer document"_s, "POST", u"fichiers.php"_s, "medecin",
              uR"({"action":"supprimer_document","id":7})"_s);
        ligne(u"image"_s, "GET", u"fichiers.php?type=logo_structure"_s, "medecin", get);
        ligne(
            u"émettre"_s, "POST", u"creer.php"_s, "medecin",
            uR"({"cle_client":"k-2","patient":{"nom":"Ngo","age":4},"renouvellements":1,"lignes":[]})"_s);
        // In a URL the code must appear in its encoded form; compare the POST of "vérifier avec
        // pin", where it stands as it is inside JSON.
        ligne(u"ordonnance"_s, "GET", u"detail.php?id="_s + codeEncode, "medecin", get);
        ligne(u"vérifier"_s, "GET", u"verifier.php?id="_s + codeEncode, "medecin", get);
        // Giving a PIN turns the lookup from GET into POST, which keeps the PIN out of the URL.
        // The code moves into the body with it.
        ligne(u"vérifier avec pin"_s, "POST", u"verifier.php"_s, "medecin",
              uR"({"id":")"_s + code + uR"(","pin":"0042"})"_s);
        ligne(u"annuler"_s, "POST", u"annuler.php"_s, "medecin",
              uR"({"id":")"_s + code + uR"(","motif":"Erreur de dose"})"_s);
        // The search text is encoded, so the ampersand in "a b&c" becomes "%26" and does not start
        // a new parameter.
        ligne(u"liste recherche"_s, "GET", u"liste.php?page=1&q=a+b%26c"_s, "medecin", get);
        // A search made of blanks is empty once trimmed, and the parameter is then left out
        // altogether instead of being sent as "q=".
        ligne(u"liste espaces"_s, "GET", u"liste.php?page=2"_s, "medecin", get);
        ligne(u"liste rognée"_s, "GET", u"liste.php?page=1&q=ab"_s, "medecin", get);
        ligne(u"modèles"_s, "GET", u"modeles.php"_s, "medecin", get);
        ligne(u"enregistrer modèle"_s, "POST", u"modeles.php"_s, "medecin",
              uR"({"action":"enregistrer","nom":"Angine","lignes":[]})"_s);
        ligne(u"supprimer modèle"_s, "POST", u"modeles.php"_s, "medecin",
              uR"({"action":"supprimer","id":3})"_s);
        ligne(u"appareils"_s, "GET", u"appareils.php"_s, "medecin", get);
        ligne(u"révoquer appareil"_s, "POST", u"appareils.php"_s, "medecin",
              uR"({"action":"revoquer","id":2})"_s);
        // The prescription waiting to be sent goes out unchanged inside the list, with its PIN as
        // text so that the leading zeros survive.
        ligne(
            u"synchroniser"_s, "POST", u"synchroniser.php"_s, "medecin",
            uR"({"appareil_id":5,"ordonnances":[{"resume":"SV1","signature":"c2ln","contenu":"{}","pin":"0042","cle_client":"k-1"}]})"_s);
        ligne(u"messages"_s, "GET", u"messages.php"_s, "medecin", get);
        ligne(u"config"_s, "GET", u"config.php"_s, "medecin", get);
        ligne(u"enregistrer appareil"_s, "POST", u"appareils.php"_s, "medecin",
              uR"({"action":"enregistrer","nom":"Poste 1","cle_publique":"Q0xF"})"_s);
        ligne(u"clés appareils"_s, "GET", u"cles_appareils.php"_s, "medecin", get);
        ligne(
            u"ph connexion"_s, "POST", u"pharmacie_connexion.php"_s, "pharmacie",
            uR"({"email":"p@exemple.cm","mot_de_passe":"s3cret","appareil":"Sorvane windows"})"_s);
        ligne(u"ph inscription"_s, "POST", u"pharmacie_inscription.php"_s, "pharmacie",
              uR"({"nom":"Pharmacie du Lac","appareil":"Sorvane windows"})"_s);
        // Both sides sign out at the same address with the same body. The token is what tells the
        // service which session to end, so this row and "déconnexion" differ only in it.
        ligne(u"ph déconnexion"_s, "POST", u"deconnexion.php"_s, "pharmacie", u"{}"_s);
        ligne(u"ph profil"_s, "GET", u"pharmacie_profil.php"_s, "pharmacie", get);
        ligne(u"ph modifier profil"_s, "POST", u"pharmacie_profil.php"_s, "pharmacie",
              uR"({"telephone":"699"})"_s);
        ligne(u"ph changer mdp"_s, "POST", u"pharmacie_profil.php"_s, "pharmacie",
              uR"({"action":"changer_mdp","mot_de_passe":"a","nouveau_mot_de_passe":"b"})"_s);
        ligne(u"ph renvoyer confirmation"_s, "POST", u"pharmacie_profil.php"_s, "pharmacie",
              uR"({"action":"renvoyer_confirmation"})"_s);
        ligne(u"ph supprimer compte"_s, "POST", u"pharmacie_profil.php"_s, "pharmacie",
              uR"({"action":"supprimer_compte","mot_de_passe":"a"})"_s);
        ligne(u"ph envoyer document"_s, "POST", u"pharmacie_fichiers.php"_s, "pharmacie",
              multipart);
        ligne(u"ph supprimer document"_s, "POST", u"pharmacie_fichiers.php"_s, "pharmacie",
              uR"({"action":"supprimer_document","id":4})"_s);
        ligne(u"ph délivrances"_s, "GET", u"delivrances.php?page=2"_s, "pharmacie", get);
        ligne(
            u"ph délivrer"_s, "POST", u"delivrer.php"_s, "pharmacie",
            uR"({"id":")"_s + code +
                uR"(","pin":"0042","cle_client":"k-3","lignes":[{"ordre":1,"quantite":"2 boîtes","substitue_par":""}]})"_s);
    }
    void formesDesRequetes() {
        QFETCH(QString, operation);
        QFETCH(QString, methode);
        QFETCH(QString, cible);
        QFETCH(QString, cote);
        QFETCH(QString, corps);
        // Both sides hold a token; each request must carry its own side's (the forgotten
        // password goes with the doctor's for either role).
        attendre(OrdSession::instance().ouvrir(u"jeton-medecin"_s, nullptr));
        attendre(PharmaSession::instance().ouvrir(u"jeton-pharmacie"_s, nullptr));

        const auto toutes = operations();
        // Guards the link between the two lists: a new operation fails here until the number is
        // raised, which is the moment to add its row above. A name used twice would also lower the
        // count, since the map keeps one entry per key.
        QCOMPARE(toutes.size(), std::size_t(45));
        // at() throws on a name missing from the map, so a misspelt row cannot pass unnoticed.
        toutes.at(operation)();

        const Json entrees = journal();
        // Needed before back(), which must not be called on an empty array.
        QVERIFY(!entrees.empty());
        const Json& entree = entrees.back();
        QCOMPARE(texte(entree["methode"]), methode);
        QCOMPARE(texte(entree["cible"]), u"/apps/sorvane/API/ordonnances/"_s + cible);
        QCOMPARE(texte(entree["jeton"]), u"jeton-"_s + cote);
        // The raw body contains the boundary, so its structure is checked instead of its text: two
        // parts, the first with the content type of raw bytes.
        if (corps == "multipart"_L1) {
            QVERIFY(texte(entree["type_contenu"]).startsWith("multipart/form-data; boundary="_L1));
            QCOMPARE(entree["parties"].size(), std::size_t(2));
            QCOMPARE(texte(entree["parties"][0]["type_contenu"]), u"application/octet-stream"_s);
            return;
        }
        QCOMPARE(texte(entree["corps"]), corps);
        // A GET carries no body and therefore no content type, which the journal shows as empty
        // text.
        QCOMPARE(texte(entree["type_contenu"]),
                 methode == "GET"_L1 ? QString() : u"application/json"_s);
    }

    // A prescription's road on the stand-in: issued by the doctor, found in the history,
    // verified by a pharmacy without and with its PIN, dispensed, then in the pharmacy's
    // history; the records read every answer.
    void parcoursDUneOrdonnance() {
        // No answer is forced in this test, so the service's own logic is at work, and each step
        // uses the id, PIN or line number returned by an earlier one.
        attendre(OrdApi::connexion(QString::fromLatin1(emailMedecin), u"ordonnance-12"_s));
        const Json ligne{{"libelle", "Paracétamol 500 mg"},
                         {"posologie", "1 cp x 3/j"},
                         {"duree", "5 jours"},
                         {"quantite", "1 boîte"}};
        const Json brouillon{{"cle_client", "parcours-1"},
                             {"patient", {{"nom", "Ngo Bassa Clarisse"}, {"age", 34}}},
                             {"renouvellements", 0},
                             {"lignes", Json::array({ligne})}};
        const Ordonnance emise = attendre(OrdApi::emettre(brouillon));
        QCOMPARE(emise.id().size(), 22);
        QVERIFY(emise.pin());
        QCOMPARE(emise.lignes().size(), std::size_t(1));
        // The same key again: the same prescription, not a second one.
        QCOMPARE(attendre(OrdApi::emettre(brouillon)).id(), emise.id());
        QCOMPARE(attendre(OrdApi::ordonnance(emise.id())).id(), emise.id());
        // The search has blanks around it and is in lower case, while the patient is "Ngo Bassa
        // Clarisse". It must still find the prescription.
        const auto page = attendre(OrdApi::mesOrdonnances(1, u"  ngo bassa "_s));
        // Looks for the prescription anywhere on the page, because the sample account may have
        // others.
        QVERIFY(std::any_of(page.first.begin(), page.first.end(),
                            [&](const OrdonnanceResume& r) { return r.id() == emise.id(); }));

        // The doctor's session stays open meanwhile; the two are independent, and both are closed
        // at the end.
        attendre(PharmaApi::connexion(QString::fromLatin1(emailPharmacie), u"ordonnance-40"_s));
        QCOMPARE(attendre(OrdApi::verifier(emise.id())).id(), emise.id());
        // The wrong PIN must differ from the real one, which the service chose: normally "0000" is
        // sent, but if the real PIN is "0000", "1111" is sent instead.
        const auto mauvais = erreurDe(
            OrdApi::verifier(emise.id(), u"0000"_s == *emise.pin() ? u"1111"_s : u"0000"_s));
        QVERIFY(mauvais);
        QCOMPARE(mauvais->code(), u"pin_incorrect"_s);
        QCOMPARE(mauvais->champ().value_or(QString()), u"pin"_s);
        // The number of attempts left is in the answer kept with the error, from which the message
        // shown to the user takes it.
        QVERIFY(mauvais->reponse().contains("essais_restants"));
        QCOMPARE(attendre(OrdApi::verifier(emise.id(), *emise.pin())).id(), emise.id());

        // The line to dispense is named by the number the issued prescription gave it, not by its
        // position in this array.
        const Json delivree = Json::array({Json{
            {"ordre", emise.lignes()[0].ordre()}, {"quantite", "1 boîte"}, {"substitue_par", ""}}});
        const Ordonnance apres =
            attendre(PharmaApi::delivrer(emise.id(), *emise.pin(), delivree, u"tour-1"_s));
        QVERIFY(apres.delivrance());
        const auto historique = attendre(PharmaApi::delivrances(1));
        QVERIFY(!historique.first.empty());
        // The history begins with the latest dispensing, so the one just made is expected at the
        // front.
        QCOMPARE(historique.first.front().ordonnance(), emise.id());

        attendre(PharmaApi::deconnexion());
        attendre(OrdApi::deconnexion());
        QVERIFY(!OrdSession::instance().jeton());
        QVERIFY(!PharmaSession::instance().jeton());
        // The service ended both sessions as well.
        const auto apresDeconnexion = erreurDe(OrdApi::profil());
        QVERIFY(apresDeconnexion);
        QCOMPARE(apresDeconnexion->code(), u"non_connecte"_s);
    }

    // Sign-in on the sample account: the session opens with the account and the token, the
    // images of the PDF go, and the profile is kept offline for this token only.
    void connexionEtProfilHorsLigne() {
        // A leftover image is planted so that its removal by the sign-in can be seen further down.
        OrdApi::cacheImages()[u"logo"_s] = QByteArray("ancien");
        const Medecin medecin =
            attendre(OrdApi::connexion(QString::fromLatin1(emailMedecin), u"ordonnance-12"_s));
        const auto jeton = OrdSession::instance().jeton();
        QVERIFY(jeton && !jeton->isEmpty());
        // The token must be the same in memory and in storage, or the session would not be found
        // again at the next start. The name of the entry is a UTF-16 constant, hence the
        // conversion.
        QCOMPARE(_banc.stockage().valeur(QString::fromUtf16(OrdSession::entreeJeton)), *jeton);
        QVERIFY(OrdSession::instance().medecin().valeur() != nullptr);
        QCOMPARE(OrdSession::instance().medecin().valeur()->id(), medecin.id());
        QVERIFY(OrdApi::cacheImages().empty());

        const QByteArray empreinte =
            QCryptographicHash::hash(jeton->toUtf8(), QCryptographicHash::Sha256).toHex();
        // The copy is written after the sign-in has returned, so the entry is polled; until it
        // exists, the empty fallback simply does not match.
        QTRY_COMPARE_WITH_TIMEOUT(attendre(cache(u"profil_jeton"_s)).value_or(QByteArray()),
                                  empreinte, attenteStockage);
        const auto horsLigne = attendre(OrdApi::profilHorsLigne());
        QVERIFY(horsLigne);
        QCOMPARE(horsLigne->email(), medecin.email());

        // Another token (another doctor on this PC) does not see it, nor does no token.
        attendre(OrdSession::instance().ouvrir(u"autre-jeton"_s, nullptr));
        QVERIFY(!attendre(OrdApi::profilHorsLigne()));
        attendre(OrdSession::instance().effacer());
        QVERIFY(!attendre(OrdApi::profilHorsLigne()));

        // A damaged copy is none, never a failure.
        attendre(OrdSession::instance().ouvrir(*jeton, nullptr));
        // The right token was put back just before, so the broken JSON is the one remaining reason
        // for finding no profile.
        attendre(OrdLocales::ecrireCache(u"profil"_s, "{pas du json"));
        QVERIFY(!attendre(OrdApi::profilHorsLigne()));
    }

    // A success answer without the key an operation reads, or with another kind there, is
    // a type error; a sign-in that fails so has opened no session.
    void clesManquantes_data() {
        // Each row names the address to force, the answer it gives and the operation that reads
        // it. The answers are successes, so a failure can come only from reading them.
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("operation");
        QTest::newRow("sans compte")
            << u"connexion.php"_s << uR"({"jeton":"j"})"_s << u"connexion"_s;
        QTest::newRow("sans jeton")
            << u"connexion.php"_s << uR"({"medecin":{"id":3}})"_s << u"connexion"_s;
        // A number is not converted into a token, even though it could be written as text.
        QTest::newRow("jeton nombre")
            << u"connexion.php"_s << uR"({"medecin":{"id":3},"jeton":42})"_s << u"connexion"_s;
        QTest::newRow("compte texte")
            << u"inscription.php"_s << uR"({"medecin":"Ngo","jeton":"j"})"_s << u"inscription"_s;
        QTest::newRow("pharmacie sans jeton")
            << u"pharmacie_connexion.php"_s << uR"({"pharmacie":{"id":3}})"_s << u"ph connexion"_s;
        QTest::newRow("profil sans médecin") << u"profil.php"_s << u"{}"_s << u"profil"_s;
        QTest::newRow("sans ordonnance") << u"creer.php"_s << u"{}"_s << u"émettre"_s;
        QTest::newRow("ordonnance liste")
            << u"detail.php"_s << uR"({"ordonnance":[]})"_s << u"ordonnance"_s;
        QTest::newRow("appareils manquants") << u"appareils.php"_s << u"{}"_s << u"appareils"_s;
        // Revoking returns the new list of PCs, which is read strictly: a single element that is
        // not an object makes the whole answer fail instead of being skipped.
        QTest::newRow("appareil non objet")
            << u"appareils.php"_s << uR"({"appareils":[{"id":1},2]})"_s << u"révoquer appareil"_s;
        QTest::newRow("résultats objet")
            << u"synchroniser.php"_s << uR"({"resultats":{}})"_s << u"synchroniser"_s;
        QTest::newRow("pharmacie texte")
            << u"pharmacie_profil.php"_s << uR"({"pharmacie":"Lac"})"_s << u"ph profil"_s;
    }
    void clesManquantes() {
        QFETCH(QString, chemin);
        QFETCH(QString, reponse);
        QFETCH(QString, operation);
        forcer(qPrintable(chemin), Json::parse(reponse.toStdString()));

        // Kept apart from operations() because these calls must report how they ended. Their
        // arguments are of no importance, since the answer is forced.
        const std::map<QString, std::function<bool()>> appels{
            {u"connexion"_s, [] { return erreurDeType(OrdApi::connexion(u"m"_s, u"p"_s)); }},
            {u"inscription"_s, [] { return erreurDeType(OrdApi::inscription(Json::object())); }},
            {u"ph connexion"_s, [] { return erreurDeType(PharmaApi::connexion(u"p"_s, u"p"_s)); }},
            {u"profil"_s, [] { return erreurDeType(OrdApi::profil()); }},
            {u"émettre"_s, [] { return erreurDeType(OrdApi::emettre(Json::object())); }},
            {u"ordonnance"_s, [] { return erreurDeType(OrdApi::ordonnance(u"x"_s)); }},
            {u"appareils"_s, [] { return erreurDeType(OrdApi::appareils()); }},
            {u"révoquer appareil"_s, [] { return erreurDeType(OrdApi::revoquerAppareil(1)); }},
            {u"synchroniser"_s,
             [] { return erreurDeType(OrdApi::synchroniser(1, Json::array())); }},
            {u"ph profil"_s, [] { return erreurDeType(PharmaApi::profil()); }},
        };
        QVERIFY(appels.at(operation)());
        // Holds for the sign-ins because account and token must both have been read before a
        // session is opened. An answer with one of them missing leaves nothing in memory or in
        // storage.
        QVERIFY(!OrdSession::instance().jeton());
        QVERIFY(!PharmaSession::instance().jeton());
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(OrdSession::entreeJeton)));
    }

    // Lenient lists skip what is not an object and read a missing list as empty; more
    // pages only when "suivante" is JSON true.
    void listesSouples_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<bool>("suite");
        QTest::newRow("sans liste") << u"{}"_s << 0 << false;
        QTest::newRow("liste nulle")
            << uR"({"ordonnances":null,"delivrances":null})"_s << 0 << false;
        // Of the four prescriptions two are objects, and of the three dispensings also two, so one
        // expected number serves both lists.
        QTest::newRow("éléments mêlés")
            << uR"({"ordonnances":[1,{"id":"a"},"x",{"id":"b"}],"delivrances":[null,{"tour":1},{"tour":2}],"suivante":true})"_s
            << 2 << true;
        // The empty object among the dispensings still counts as a row, while the text "true" is
        // not accepted as the JSON value.
        QTest::newRow("suivante en texte")
            << uR"({"ordonnances":[{"id":"a"}],"delivrances":[{}],"suivante":"true"})"_s << 1
            << false;
        QTest::newRow("suivante 1") << uR"({"suivante":1})"_s << 0 << false;
    }
    void listesSouples() {
        QFETCH(QString, reponse);
        QFETCH(int, lignes);
        QFETCH(bool, suite);
        const Json autres = Json::parse(reponse.toStdString());
        // Both addresses get the same answer, from which each operation reads its own list and the
        // shared "suivante".
        forcer("liste.php", autres);
        forcer("delivrances.php", autres);

        const auto page = attendre(OrdApi::mesOrdonnances(1));
        QCOMPARE(int(page.first.size()), lignes);
        QCOMPARE(page.second, suite);
        const auto delivrances = attendre(PharmaApi::delivrances(1));
        QCOMPARE(int(delivrances.first.size()), lignes);
        QCOMPARE(delivrances.second, suite);
    }

    // Templates are a lenient list too; the PCs a strict one, copied whole.
    void modelesEtAppareils() {
        forcer("modeles.php",
               Json{{"modeles", Json::array({Json{{"id", 4}, {"nom", "Angine"}}, "x"})}});
        // The lines are passed as a JSON null, and the body checked below shows that the client
        // sends an empty array in their place.
        const auto modeles = attendre(OrdApi::enregistrerModele(u"Angine"_s, Json()));
        QCOMPARE(modeles.size(), std::size_t(1));
        QCOMPARE(modeles[0].id(), std::int64_t(4));
        QCOMPARE(texte(journal().back()["corps"]),
                 uR"({"action":"enregistrer","nom":"Angine","lignes":[]})"_s);

        // "extra" is a key with no meaning here; the final equality shows that it is passed on
        // untouched.
        const Json pc{{"id", 2}, {"nom", "Cabinet"}, {"statut", "actif"}, {"extra", {1, 2}}};
        forcer("appareils.php", Json{{"appareils", Json::array({pc})}});
        const auto appareils = attendre(OrdApi::appareils());
        QCOMPARE(appareils.size(), std::size_t(1));
        QVERIFY(appareils[0] == pc);
    }

    // Sign-out ends the local session whatever happens to its request: here no network.
    void deconnexionHorsLigne() {
        // Both sessions, a draft, the profile copy and an image are prepared first, so that each
        // thing missing after the sign-out was demonstrably there before.
        attendre(OrdApi::connexion(QString::fromLatin1(emailMedecin), u"ordonnance-12"_s));
        attendre(PharmaApi::connexion(QString::fromLatin1(emailPharmacie), u"ordonnance-40"_s));
        remplirBrouillon();
        attendreCopieProfil();
        (void)attendre(OrdApi::image(u"signature"_s));
        // The key of a cached image is made from the doctor's id, 12 for the sample account, and
        // the kind of image. The entry is written in the background, hence the polling on the next
        // line.
        const QString signature = OrdLocales::cleImage(12, u"signature"_s);
        QTRY_VERIFY_WITH_TIMEOUT(attendre(cache(signature)).has_value(), attenteStockage);
        OrdApi::cacheImages()[u"signature"_s] = QByteArray("png");

        // From here on requests cannot reach a service. attendre would pass on an exception, so
        // the sign-out must also keep the network failure to itself.
        pointerSur(BancEssai::adresseSansService());
        attendre(OrdApi::deconnexion());
        QVERIFY(!OrdSession::instance().jeton());
        QVERIFY(OrdSession::instance().medecin().valeur() == nullptr);
        QVERIFY(OrdBrouillon::instance().vide());
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(OrdSession::entreeJeton)));
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(OrdBrouillon::entree)));
        QVERIFY(OrdApi::cacheImages().empty());
        // The image kept for this doctor has to go along with the profile and the token hash that
        // binds it.
        for (const QString& cle : {u"profil"_s, u"profil_jeton"_s, signature})
            QVERIFY2(!attendre(cache(cle)), qPrintable(cle));
        // The pharmacy's session is its own.
        QVERIFY(PharmaSession::instance().jeton());

        attendre(PharmaApi::deconnexion());
        QVERIFY(!PharmaSession::instance().jeton());
        QVERIFY(PharmaSession::instance().pharmacie().valeur() == nullptr);
    }

    // The service refuses the deletion: nothing changes here. It accepts: session, draft,
    // this PC's identity, the doctor's offline prescriptions and the cache go; another
    // doctor's prescriptions stay.
    void suppressionDuCompte() {
        const Medecin medecin =
            attendre(OrdApi::connexion(QString::fromLatin1(emailMedecin), u"ordonnance-12"_s));
        remplirBrouillon();
        attendre(PosteHorsLigne::enregistrer(medecin, u"Cabinet"_s));
        // One row for this doctor and one for the next id, so a deletion that ignored the owner
        // would be noticed.
        attendre(OrdLocales::ajouter(ligneLocale("a-moi", medecin.id())));
        attendre(OrdLocales::ajouter(ligneLocale("a-un-autre", medecin.id() + 1)));
        // The background copy must have landed before the deletion. Written later, it would put
        // the profile back into a cache that is expected to be empty.
        attendreCopieProfil();

        forcer("profil.php", Json{{"erreur", "mot_de_passe_incorrect"}, {"champ", "mot_de_passe"}},
               403);
        const auto refus = erreurDe(OrdApi::supprimerCompte(u"faux"_s));
        QVERIFY(refus);
        QCOMPARE(refus->code(), u"mot_de_passe_incorrect"_s);
        // After the refusal the session, the draft, the PC's identity, the offline row and the
        // cached profile are checked one by one, since each is removed separately once the
        // deletion is accepted.
        QVERIFY(OrdSession::instance().jeton());
        QVERIFY(!OrdBrouillon::instance().vide());
        QVERIFY(attendre(PosteHorsLigne::lire()));
        QCOMPARE(attendre(OrdLocales::duMedecin(medecin.id())).size(), std::size_t(1));
        QVERIFY(attendre(cache(u"profil"_s)));

        forcer("profil.php", Json::object());
        attendre(OrdApi::supprimerCompte(u"ordonnance-12"_s));
        QVERIFY(!OrdSession::instance().jeton());
        QVERIFY(OrdSession::instance().medecin().valeur() == nullptr);
        QVERIFY(OrdBrouillon::instance().vide());
        QVERIFY(!attendre(PosteHorsLigne::lire()));
        // The key of the PC's identity has its own entry in the storage and must go as well, not
        // just the record that lire() returns.
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(PosteHorsLigne::entreeCle)));
        QVERIFY(attendre(OrdLocales::duMedecin(medecin.id())).empty());
        QCOMPARE(attendre(OrdLocales::duMedecin(medecin.id() + 1)).size(), std::size_t(1));
        QVERIFY(!attendre(cache(u"profil"_s)));
    }

    // With a token and no account published, the account that goes is the one whose profile
    // was kept for this token: its PC identity (the signing seed with it) and its offline
    // rows go too. Without such a copy nothing tells whose the identity is, and it stays.
    void suppressionSansCompte_data() {
        QTest::addColumn<bool>("copie");
        QTest::newRow("profil gardé pour ce jeton") << true;
        QTest::newRow("aucun profil gardé") << false;
    }
    void suppressionSansCompte() {
        QFETCH(bool, copie);
        const Medecin medecin =
            attendre(OrdApi::connexion(QString::fromLatin1(emailMedecin), u"ordonnance-12"_s));
        attendre(PosteHorsLigne::enregistrer(medecin, u"Cabinet"_s));
        attendre(OrdLocales::ajouter(ligneLocale("a-moi", medecin.id())));
        attendreCopieProfil();
        // Without the copy, the token hash is overwritten with empty bytes. The profile itself
        // stays in the cache, but nothing ties it to the current token any more.
        if (!copie)
            attendre(OrdLocales::ecrireCache(u"profil_jeton"_s, QByteArray()));
        // Withdraws the published account while the token stays, so the deletion has to find out
        // from the offline copy whose data to remove.
        OrdSession::instance().publier(nullptr);
        remplirBrouillon();

        forcer("profil.php", Json::object());
        attendre(OrdApi::supprimerCompte(u"ordonnance-12"_s));
        QVERIFY(!OrdSession::instance().jeton());
        QVERIFY(OrdBrouillon::instance().vide());
        // With the copy (true) the identity must be gone, so false is expected; without it the
        // identity stays and true is expected. The storage entry on the next line follows the same
        // rule.
        QCOMPARE(attendre(PosteHorsLigne::lire()).has_value(), !copie);
        QCOMPARE(_banc.stockage().contient(QString::fromUtf16(PosteHorsLigne::entreeCle)), !copie);
        QCOMPARE(attendre(OrdLocales::duMedecin(medecin.id())).size(), std::size_t(copie ? 0 : 1));
        // The cached profile goes in both cases, even when it could not be tied to the token.
        QVERIFY(!attendre(cache(u"profil"_s)));
    }

    // The pharmacy's deletion clears its session after success only.
    void suppressionPharmacie() {
        attendre(PharmaApi::connexion(QString::fromLatin1(emailPharmacie), u"ordonnance-40"_s));
        // The refusal comes first, while the session is open, so the same sign-in serves for both
        // outcomes.
        forcer("pharmacie_profil.php", Json{{"erreur", "mot_de_passe_incorrect"}}, 403);
        QVERIFY(erreurDe(PharmaApi::supprimerCompte(u"faux"_s)));
        QVERIFY(PharmaSession::instance().jeton());
        forcer("pharmacie_profil.php", Json::object());
        attendre(PharmaApi::supprimerCompte(u"ordonnance-40"_s));
        QVERIFY(!PharmaSession::instance().jeton());
        QVERIFY(PharmaSession::instance().pharmacie().valeur() == nullptr);
    }

    // An image change empties the images of the PDF and publishes the new account; a
    // failed one keeps them.
    void changementsDImage() {
        attendre(OrdApi::connexion(QString::fromLatin1(emailMedecin), u"ordonnance-12"_s));
        // Fetches the published account anew at each call, so the checks see the state after the
        // latest answer and not an old pointer.
        const auto publie = [] { return OrdSession::instance().medecin().valeur(); };

        OrdApi::cacheImages()[u"logo"_s] = QByteArray("ancien");
        forcer("fichiers.php", Json{{"erreur", "fichier_invalide"}}, 400);
        QVERIFY(erreurDe(OrdApi::envoyerFichier(u"logo"_s, "x", u"l.png"_s)));
        QVERIFY(!OrdApi::cacheImages().empty());

        // The answer carries id 9 and not the signed-in doctor's id: what is returned and
        // published is the account in the answer.
        forcer("fichiers.php", Json{{"medecin", {{"id", 9}, {"a_logo", true}}}});
        QVERIFY(attendre(OrdApi::envoyerFichier(u"logo"_s, "x", u"l.png"_s)).aLogo());
        QVERIFY(OrdApi::cacheImages().empty());
        QVERIFY(publie() && publie()->aLogo());

        // The upload has just emptied the images, so one is put back; otherwise the check after
        // the deletion would prove nothing.
        OrdApi::cacheImages()[u"logo"_s] = QByteArray("ancien");
        // Kept in a variable because the same JSON is first the forced answer and then the text
        // expected in the offline copy.
        const Json sansLogo{{"id", 9}, {"a_logo", false}};
        forcer("fichiers.php", Json{{"medecin", sansLogo}});
        QVERIFY(!attendre(OrdApi::supprimerImage(u"logo"_s)).aLogo());
        QVERIFY(OrdApi::cacheImages().empty());
        QVERIFY(publie() && !publie()->aLogo());
        // Two answers in a row each started a copy. Waiting for this exact account checks that the
        // later one, without a logo, is what the cache ends up holding.
        attendreCopieProfil(sansLogo);
    }
};

QTEST_GUILESS_MAIN(TestOrdOperations)
#include "test_ord_operations.moc"
