// The prescription routes of the stand-in service, driven over HTTP on loopback as the
// application drives them: each route's answers and refusals, issue retries, the PIN
// lockout, dispensing rounds, paging and search, and offline uploads signed with a real
// Ed25519 key.

#include "service_local.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <array>
#include <nlohmann/json.hpp>
#include <sodium.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// The sample accounts of the stand-in.
const json connexionMedecin{{"email", "medecin.verifie@exemple.cm"},
                            {"mot_de_passe", "ordonnance-12"},
                            {"appareil", "Sorvane windows"}};
// This doctor's login opens a session, yet creer.php answers it 403 non_autorise. It also plays
// the other doctor who must not see someone else's prescription.
const json connexionMedecinEnAttente{{"email", "medecin.attente@exemple.cm"},
                                     {"mot_de_passe", "ordonnance-13"},
                                     {"appareil", "Sorvane windows"}};
// jeton() compares the login it is given with this whole object to pick the login route, so a
// pharmacy login built with any other field value would go to the doctors' route.
const json connexionPharmacie{{"email", "pharmacie@exemple.cm"},
                              {"mot_de_passe", "ordonnance-40"},
                              {"appareil", "Sorvane windows"}};

// Builds a complete prescription line in which just the label and the substitution flag vary. An
// empty label gives the line that creer.php refuses, and the flag gives the line whose
// substitution delivrer.php refuses.
json ligne(const std::string& libelle, bool nonSubstituable = false) {
    return json{{"libelle", libelle},
                {"dci", "paracétamol"},
                {"forme", "Comprimé 500 mg"},
                {"conditionnement", "Boîte de 16"},
                {"amm", "10021/19/DPML"},
                {"code_atc", "N02BE01"},
                {"posologie", "1 matin et soir"},
                {"duree", "5 jours"},
                {"quantite", "1 boîte"},
                {"non_substituable", nonSubstituable},
                {"texte_libre", false}};
}

// The values are compared whole with what the service sends back, key order included: json is
// ordered_json here, whose objects are equal when their pairs match in sequence. Moving a field
// breaks that check as surely as changing it.
json patient(const std::string& nom = "Zoé Ékambi") {
    return json{{"nom", nom}, {"age", 34}, {"age_unite", "ans"}, {"poids_kg", 61.5}, {"sexe", "F"}};
}

// Body of a creer.php call. `cle` is the client key on which the service recognises a retry, so
// two drafts meant as separate prescriptions need different keys within a test.
json brouillon(const std::string& cle, json lignes, int renouvellements = 0) {
    return json{{"cle_client", cle},
                {"patient", patient()},
                {"renouvellements", renouvellements},
                {"lignes", std::move(lignes)}};
}

std::string base64UrlSansRemplissage(const unsigned char* octets, std::size_t taille) {
    // sodium_base64_ENCODED_LEN counts the closing NUL that sodium writes, so the string starts
    // longer than its text. A 64-byte signature needs 87 characters here and is cut back to 86.
    std::string texte(sodium_base64_ENCODED_LEN(taille, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                      '\0');
    sodium_bin2base64(texte.data(), texte.size(), octets, taille,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // Cuts at the first NUL. Without this the NUL would stay inside the std::string and travel in
    // the JSON.
    texte.resize(std::char_traits<char>::length(texte.c_str()));
    return texte;
}

std::string sha256Hex(const std::string& texte) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> empreinte{};
    crypto_hash_sha256(empreinte.data(), reinterpret_cast<const unsigned char*>(texte.data()),
                       texte.size());
    // Two digits per byte plus the NUL sodium_bin2hex writes: 32 bytes give a buffer of 65, and
    // the pop_back() below leaves the 64 digits.
    std::string hex(empreinte.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), empreinte.data(), empreinte.size());
    hex.pop_back();
    return hex;
}

// A PC's Ed25519 key pair, and what it signs the way the application signs an offline issue.
struct Poste {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publique{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secrete{};
    // Stays 0 until the test copies in the id the service gave when the key was registered.
    // element() signs this value into the summary, so it must be set before element() is called.
    std::int64_t id = 0;

    // Draws a fresh random pair, so two Poste objects hold different keys. It relies on
    // sodium_init(), which initTestCase() calls before any test runs.
    Poste() { crypto_sign_keypair(publique.data(), secrete.data()); }

    // Registration takes the standard base64 alphabet with padding, 44 characters for the 32-byte
    // key, whereas signatures use the URL alphabet without padding. The two encodings are not
    // interchangeable.
    std::string clePublique() const {
        std::string texte(
            sodium_base64_ENCODED_LEN(publique.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(texte.data(), texte.size(), publique.data(), publique.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        texte.resize(std::char_traits<char>::length(texte.c_str()));
        return texte;
    }

    // Signs the exact bytes of the text, line breaks included. The null pointer declines the
    // signature's length, which is fixed at crypto_sign_BYTES for a detached signature.
    std::string signer(const std::string& texte) const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr,
                             reinterpret_cast<const unsigned char*>(texte.data()), texte.size(),
                             secrete.data());
        return base64UrlSansRemplissage(signature.data(), signature.size());
    }

    // The upload item of one offline issue; `nom` is the doctor's family name in the summary.
    json element(const std::string& id, const std::string& nom = "Mballa",
                 const std::string& cleClient = "cle-hors-ligne") const {
        // Kept as dumped text rather than a nested object because the summary carries a hash of
        // these very bytes. Sent as an object, it could be written out again with other spacing
        // and no longer match.
        const std::string contenu =
            json{{"patient", patient("Awa Nkeng")},
                 {"renouvellements", 0},
                 {"lignes", json::array({ligne("Artéméther"), ligne("Paracétamol")})}}
                .dump();
        // The signature covers just this text; the content is tied to it through the hash in h=,
        // and n=2 agrees with the two lines above. `this->id` is the PC's number, since the
        // parameter `id`, the prescription's, hides the field.
        const std::string resume = "SV1\ni=" + id + "\na=" + std::to_string(this->id) +
                                   "\nd=2026-12-01T10:00:00Z\ne=2027-03-01\nm=" + nom +
                                   "\np=Irène\no=CM-OM-4521\nn=2\nh=" + sha256Hex(contenu);
        return json{{"resume", resume},
                    {"signature", signer(resume)},
                    {"contenu", contenu},
                    {"pin", "4821"},
                    {"cle_client", cleClient}};
    }
};

// Compares as JSON values, and shows both when they differ.
#define EGAL(valeur, attendu)                                                                      \
    do {                                                                                           \
        const json lue_ = (valeur);                                                                \
        const json voulue_ = (attendu);                                                            \
        QVERIFY2(lue_ == voulue_, (lue_.dump() + " au lieu de " + voulue_.dump()).c_str());        \
    } while (false)

} // namespace

// Qt Test runs the private slots in the order they are declared, calling init() before and
// cleanup() after each test function and each data row. A slot ending in _data supplies the rows
// of the test whose name it extends. The tests share one running service, so they stay independent
// through the resets alone.
class TestOrdonnancesLocales final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refus_data();
    void refus();
    void emissionRepeteeRendLaMemeOrdonnance();
    void conditionsAAccepterAvantDEmettre();
    void annulation();
    void pinBloqueApresCinqEssais();
    void toursDeDelivrance();
    void delivranceFermee();
    void pagesEtRecherche();
    void modeles();
    void synchronisationSignee();
    void synchronisationRefusee_data();
    void synchronisationRefusee();
    void reponseRetenueSurUneSeuleRoute();

private:
    // What appeler() brings back. The status stays 0 when no HTTP answer came, and the body is a
    // discarded value when it was not JSON, so both cases fail the checks on status or
    // is_object().
    struct Reponse {
        int statut = 0;
        json corps;
    };
    // A null `corps` sends no body at all, unlike an empty object, which goes out as "{}". An
    // empty `jeton` leaves the session header out.
    Reponse appeler(const QByteArray& methode, const QString& chemin, const json& corps = nullptr,
                    const std::string& jeton = {});
    Reponse controle(const QString& nom, const json& corps);
    std::string jeton(const json& identifiants);
    json creer(const std::string& jetonMedecin, const json& demande);

    // Declared before the network manager, hence destroyed after it: requests still pending are
    // dropped while the service exists.
    ServiceLocal m_service;
    QNetworkAccessManager m_reseau;
};

// Sends one request and blocks in a local event loop until it ends. The loop keeps serving other
// events, so a reply started elsewhere can progress meanwhile, which
// reponseRetenueSurUneSeuleRoute() relies on.
TestOrdonnancesLocales::Reponse TestOrdonnancesLocales::appeler(const QByteArray& methode,
                                                                const QString& chemin,
                                                                const json& corps,
                                                                const std::string& jeton) {
    const qsizetype question = chemin.indexOf(u'?');
    // Path and query are set apart. For "liste.php?page=1" the mark is at index 9, giving
    // "liste.php" and "page=1". With no mark indexOf() returns -1, and left(-1) returns the whole
    // string.
    QUrl adresse = m_service.url(u"ordonnances/"_s + chemin.left(question));
    if (question >= 0)
        adresse.setQuery(chemin.mid(question + 1));
    QNetworkRequest requete(adresse);
    // Ends a request that gets no data for ten seconds, so that finished() still fires and a
    // silent route fails the test instead of hanging the loop below.
    requete.setTransferTimeout(10000);
    QByteArray octets;
    if (!corps.is_null()) {
        requete.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        octets = QByteArray::fromStdString(corps.dump());
    }
    if (!jeton.empty())
        requete.setRawHeader("X-Ord-Jeton", QByteArray::fromStdString(jeton));
    // One call serves GET and POST alike, the verb being a parameter; for a request without a body
    // `octets` is simply empty.
    QNetworkReply* reponse = m_reseau.sendCustomRequest(requete, methode, octets);
    QEventLoop boucle;
    connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // Guards against waiting for a finished() that has already been emitted, since the loop would
    // then have nothing to end it.
    if (!reponse->isFinished())
        boucle.exec();
    Reponse lue;
    lue.statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Parsing with exceptions off turns an empty or non-JSON body into a discarded value, so the
    // caller's check reports the failure rather than an exception ending the run.
    lue.corps = json::parse(reponse->readAll().toStdString(), nullptr, false);
    reponse->deleteLater();
    return lue;
}

TestOrdonnancesLocales::Reponse TestOrdonnancesLocales::controle(const QString& nom,
                                                                 const json& corps) {
    // The first ".." undoes the "ordonnances/" that appeler() puts in front; the other three climb
    // above the base that url() gives, to where the control routes live.
    const Reponse reponse = appeler("POST", u"../../../../_controle/ordonnances/"_s + nom, corps);
    return reponse;
}

// Opens a new session and returns its token, or an empty string when the login fails. Most callers
// pass the result straight on, so a failed login shows up as a refusal on the call that follows.
std::string TestOrdonnancesLocales::jeton(const json& identifiants) {
    const QString route =
        identifiants == connexionPharmacie ? u"pharmacie_connexion.php"_s : u"connexion.php"_s;
    const Reponse reponse = appeler("POST", route, identifiants);
    // value() throws on anything but an object, so the type is tested first. An object without a
    // token gives the empty string too.
    return reponse.corps.is_object() ? reponse.corps.value("jeton", "") : "";
}

// Returns null on any failure instead of checking here: the QVERIFY family leaves the function
// with a plain `return;`, which does not compile in one that returns a value. Callers test
// is_object() before reading fields.
json TestOrdonnancesLocales::creer(const std::string& jetonMedecin, const json& demande) {
    const Reponse reponse = appeler("POST", u"creer.php"_s, demande, jetonMedecin);
    // The order matters: the body must be known to be an object before "ok" is looked up in it.
    if (reponse.statut != 200 || !reponse.corps.is_object() || reponse.corps["ok"] != true)
        return nullptr;
    return reponse.corps["ordonnance"];
}

void TestOrdonnancesLocales::initTestCase() {
    // sodium_init() returns 0 the first time, 1 when the library is already set up and -1 on
    // failure, hence the test for >= 0 rather than for 0.
    QCOMPARE(sodium_init() >= 0, true);
    QVERIFY2(m_service.demarrer(), qPrintable(m_service.erreur()));
}

void TestOrdonnancesLocales::init() {
    EGAL(controle(u"reinitialiser"_s, json::object()).statut, 200);
}

void TestOrdonnancesLocales::cleanup() {
    // Runs even after a test that stopped halfway at a failed check, and goes through the object
    // directly instead of the control route.
    QVERIFY(m_service.reinitialiser());
}

// Each row is one request with the status, error code and field name its refusal must carry.
// refus() logs in afresh for every row that names an account.
void TestOrdonnancesLocales::refus_data() {
    QTest::addColumn<QByteArray>("methode");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QByteArray>("corps"); // empty: none
    QTest::addColumn<QString>("compte");   // "", "medecin", "attente", "pharmacie"
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("champ"); // empty: none

    const auto corps = [](const json& valeur) { return QByteArray::fromStdString(valeur.dump()); };
    // 31 lines, valid one by one, so that their number is the sole reason for refusal.
    json trop = json::array();
    for (int i = 0; i < 31; ++i)
        trop.push_back(ligne("Ligne " + std::to_string(i)));
    json sansNom = brouillon("a", json::array({ligne("X")}));
    // Blanks alone count as a missing name: the answer is champ_obligatoire on "nom", not
    // champ_invalide.
    sansNom["patient"]["nom"] = "   ";
    // Serves cancelling and dispensing alike. It carries neither PIN nor lines, so the
    // delivrer.php rows also show that the session and then the id are judged before those are
    // asked for.
    const json codeInconnu{{"id", "AAAAAAAAAAAAAAAAAAAAAA"}, {"motif", "Erreur"}};

    QTest::newRow("creer sans session")
        << QByteArray("POST") << u"creer.php"_s << corps(brouillon("a", json::array({ligne("X")})))
        << u""_s << 401 << u"non_connecte"_s << u""_s;
    // A pharmacy token is genuine but of the wrong kind: the doctors' routes answer 401, as if
    // there were no session. The 403 of the next row is for a doctor whose account may not issue
    // yet.
    QTest::newRow("creer par la pharmacie")
        << QByteArray("POST") << u"creer.php"_s << corps(brouillon("a", json::array({ligne("X")})))
        << u"pharmacie"_s << 401 << u"non_connecte"_s << u""_s;
    QTest::newRow("creer, compte en attente")
        << QByteArray("POST") << u"creer.php"_s << corps(brouillon("a", json::array({ligne("X")})))
        << u"attente"_s << 403 << u"non_autorise"_s << u""_s;
    QTest::newRow("creer sans ligne")
        << QByteArray("POST") << u"creer.php"_s << corps(brouillon("a", json::array()))
        << u"medecin"_s << 422 << u"ordonnance_vide"_s << u"lignes"_s;
    QTest::newRow("creer, 31 lignes")
        << QByteArray("POST") << u"creer.php"_s << corps(brouillon("a", trop)) << u"medecin"_s
        << 422 << u"trop_de_lignes"_s << u"lignes"_s;
    QTest::newRow("creer, patient sans nom")
        << QByteArray("POST") << u"creer.php"_s << corps(sansNom) << u"medecin"_s << 422
        << u"champ_obligatoire"_s << u"nom"_s;
    QTest::newRow("creer, 13 renouvellements")
        << QByteArray("POST") << u"creer.php"_s
        << corps(brouillon("a", json::array({ligne("X")}), 13)) << u"medecin"_s << 422
        << u"champ_invalide"_s << u"renouvellements"_s;
    // A fault inside a line is reported on "lignes" as a whole, without saying which line it is.
    QTest::newRow("creer, ligne sans libellé")
        << QByteArray("POST") << u"creer.php"_s << corps(brouillon("a", json::array({ligne("")})))
        << u"medecin"_s << 422 << u"champ_invalide"_s << u"lignes"_s;
    QTest::newRow("detail inconnu")
        << QByteArray("GET") << u"detail.php?id=AAAAAAAAAAAAAAAAAAAAAA"_s << QByteArray()
        << u"medecin"_s << 404 << u"introuvable"_s << u""_s;
    QTest::newRow("verifier inconnu")
        << QByteArray("GET") << u"verifier.php?id=AAAAAAAAAAAAAAAAAAAAAA"_s << QByteArray() << u""_s
        << 404 << u"introuvable"_s << u""_s;
    // A code of the wrong shape gets the same 404 as an unknown one, not a 422, so the caller has
    // one case to handle.
    QTest::newRow("verifier, code malformé")
        << QByteArray("GET") << u"verifier.php?id=abc"_s << QByteArray() << u""_s << 404
        << u"introuvable"_s << u""_s;
    QTest::newRow("annuler inconnu") << QByteArray("POST") << u"annuler.php"_s << corps(codeInconnu)
                                     << u"medecin"_s << 404 << u"introuvable"_s << u""_s;
    QTest::newRow("liste, page 0") << QByteArray("GET") << u"liste.php?page=0"_s << QByteArray()
                                   << u"medecin"_s << 422 << u"champ_invalide"_s << u"page"_s;
    QTest::newRow("liste sans session")
        << QByteArray("GET") << u"liste.php?page=1"_s << QByteArray() << u""_s << 401
        << u"non_connecte"_s << u""_s;
    // The nested braces become a JSON object because every element is a pair that starts with a
    // string. The list of lines is written with json::array so that its single element stays
    // inside an array.
    QTest::newRow("modele sans nom")
        << QByteArray("POST") << u"modeles.php"_s
        << corps({{"action", "enregistrer"}, {"nom", " "}, {"lignes", json::array({ligne("X")})}})
        << u"medecin"_s << 422 << u"champ_obligatoire"_s << u"nom"_s;
    QTest::newRow("modele inconnu supprimé")
        << QByteArray("POST") << u"modeles.php"_s << corps({{"action", "supprimer"}, {"id", 999}})
        << u"medecin"_s << 404 << u"introuvable"_s << u""_s;
    // A number written as text is refused with 422 and not converted; the integer 999 of the
    // previous row passes that check and gets as far as the 404.
    QTest::newRow("modele, id en texte")
        << QByteArray("POST") << u"modeles.php"_s << corps({{"action", "supprimer"}, {"id", "1"}})
        << u"medecin"_s << 422 << u"champ_invalide"_s << u"id"_s;
    QTest::newRow("delivrer par le médecin")
        << QByteArray("POST") << u"delivrer.php"_s << corps(codeInconnu) << u"medecin"_s << 401
        << u"non_connecte"_s << u""_s;
    QTest::newRow("delivrer inconnu")
        << QByteArray("POST") << u"delivrer.php"_s << corps(codeInconnu) << u"pharmacie"_s << 404
        << u"introuvable"_s << u""_s;
    QTest::newRow("delivrances par le médecin")
        << QByteArray("GET") << u"delivrances.php?page=1"_s << QByteArray() << u"medecin"_s << 401
        << u"non_connecte"_s << u""_s;
    // The list is empty and the PC number unregistered: the PC is judged first, and the refusal
    // concerns the whole request rather than an item.
    QTest::newRow("synchroniser, poste inconnu")
        << QByteArray("POST") << u"synchroniser.php"_s
        << corps({{"appareil_id", 77}, {"ordonnances", json::array()}}) << u"medecin"_s << 403
        << u"appareil_inconnu"_s << u""_s;
    QTest::newRow("synchroniser, poste en texte")
        << QByteArray("POST") << u"synchroniser.php"_s
        << corps({{"appareil_id", "1"}, {"ordonnances", json::array()}}) << u"medecin"_s << 422
        << u"champ_invalide"_s << u"appareil_id"_s;
}

void TestOrdonnancesLocales::refus() {
    QFETCH(QByteArray, methode);
    QFETCH(QString, chemin);
    QFETCH(QByteArray, corps);
    QFETCH(QString, compte);
    QFETCH(int, statut);
    QFETCH(QString, code);
    QFETCH(QString, champ);

    std::string session;
    if (compte == u"medecin"_s)
        session = jeton(connexionMedecin);
    else if (compte == u"attente"_s)
        session = jeton(connexionMedecinEnAttente);
    else if (compte == u"pharmacie"_s)
        session = jeton(connexionPharmacie);
    // Stops a row whose login failed. Otherwise a row that expects 401 non_connecte could pass for
    // the wrong reason, with no session at all.
    QCOMPARE(compte.isEmpty(), session.empty());

    const Reponse reponse =
        appeler(methode, chemin, corps.isEmpty() ? json(nullptr) : json::parse(corps.toStdString()),
                session);
    EGAL(reponse.statut, statut);
    QVERIFY(reponse.corps.is_object());
    // The default is the opposite of what is expected, so an answer without "ok" fails too.
    EGAL(reponse.corps.value("ok", true), false);
    QCOMPARE(QString::fromStdString(reponse.corps.value("erreur", "")), code);
    // A missing "champ" reads as an empty string, so rows with an empty last column also check
    // that no field is blamed.
    QCOMPARE(QString::fromStdString(reponse.corps.value("champ", "")), champ);
}

// Issues once, repeats the call under the same client key, then issues under a second key, and
// compares what the detail and list routes say of both prescriptions.
void TestOrdonnancesLocales::emissionRepeteeRendLaMemeOrdonnance() {
    const std::string session = jeton(connexionMedecin);
    const json demande =
        brouillon("cle-1", json::array({ligne("Paracétamol"), ligne("Ibuprofène")}), 2);

    const json premiere = creer(session, demande);
    QVERIFY(premiere.is_object());
    const std::string id = premiere["id"];
    EGAL(id.size(), std::size_t(22));
    EGAL(premiere["statut"], "valide");
    EGAL(premiere["renouvellements"], 2);
    EGAL(premiere["patient"], patient());
    // `ordre` counts from 0, so the second line carries 1. Dispensing names lines by this number.
    EGAL(premiere["lignes"][1]["ordre"], 1);
    EGAL(premiere["lignes"][1]["libelle"], "Ibuprofène");
    EGAL(premiere["medecin"]["nom"], "Mballa");
    EGAL(premiere["medecin"]["compte_actif"], true);
    EGAL(premiere["url"].get<std::string>(), "https://www.sorvane.example/o/" + id);
    // The PIN travels as text, so one that starts with 0 keeps its four characters;
    // get<std::string>() would throw on a number.
    QVERIFY(premiere["pin"].get<std::string>().size() == 4);

    // The answer was lost: the same key gives the same prescription, even with other lines.
    json encore = demande;
    // With the lines changed, equality with the first answer shows that the key alone decides and
    // that the retry alters nothing already stored.
    encore["lignes"] = json::array({ligne("Autre")});
    EGAL(creer(session, encore), premiere);
    const json autre = creer(session, brouillon("cle-2", json::array({ligne("Paracétamol")})));
    QVERIFY(autre.is_object());
    QVERIFY(autre["id"] != premiere["id"]);

    const Reponse detail =
        appeler("GET", u"detail.php?id="_s + QString::fromStdString(id), nullptr, session);
    EGAL(detail.statut, 200);
    // The issuing doctor reads back the very object creer.php returned, PIN included; verifier.php
    // leaves the PIN out.
    EGAL(detail.corps["ordonnance"], premiere);
    const Reponse liste = appeler("GET", u"liste.php?page=1"_s, nullptr, session);
    // The later issue comes first, and both stand ahead of the sample prescriptions the reset put
    // back.
    EGAL(liste.corps["ordonnances"][0]["id"], autre["id"]);
    EGAL(liste.corps["ordonnances"][1]["id"], premiere["id"]);
    EGAL(liste.corps["ordonnances"][1]["nb_lignes"], 2);
    EGAL(liste.corps["ordonnances"][1]["premiere_ligne"], "Paracétamol");

    // Another doctor does not see it.
    const std::string autreMedecin = jeton(connexionMedecinEnAttente);
    // The answer is introuvable, the same as for an id that does not exist, so it does not reveal
    // that the prescription belongs to someone else.
    EGAL(appeler("GET", u"detail.php?id="_s + QString::fromStdString(id), nullptr, autreMedecin)
             .corps["erreur"],
         "introuvable");
}

void TestOrdonnancesLocales::conditionsAAccepterAvantDEmettre() {
    const std::string session = jeton(connexionMedecin);
    // The flag is raised after the login, so the refusal below shows that it takes effect on a
    // session already open.
    EGAL(controle(u"compte"_s,
                  {{"email", connexionMedecin["email"]}, {"conditions_a_accepter", true}})
             .statut,
         200);
    const Reponse reponse =
        appeler("POST", u"creer.php"_s, brouillon("c", json::array({ligne("X")})), session);
    EGAL(reponse.statut, 403);
    EGAL(reponse.corps["erreur"], "conditions_a_accepter");
    EGAL(appeler("POST", u"profil.php"_s, {{"action", "accepter_conditions"}}, session).statut,
         200);
    // The refused call did not use up the key "c": the same request under the same session now
    // creates the prescription.
    QVERIFY(creer(session, brouillon("c", json::array({ligne("X")}))).is_object());
}

void TestOrdonnancesLocales::annulation() {
    const std::string session = jeton(connexionMedecin);
    const json o = creer(session, brouillon("a", json::array({ligne("X")})));
    QVERIFY(o.is_object());
    // The blanks around the reason are deliberate; the stored reason must come back trimmed.
    const json demande{{"id", o["id"]}, {"motif", "  Erreur de dosage  "}};

    const Reponse annulee = appeler("POST", u"annuler.php"_s, demande, session);
    EGAL(annulee.statut, 200);
    EGAL(annulee.corps["ordonnance"]["statut"], "annulee");
    EGAL(annulee.corps["ordonnance"]["motif_annulation"], "Erreur de dosage");
    EGAL(appeler("POST", u"annuler.php"_s, demande, session).corps["erreur"], "non_annulable");

    const QString id = QString::fromStdString(o["id"]);
    EGAL(appeler("GET", u"verifier.php?id="_s + id).corps["ordonnance"]["statut"], "annulee");
    // PIN, line and session are all right, so the cancelled status is the one thing left to
    // refuse. In the line list the innermost braces are key and value pairs, the next pair makes
    // them one object and the outermost is the array's own list.
    const Reponse delivree = appeler(
        "POST", u"delivrer.php"_s,
        {{"id", o["id"]},
         {"pin", o["pin"]},
         {"cle_client", "k"},
         {"lignes", json::array({{{"ordre", 0}, {"quantite", "1"}, {"substitue_par", ""}}})}},
        jeton(connexionPharmacie));
    EGAL(delivree.corps["erreur"], "non_delivrable");

    // Past its validity a prescription can no longer be cancelled either.
    const json autre = creer(session, brouillon("b", json::array({ligne("X")})));
    // Moves the service's clock, not the PC's. The session opened before the jump must still be
    // accepted, since the answer awaited is non_annulable and not non_connecte.
    EGAL(controle(u"regler"_s, {{"avancer_jours", 92}}).statut, 200);
    const Reponse expiree =
        appeler("POST", u"annuler.php"_s, {{"id", autre["id"]}, {"motif", "Trop tard"}}, session);
    EGAL(expiree.corps["erreur"], "non_annulable");
    // Nothing was written to this prescription in between: its status becomes "expiree" through
    // the passing of time alone.
    EGAL(appeler("GET", u"verifier.php?id="_s + QString::fromStdString(autre["id"]))
             .corps["ordonnance"]["statut"],
         "expiree");
}

void TestOrdonnancesLocales::pinBloqueApresCinqEssais() {
    const json o = creer(jeton(connexionMedecin), brouillon("a", json::array({ligne("X")})));
    QVERIFY(o.is_object());
    // A PIN sure to be wrong: "0000", unless that happens to be the one drawn.
    const std::string mauvais = o["pin"] == "0000" ? "1111" : "0000";

    // Without the PIN: no patient, no lines, no PIN.
    const Reponse publique =
        appeler("GET", u"verifier.php?id="_s + QString::fromStdString(o["id"]));
    EGAL(publique.statut, 200);
    for (const char* cle : {"patient", "lignes", "pin", "delivrance"})
        QVERIFY2(!publique.corps["ordonnance"].contains(cle), cle);
    EGAL(publique.corps["ordonnance"]["medecin"]["prenom"], "Irène");

    // The first wrong try leaves 4 and the fourth leaves 1. The fifth, after the loop, no longer
    // counts down but answers pin_bloque.
    for (int restants = 4; restants >= 1; --restants) {
        const Reponse reponse =
            appeler("POST", u"verifier.php"_s, {{"id", o["id"]}, {"pin", mauvais}});
        EGAL(reponse.corps["erreur"], "pin_incorrect");
        EGAL(reponse.corps["essais_restants"], restants);
    }
    EGAL(appeler("POST", u"verifier.php"_s, {{"id", o["id"]}, {"pin", mauvais}}).corps["erreur"],
         "pin_bloque");
    // Blocked for an hour, the right PIN included, for dispensing too.
    EGAL(appeler("POST", u"verifier.php"_s, {{"id", o["id"]}, {"pin", o["pin"]}}).corps["erreur"],
         "pin_bloque");
    // The line list is empty, which normally gives aucune_ligne; getting pin_bloque shows that the
    // lock is checked before the lines.
    EGAL(appeler("POST", u"delivrer.php"_s,
                 {{"id", o["id"]}, {"pin", o["pin"]}, {"lignes", json::array()}},
                 jeton(connexionPharmacie))
             .corps["erreur"],
         "pin_bloque");

    // 61 minutes as a fraction of a day, about 0.042, one minute past the hour. The 61.0 matters:
    // with integers the division would give 0 and the clock would not move.
    EGAL(controle(u"regler"_s, {{"avancer_jours", 61.0 / (24 * 60)}}).statut, 200);
    const Reponse ouverte =
        appeler("POST", u"verifier.php"_s, {{"id", o["id"]}, {"pin", o["pin"]}});
    EGAL(ouverte.statut, 200);
    EGAL(ouverte.corps["ordonnance"]["patient"]["nom"], "Zoé Ékambi");
    EGAL(ouverte.corps["ordonnance"]["lignes"].size(), std::size_t(1));
    QVERIFY(!ouverte.corps["ordonnance"].contains("pin"));
    // A success starts the count again.
    EGAL(appeler("POST", u"verifier.php"_s, {{"id", o["id"]}, {"pin", mauvais}})
             .corps["essais_restants"],
         4);
}

// One refill means two rounds, numbered 0 and 1. The test dispenses round 0 in two visits, waits
// out the delay, then dispenses round 1 in one visit. The order of calls is fixed, as each step
// builds on the state left by the one before.
void TestOrdonnancesLocales::toursDeDelivrance() {
    const json o =
        creer(jeton(connexionMedecin),
              brouillon("a", json::array({ligne("Amoxicilline"), ligne("Insuline", true)}), 1));
    QVERIFY(o.is_object());
    const std::string pharmacie = jeton(connexionPharmacie);
    // `cle` identifies one confirmation at the counter. Sending it again after a success returns
    // the recorded state, while a refused attempt leaves it free for use, as k2 and k3 show below.
    const auto delivrer = [&](const std::string& cle, json lignes) {
        return appeler(
            "POST", u"delivrer.php"_s,
            {{"id", o["id"]}, {"pin", o["pin"]}, {"cle_client", cle}, {"lignes", lignes}},
            pharmacie);
    };
    // The quantity is padded with blanks so that the history can be checked for the trimmed "1
    // boîte".
    const auto l = [](int ordre, const std::string& substitut = "") {
        return json{{"ordre", ordre}, {"quantite", " 1 boîte "}, {"substitue_par", substitut}};
    };

    Reponse r = delivrer("k1", json::array({l(0, "Générique Orphéa")}));
    EGAL(r.statut, 200);
    // A copy, not a reference: `r` is overwritten by the next call and this state is compared with
    // it.
    json etat = r.corps["ordonnance"]["delivrance"];
    EGAL(r.corps["ordonnance"]["statut"], "partielle");
    EGAL(etat["lignes_delivrees"], json::array({0}));
    EGAL(etat["historique"][0]["pharmacie"]["nom"], "Pharmacie du Rond-Point");
    EGAL(etat["historique"][0]["lignes"][0]["substitue_par"], "Générique Orphéa");
    EGAL(etat["historique"][0]["lignes"][0]["quantite"], "1 boîte");

    // The same confirmation again is not recorded twice.
    r = delivrer("k1", json::array({l(0, "Générique Orphéa")}));
    EGAL(r.statut, 200);
    EGAL(r.corps["ordonnance"]["delivrance"], etat);

    EGAL(delivrer("k2", json::array({l(0)})).corps["erreur"], "ligne_deja_delivree");
    EGAL(delivrer("k2", json::array({l(1, "Autre")})).corps["erreur"], "substitution_interdite");
    EGAL(delivrer("k2", json::array()).corps["erreur"], "aucune_ligne");
    EGAL(delivrer("k2", json::array({l(2)})).corps["erreur"], "champ_invalide");
    EGAL(delivrer("k2", json::array({l(1), l(1)})).corps["erreur"], "champ_invalide");

    // The first round ends: the refill opens 28 days later.
    r = delivrer("k2", json::array({l(1)}));
    EGAL(r.statut, 200);
    etat = r.corps["ordonnance"]["delivrance"];
    EGAL(r.corps["ordonnance"]["statut"], "partielle");
    EGAL(etat["tour_courant"], 1);
    EGAL(etat["lignes_delivrees"], json::array());
    QVERIFY(etat["prochaine_possible"].is_string());
    EGAL(etat["historique"].size(), std::size_t(2));
    // Too early is a refusal that carries the date on which to come back, the same one the state
    // shows.
    const Reponse tot = delivrer("k3", json::array({l(0)}));
    EGAL(tot.corps["erreur"], "trop_tot");
    EGAL(tot.corps["prochaine_possible"], etat["prochaine_possible"]);

    EGAL(controle(u"regler"_s, {{"avancer_jours", 28}}).statut, 200);
    r = delivrer("k3", json::array({l(0), l(1)}));
    EGAL(r.statut, 200);
    EGAL(r.corps["ordonnance"]["statut"], "delivree");
    // Within a prescription the history runs oldest first: index 2 is the third visit, the one in
    // round 1. The pharmacy's list below runs the other way.
    EGAL(r.corps["ordonnance"]["delivrance"]["historique"][2]["tour"], 1);
    EGAL(delivrer("k4", json::array({l(0)})).corps["erreur"], "non_delivrable");

    // The pharmacy's history, newest first, with the status after each dispensing.
    const Reponse historique = appeler("GET", u"delivrances.php?page=1"_s, nullptr, pharmacie);
    EGAL(historique.statut, 200);
    const json& premiere = historique.corps["delivrances"][0];
    EGAL(premiere["ordonnance"], o["id"]);
    EGAL(premiere["statut"], "delivree");
    EGAL(premiere["tour"], 1);
    EGAL(premiere["renouvellements"], 1);
    EGAL(premiere["nb_lignes"], 2);
    // Here the doctor is a single string, family name first, and not the object a prescription
    // holds.
    EGAL(premiere["medecin"], "Mballa Irène");
    // The visit that ended round 0 keeps "partielle" although the prescription is now "delivree":
    // an entry holds the status of its moment, not the current one.
    EGAL(historique.corps["delivrances"][1]["statut"], "partielle");
}

// With the function switched off, a request that is otherwise in order is refused with 403, which
// differs from the answers about the prescription's own state.
void TestOrdonnancesLocales::delivranceFermee() {
    const json o = creer(jeton(connexionMedecin), brouillon("a", json::array({ligne("X")})));
    EGAL(controle(u"regler"_s, {{"delivrance_ouverte", false}}).statut, 200);
    const Reponse r = appeler(
        "POST", u"delivrer.php"_s,
        {{"id", o["id"]},
         {"pin", o["pin"]},
         {"cle_client", "k"},
         {"lignes", json::array({{{"ordre", 0}, {"quantite", "1"}, {"substitue_par", ""}}})}},
        jeton(connexionPharmacie));
    EGAL(r.statut, 403);
    EGAL(r.corps["erreur"], "fonction_inactive");
}

void TestOrdonnancesLocales::pagesEtRecherche() {
    const std::string session = jeton(connexionMedecin);
    std::vector<std::string> ids;
    // Sorts after any date the service gives, so the first row passes. Dates are compared as text,
    // which follows time because they share one fixed-width ISO form, year first.
    std::string precedente = "9999";
    bool suivante = true;
    for (int page = 1; suivante; ++page) {
        // Keeps the loop finite should "suivante" stay true; the 45 samples need three pages.
        QVERIFY(page < 10);
        const Reponse r =
            appeler("GET", u"liste.php?page="_s + QString::number(page), nullptr, session);
        EGAL(r.statut, 200);
        QVERIFY(r.corps["suivante"].is_boolean());
        suivante = r.corps["suivante"].get<bool>();
        const json& lignes = r.corps["ordonnances"];
        // A full page of 20 must announce a next one and a shorter page must not. This holds for
        // 45 items, split 20, 20 and 5; with a multiple of 20 in the samples the last page would
        // be full with nothing after it, and this check would have to change.
        EGAL(lignes.size() == 20, suivante);
        for (const json& l : lignes) {
            // Newest first.
            QVERIFY(l["date_emission"].get<std::string>() <= precedente);
            precedente = l["date_emission"];
            ids.push_back(l["id"]);
        }
    }
    // The exact number of sample prescriptions this doctor has after a reset. Adding or removing a
    // sample means changing it.
    EGAL(ids.size(), std::size_t(45));

    // Search: trimmed, any case, accents aside, "+" for spaces.
    const Reponse r = appeler("GET", u"liste.php?page=1&q=+felicite+"_s, nullptr, session);
    EGAL(r.statut, 200);
    QVERIFY(!r.corps["ordonnances"].empty());
    for (const json& l : r.corps["ordonnances"])
        EGAL(l["patient_nom"], "Manga Félicité");
    // %C3%A9 is "é" in UTF-8, so the search text is "MANGA Fé": upper case, a space inside, and a
    // last word cut short. It must find as many rows as "felicite" did.
    const Reponse deuxMots =
        appeler("GET", u"liste.php?page=1&q=MANGA+F%C3%A9"_s, nullptr, session);
    EGAL(deuxMots.corps["ordonnances"].size(), r.corps["ordonnances"].size());
    const Reponse rien = appeler("GET", u"liste.php?page=1&q=zzz"_s, nullptr, session);
    EGAL(rien.corps["ordonnances"], json::array());
    EGAL(rien.corps["suivante"], false);

    // The samples' dispensings reach the pharmacy's history; a page past the end is empty.
    const std::string pharmacie = jeton(connexionPharmacie);
    const Reponse delivrances = appeler("GET", u"delivrances.php?page=1"_s, nullptr, pharmacie);
    QVERIFY(!delivrances.corps["delivrances"].empty());
    // A page far past the end gives an empty list, whereas page 0 is refused as champ_invalide in
    // refus_data().
    const Reponse loin = appeler("GET", u"delivrances.php?page=50"_s, nullptr, pharmacie);
    EGAL(loin.corps["delivrances"], json::array());
    EGAL(loin.corps["suivante"], false);
}

void TestOrdonnancesLocales::modeles() {
    const std::string session = jeton(connexionMedecin);
    // The name is also used as the label of the single line, which lets the test see whether a
    // replacement changed the content as well. The answer holds the doctor's full list of
    // templates.
    const auto enregistrer = [&](const std::string& nom) {
        return appeler(
            "POST", u"modeles.php"_s,
            {{"action", "enregistrer"}, {"nom", nom}, {"lignes", json::array({ligne(nom)})}},
            session);
    };
    const json depart = appeler("GET", u"modeles.php"_s, nullptr, session).corps["modeles"];
    QVERIFY(!depart.empty());

    Reponse r = enregistrer("Toux sèche");
    EGAL(r.corps["modeles"].size(), depart.size() + 1);
    // Same name, other case: replaced, same id.
    json modele;
    for (const json& m : r.corps["modeles"])
        if (m["nom"] == "Toux sèche")
            modele = m;
    // The capitals include an accented letter, so the comparison of names must fold "è" and "È"
    // too and not just plain ASCII.
    r = enregistrer("TOUX SÈCHE");
    EGAL(r.corps["modeles"].size(), depart.size() + 1);
    bool remplace = false;
    // Both conditions must hold on the same template: the old id with the new line. The flag
    // gathers the result because its position in the list is not assumed.
    for (const json& m : r.corps["modeles"])
        remplace |= m["id"] == modele["id"] && m["lignes"][0]["libelle"] == "TOUX SÈCHE";
    QVERIFY(remplace);
    QVERIFY(!r.corps["modeles"][0].contains("patient"));

    // Fills up to 100 whatever number the samples start with. With 3 samples, for instance, 4
    // templates exist by now and i runs from 4 to 99, adding 96.
    for (std::size_t i = depart.size() + 1; i < 100; ++i)
        EGAL(enregistrer("Modèle " + std::to_string(i)).statut, 200);
    r = enregistrer("Un de trop");
    EGAL(r.statut, 409);
    EGAL(r.corps["erreur"], "trop_de_modeles");
    EGAL(enregistrer("Toux sèche").statut, 200); // replacing still works at 100

    // The id taken at the first save still works after two replacements, and the removal brings
    // the 100 down to 99.
    r = appeler("POST", u"modeles.php"_s, {{"action", "supprimer"}, {"id", modele["id"]}}, session);
    EGAL(r.statut, 200);
    EGAL(r.corps["modeles"].size(), std::size_t(99));
}

// Registers a PC's key, uploads one signed issue twice, reads back what the service stored, then
// revokes the PC and tries again.
void TestOrdonnancesLocales::synchronisationSignee() {
    const std::string session = jeton(connexionMedecin);
    Poste poste;
    const Reponse enregistre = appeler(
        "POST", u"appareils.php"_s,
        {{"action", "enregistrer"}, {"nom", "Cabinet"}, {"cle_publique", poste.clePublique()}},
        session);
    EGAL(enregistre.statut, 200);
    // Must come before element(), which writes this number into the signed summary.
    poste.id = enregistre.corps["appareil"]["id"];

    // The PC picks the id itself, since it issues without the service. It has 22 characters, like
    // the ids creer.php returns.
    const std::string id = "HorsLigne0123456789abc";
    const json element = poste.element(id);
    const json corps{{"appareil_id", poste.id}, {"ordonnances", json::array({element})}};
    Reponse r = appeler("POST", u"synchroniser.php"_s, corps, session);
    EGAL(r.statut, 200);
    // One result per item, in the order sent, naming no prescription.
    EGAL(r.corps["resultats"], json::parse(R"([{"statut":"ok"}])"));
    // A repeated upload is no error: "deja" tells the PC that the service holds this one already,
    // so a lost answer can be retried.
    r = appeler("POST", u"synchroniser.php"_s, corps, session);
    EGAL(r.corps["resultats"][0]["statut"], "deja");

    // The service's copy: the summary's dates, the PIN, the signed QR text.
    const Reponse detail =
        appeler("GET", u"detail.php?id="_s + QString::fromStdString(id), nullptr, session);
    const json& o = detail.corps["ordonnance"];
    EGAL(o["date_emission"], "2026-12-01T10:00:00Z");
    // The summary gives a day alone, e=2027-03-01, and the service extends it to the last second
    // of that day in UTC.
    EGAL(o["expire_le"], "2027-03-01T23:59:59Z");
    EGAL(o["pin"], "4821");
    EGAL(o["lignes"].size(), std::size_t(2));
    EGAL(o["patient"]["nom"], "Awa Nkeng");
    const std::string qr = o["qr"];
    QVERIFY(qr.starts_with("https://www.sorvane.example/o/" + id + "#"));
    // After the "#" the QR text ends in a dot and the signature exactly as uploaded; its URL
    // alphabet without padding lets it stand in a link unchanged.
    QVERIFY(qr.ends_with("." + element["signature"].get<std::string>()));
    EGAL(appeler("POST", u"verifier.php"_s, {{"id", id}, {"pin", "4821"}}).statut, 200);

    // A revoked PC uploads nothing more.
    EGAL(appeler("POST", u"appareils.php"_s, {{"action", "revoquer"}, {"id", poste.id}}, session)
             .statut,
         200);
    // The same body was answered "deja" a moment ago; now the whole request is refused with 403
    // before any item gets a result.
    r = appeler("POST", u"synchroniser.php"_s, corps, session);
    EGAL(r.statut, 403);
    EGAL(r.corps["erreur"], "appareil_revoque");
}

// Each row names one alteration that synchronisationRefusee() applies to an otherwise valid item,
// and the code the item must then receive.
void TestOrdonnancesLocales::synchronisationRefusee_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("code");
    QTest::newRow("signature d'une autre clé") << u"autre_cle"_s << u"signature_invalide"_s;
    QTest::newRow("résumé changé après signature") << u"resume_change"_s << u"signature_invalide"_s;
    QTest::newRow("signature tronquée") << u"signature_courte"_s << u"signature_invalide"_s;
    QTest::newRow("autre médecin dans le résumé") << u"autre_medecin"_s << u"medecin_different"_s;
    QTest::newRow("contenu changé") << u"contenu_change"_s << u"contenu_invalide"_s;
    QTest::newRow("autre étiquette") << u"etiquette"_s << u"resume_invalide"_s;
    QTest::newRow("élément qui n'est pas un objet") << u"texte"_s << u"champ_invalide"_s;
    QTest::newRow("clé client déjà émise en ligne")
        << u"cle_client"_s << u"cle_client_deja_utilisee"_s;
}

void TestOrdonnancesLocales::synchronisationRefusee() {
    QFETCH(QString, cas);
    QFETCH(QString, code);
    const std::string session = jeton(connexionMedecin);
    Poste poste;
    poste.id =
        appeler(
            "POST", u"appareils.php"_s,
            {{"action", "enregistrer"}, {"nom", "Cabinet"}, {"cle_publique", poste.clePublique()}},
            session)
            .corps["appareil"]["id"];
    const std::string id = "Refusee0123456789abcde";
    json element = poste.element(id);
    if (cas == u"autre_cle"_s) {
        // The signature is well formed and matches the summary, but comes from a key other than
        // the one registered for this PC.
        Poste autre;
        element["signature"] = autre.signer(element["resume"]);
    } else if (cas == u"resume_change"_s) {
        std::string resume = element["resume"];
        // Eight characters replaced by eight others, with the old signature kept, so the signed
        // text alone has changed.
        resume.replace(resume.find("m=Mballa"), 8, "m=Mbella");
        element["resume"] = resume;
    } else if (cas == u"signature_courte"_s) {
        // Drops the first four characters, leaving 82 of the 86.
        element["signature"] = element["signature"].get<std::string>().substr(4);
    } else if (cas == u"autre_medecin"_s) {
        // Built and signed anew with the right key: the signature holds, and the family name,
        // which is not that of the session's doctor, is what gets refused.
        element = poste.element(id, "Tchoua");
    } else if (cas == u"contenu_change"_s) {
        // Summary and signature stay intact and still agree; it is the hash in h= that no longer
        // matches the content.
        std::string contenu = element["contenu"];
        contenu.replace(contenu.find("Awa"), 3, "Ada");
        element["contenu"] = contenu;
    } else if (cas == u"etiquette"_s) {
        std::string resume = element["resume"];
        // Signed again after the change. Without that the item would fail as signature_invalide
        // and the label would not be what is tested.
        resume.replace(0, 3, "SV2");
        element["resume"] = resume;
        element["signature"] = poste.signer(resume);
    } else if (cas == u"texte"_s) {
        element = "resume";
    } else if (cas == u"cle_client"_s) {
        // Uses up online the client key that element() gives by default. Offline, a key already
        // taken by another prescription is an error, not the silent retry that creer.php allows.
        QVERIFY(creer(session, brouillon("cle-hors-ligne", json::array({ligne("X")}))).is_object());
    }

    // The refused item is answered at its own position, named by no id; the one beside it
    // goes through.
    const json valide = poste.element("Acceptee0123456789abcd", "Mballa", "autre-cle");
    const Reponse r = appeler(
        "POST", u"synchroniser.php"_s,
        {{"appareil_id", poste.id}, {"ordonnances", json::array({element, valide})}}, session);
    // The request succeeds even though an item fails; the refusal shows in that item's result.
    EGAL(r.statut, 200);
    const json& refuse = r.corps["resultats"][0];
    QCOMPARE(QString::fromStdString(refuse["statut"]), u"erreur"_s);
    QCOMPARE(QString::fromStdString(refuse["code"]), code);
    QVERIFY(!refuse.contains("id"));
    EGAL(r.corps["resultats"][1]["statut"], "ok");
    // The refused item left nothing behind under its id.
    EGAL(appeler("GET", u"detail.php?id="_s + QString::fromStdString(id), nullptr, session)
             .corps["erreur"],
         "introuvable");
}

void TestOrdonnancesLocales::reponseRetenueSurUneSeuleRoute() {
    // What screen tests use to hold one answer back while the others come.
    const std::string session = jeton(connexionMedecin);
    QVERIFY(m_service.simuler(u"ordonnances/creer.php"_s, u"bloque"_s));
    QNetworkRequest requete(m_service.url(u"ordonnances/creer.php"_s));
    requete.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    requete.setRawHeader("X-Ord-Jeton", QByteArray::fromStdString(session));
    // Posted directly because appeler() would wait for the answer, which is being held back.
    QNetworkReply* retenue = m_reseau.post(
        requete, QByteArray::fromStdString(brouillon("r", json::array({ligne("X")})).dump()));

    EGAL(appeler("GET", u"liste.php?page=1"_s, nullptr, session).statut, 200);
    // Means something because appeler() just ran an event loop in which this reply could have
    // finished.
    QVERIFY(!retenue->isFinished());
    QVERIFY(m_service.simuler(u"ordonnances/creer.php"_s, u"normal"_s));
    // Keeps processing events until the reply ends or the macro's time runs out; a plain QVERIFY
    // would look before the released answer could arrive.
    QTRY_VERIFY(retenue->isFinished());
    EGAL(retenue->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    delete retenue;
}

// Gives the test a QCoreApplication, enough for networking and event loops, so no display is
// needed. The .moc below is included because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestOrdonnancesLocales)
#include "test_ordonnances_locales.moc"
