// The account routes of the prescription service: sign-in and registration of both sides,
// forgotten password, sign-out, profiles and their actions, the doctors' pictures and both
// sides' supporting documents, the registered PCs and the service's settings.

#include "ordonnances_locales.h"
#include "ordonnances_locales_outils.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <regex>

using namespace ord_locales;
using json = nlohmann::ordered_json;

namespace {

// The size limits are inclusive: a picture of exactly 1,048,576 bytes passes and one byte more
// gets 413.
constexpr std::size_t tailleImageMax = 1024 * 1024;
constexpr std::size_t tailleDocumentMax = 5 * 1024 * 1024;
// Tested before a document is added: the tenth is accepted, the eleventh gets 409.
constexpr std::size_t documentsMax = 10;
// Counted in characters, not bytes; it also bounds passwords and PC names.
constexpr std::size_t longueurChampMax = 200;
constexpr std::size_t longueurMotDePasseMin = 8;
// After five failures inside the window the sixth try is refused, even with the right password.
constexpr std::size_t tentativesMax = 5;
constexpr auto fenetreTentatives = std::chrono::minutes(15);

// The key that holds the account record in answers. The tables of m_comptes use the plural names
// instead.
const char* cleCompte(bool pharmacie) {
    return pharmacie ? "pharmacie" : "medecin";
}

// Characters, not bytes: a continuation byte of UTF-8 starts none.
std::size_t nombreCaracteres(const std::string& texte) {
    // The cast avoids a sign-extended char. In "é" (C3 A9) the first byte gives C0 under the mask
    // and counts, the second gives 80 and does not, so the result is 1.
    return static_cast<std::size_t>(std::count_if(texte.begin(), texte.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Compiling a std::regex is slow, so each pattern is compiled once per thread and kept by its
// text. Being thread_local, the map needs no lock. The whole text must match, not a part of it.
bool correspond(const std::string& texte, const char* motif) {
    static thread_local std::map<std::string, std::regex> motifs;
    auto trouve = motifs.find(motif);
    if (trouve == motifs.end())
        trouve = motifs.emplace(motif, std::regex(motif, std::regex::ECMAScript)).first;
    return std::regex_match(texte, trouve->second);
}

constexpr const char* motifEmail = R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)";
constexpr const char* motifNumeroOrdre = R"(^[A-Za-z0-9 /.\-]{2,40}$)";
constexpr const char* motifTelephone = R"(^[0-9 +()\-.]{6,40}$)";

// Uses gmtime_r because plain gmtime shares one static buffer between threads. The buffer holds 31
// characters and the terminator; the longest format passed here, "%Y-%m-%dT%H:%M:%SZ", needs 20.
// The time comes from the system clock, without m_decalage.
std::string maintenantUtc(const char* format) {
    const std::time_t maintenant = std::time(nullptr);
    std::tm temps{};
    gmtime_r(&maintenant, &temps);
    char texte[32];
    std::strftime(texte, sizeof texte, format, &temps);
    return texte;
}

// Fast settings: the stand-in hashes at every reset, and the tests reset often.
std::string hacher(const std::string& motDePasse) {
    char hache[crypto_pwhash_STRBYTES];
    // The resulting text carries its own random salt and cost settings, so nothing else has to be
    // stored. Hashing the same password twice gives two different texts: compare through
    // motDePasseCorrect(), not with ==. The call fails mainly when memory runs short.
    if (crypto_pwhash_str(hache, motDePasse.data(), motDePasse.size(), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("hachage du mot de passe impossible");
    return hache;
}

// An account without a stored hash accepts no password at all, the empty one included.
bool motDePasseCorrect(const json& element, const std::string& motDePasse) {
    const std::string hache = texte(element, "mot_de_passe_hache");
    return !hache.empty() &&
           crypto_pwhash_str_verify(hache.c_str(), motDePasse.data(), motDePasse.size()) == 0;
}

// How one field of a form is checked.
struct RegleChamp {
    // Both the key read from the request and the field name reported with an error.
    const char* cle;
    bool obligatoire;
    // Null when the text may take any form within the length limit.
    const char* motif = nullptr;
    // Must be given whenever "motif" is: lireChamp() builds a std::string from it, which a null
    // pointer does not allow.
    const char* erreurMotif = nullptr;
};

// The order of the rules decides which error a client sees, since inscrire() stops at the first: a
// body with no fields is answered with "champ_obligatoire" on "nom". The lists are built once and
// returned by reference.
const std::vector<RegleChamp>& reglesInscription(bool pharmacie) {
    static const std::vector<RegleChamp> medecin{
        {"nom", true},
        {"prenom", false},
        {"specialite", false},
        {"numero_ordre", true, motifNumeroOrdre, "numero_ordre_invalide"},
        {"structure_nom", false},
        {"ville", true},
        {"adresse", false},
        {"telephone", true, motifTelephone, "telephone_invalide"},
        {"email", true, motifEmail, "email_invalide"}};
    static const std::vector<RegleChamp> officine{
        {"nom", true},
        {"responsable", true},
        {"numero_ordre", true, motifNumeroOrdre, "numero_ordre_invalide"},
        {"ville", true},
        {"adresse", false},
        {"telephone", true, motifTelephone, "telephone_invalide"},
        {"nom_liste", false},
        {"email", true, motifEmail, "email_invalide"}};
    return pharmacie ? officine : medecin;
}

// Also the list of what a client may edit, "format_papier" aside: modifierProfil() refuses a key
// without a rule. The e-mail has none, so the sign-in address cannot be changed this way.
const std::vector<RegleChamp>& reglesProfil(bool pharmacie) {
    static const std::vector<RegleChamp> medecin{
        {"nom", true},
        {"prenom", false},
        {"numero_ordre", true, motifNumeroOrdre, "numero_ordre_invalide"},
        {"specialite", false},
        {"structure_nom", false},
        {"ville", true},
        {"adresse", false},
        {"telephone", true, motifTelephone, "telephone_invalide"}};
    static const std::vector<RegleChamp> officine{
        {"nom", true},         {"numero_ordre", true, motifNumeroOrdre, "numero_ordre_invalide"},
        {"responsable", true}, {"ville", true},
        {"adresse", false},    {"telephone", true, motifTelephone, "telephone_invalide"}};
    return pharmacie ? officine : medecin;
}

// Name, first names and council number: fixed once the account is verified.
bool cleIdentite(bool pharmacie, const std::string& cle) {
    // A pharmacy's "responsable" is not part of its identity and stays editable after
    // verification.
    if (pharmacie)
        return cle == "nom" || cle == "numero_ordre";
    return cle == "nom" || cle == "prenom" || cle == "numero_ordre";
}

// The field's trimmed text, or the error answer's code for it.
struct ChampLu {
    // Both members empty means that an optional field was left out or blank, which is not an
    // error.
    std::string valeur;
    std::string erreur;
};

// Trims before judging, so " Douala " is read as "Douala" and a field of spaces counts as missing.
// Null is treated like an absent key, while a number or a list is "champ_invalide" even for an
// optional field.
ChampLu lireChamp(const json& demande, const RegleChamp& regle) {
    const auto valeur = demande.find(regle.cle);
    if (valeur == demande.end() || valeur->is_null())
        return {{}, regle.obligatoire ? "champ_obligatoire" : ""};
    if (!valeur->is_string())
        return {{}, "champ_invalide"};
    std::string lu = rogner(valeur->get<std::string>());
    if (lu.empty())
        return {{}, regle.obligatoire ? "champ_obligatoire" : ""};
    // Comes before the pattern, so a text of 201 characters is reported as too long rather than
    // badly formed, and the regular expression sees only short input.
    if (nombreCaracteres(lu) > longueurChampMax)
        return {{}, "champ_trop_long"};
    if (regle.motif != nullptr && !correspond(lu, regle.motif))
        return {{}, regle.erreurMotif};
    return {std::move(lu), {}};
}

// The new password's code of refusal, or "" when it will do.
std::string refusMotDePasse(const json& valeur) {
    // Callers pass a null value for a missing key, hence "champ_obligatoire" for null and
    // "champ_invalide" for any other type that is not text.
    if (!valeur.is_string())
        return valeur.is_null() ? "champ_obligatoire" : "champ_invalide";
    const std::string motDePasse = valeur.get<std::string>();
    // Trimmed for this test alone: spaces are part of the password, so two spaces and six letters
    // make the eight characters required.
    if (rogner(motDePasse).empty())
        return "champ_obligatoire";
    // Four "é" take eight bytes but are four characters, and so are refused.
    if (nombreCaracteres(motDePasse) < longueurMotDePasseMin)
        return "mot_de_passe_trop_court";
    if (nombreCaracteres(motDePasse) > longueurChampMax)
        return "champ_trop_long";
    return {};
}

// traiterFichiers() appends these names to "a_" to form a key of the record, so a new type here
// needs its flag in new accounts too. The test also keeps arbitrary text from becoming a key.
bool typeImage(const std::string& type) {
    return type == "signature" || type == "cachet" || type == "logo";
}

// "autorisation" exists for pharmacies alone; from a doctor it is refused like an unknown type.
bool typeDocument(bool pharmacie, const std::string& type) {
    return type == "carte_professionnelle" || type == "piece_identite" || type == "autre" ||
           (pharmacie && type == "autorisation");
}

} // namespace

// The codes under "pays" are the ones inscrire() compares with the request, and
// "inscriptions_ouvertes" is its switch. The "ok" of the answer is not stored here; config() adds
// it.
json OrdonnancesLocales::configParDefaut() {
    json pays = json::array();
    pays.push_back({{"code", "CM"},
                    {"nom", "Cameroun"},
                    {"ordre_medecins", "Ordre National des Médecins du Cameroun (ONMC)"},
                    {"validite_jours", 90}});
    pays.push_back({{"code", "CI"},
                    {"nom", "Côte d'Ivoire"},
                    {"ordre_medecins", "Ordre National des Médecins de Côte d'Ivoire (ONMCI)"},
                    {"validite_jours", 60}});
    return json{{"actif", true},
                {"pharmacies_actif", true},
                {"inscriptions_ouvertes", true},
                {"url_verification", "https://www.sorvane.example/o/"},
                {"pays", std::move(pays)}};
}

// Runs under the lock that reinitialiser() holds, on freshly loaded accounts. The plain password
// is erased once hashed, so a second pass over the same tables would no longer find it.
void OrdonnancesLocales::reinitialiserComptes() {
    for (const char* table : {"medecins", "pharmacies"}) {
        for (json& element : m_comptes[table]) {
            element["mot_de_passe_hache"] = hacher(texte(element, "mot_de_passe"));
            element.erase("mot_de_passe");
            // compteParEmail() lower-cases only what it searches for, so the stored address has to
            // be in lower case already.
            element["email"] = minuscules(texte(element, "email"));
        }
    }
    m_config = configParDefaut();
    m_tentatives.clear();
    m_prochainDocument = 1;
    // Moves the counter past the highest id on either side, since both draw from it: with
    // documents 3 and 7 the next one is 8.
    for (const char* table : {"medecins", "pharmacies"}) {
        for (const json& element : m_comptes[table]) {
            // Each account needs a "documents" key, even for an empty list: on a const object,
            // operator[] has undefined behaviour when the key is missing.
            for (const json& document : element["compte"]["documents"])
                m_prochainDocument =
                    std::max(m_prochainDocument, document.value("id", std::int64_t{0}) + 1);
        }
    }
}

// Some files have one handler for GET and another for POST. Forced answers and simulated failures
// go by file name alone, so one set on "profil.php" reaches both.
void OrdonnancesLocales::installerComptes(httplib::Server& serveur) {
    route(serveur, "POST", "connexion.php", &OrdonnancesLocales::connexion);
    route(serveur, "POST", "pharmacie_connexion.php", &OrdonnancesLocales::connexionPharmacie);
    route(serveur, "POST", "inscription.php", &OrdonnancesLocales::inscription);
    route(serveur, "POST", "pharmacie_inscription.php", &OrdonnancesLocales::inscriptionPharmacie);
    route(serveur, "POST", "mdp_oublie.php", &OrdonnancesLocales::motDePasseOublie);
    route(serveur, "POST", "deconnexion.php", &OrdonnancesLocales::deconnexion);
    route(serveur, "GET", "profil.php", &OrdonnancesLocales::profil);
    route(serveur, "POST", "profil.php", &OrdonnancesLocales::actionProfil);
    route(serveur, "GET", "pharmacie_profil.php", &OrdonnancesLocales::profilPharmacie);
    route(serveur, "POST", "pharmacie_profil.php", &OrdonnancesLocales::actionProfilPharmacie);
    route(serveur, "GET", "fichiers.php", &OrdonnancesLocales::image);
    route(serveur, "POST", "fichiers.php", &OrdonnancesLocales::envoiFichier);
    route(serveur, "POST", "pharmacie_fichiers.php", &OrdonnancesLocales::fichiersPharmacie);
    route(serveur, "GET", "appareils.php", &OrdonnancesLocales::listeAppareils);
    route(serveur, "POST", "appareils.php", &OrdonnancesLocales::appareils);
    route(serveur, "GET", "config.php", &OrdonnancesLocales::config);

    serveur.Get("/_controle/ordonnances/config",
                [this](const httplib::Request&, httplib::Response& reponse) {
                    std::lock_guard verrou(m_verrou);
                    reponse.set_content(m_config.dump(), typeJson);
                });
    serveur.Post("/_controle/ordonnances/config",
                 [this](const httplib::Request& requete, httplib::Response& reponse) {
                     // With exceptions turned off, a body that is not JSON gives a discarded
                     // value. That is not an object, so it ends in the 400 below.
                     const json demande = json::parse(requete.body, nullptr, false);
                     if (!demande.is_object()) {
                         reponse.status = 400;
                         reponse.set_content("Corps attendu : un objet de réglages\n",
                                             "text/plain; charset=utf-8");
                         return;
                     }
                     std::lock_guard verrou(m_verrou);
                     // Merges one level deep: a new "pays" replaces the whole list. {"pays": null}
                     // removes it, after which inscrire() accepts any country code.
                     for (const auto& [cle, valeur] : demande.items()) {
                         if (valeur.is_null())
                             m_config.erase(cle);
                         else
                             m_config[cle] = valeur;
                     }
                     reponse.set_content(m_config.dump(), typeJson);
                 });
    serveur.Post("/_controle/ordonnances/compte",
                 [this](const httplib::Request& requete, httplib::Response& reponse) {
                     modifierCompteControle(requete.body, reponse);
                 });
}

// ---- Lookups, under the lock ----

json* OrdonnancesLocales::pharmacieConnectee(const httplib::Request& requete) {
    // The counterpart of medecinConnecte(): a doctor's token is refused here like an unknown one.
    const auto session = m_sessions.find(requete.get_header_value("X-Ord-Jeton"));
    if (session == m_sessions.end() || !session->second.pharmacie)
        return nullptr;
    return compte(true, session->second.compte);
}

// Each side is searched on its own, so one address may hold both a doctor's and a pharmacy's
// account. The pointer obeys the same rules as that of compte().
json* OrdonnancesLocales::compteParEmail(bool pharmacie, const std::string& email) {
    const std::string cherche = minuscules(rogner(email));
    for (json& element : m_comptes[pharmacie ? "pharmacies" : "medecins"]) {
        if (element["email"] == cherche)
            return &element;
    }
    return nullptr;
}

// Failures are appended in time order, so the oldest is in front and the loop can stop at the
// first recent one. With failures at minutes 0, 1, 2, 3 and 4, tries are refused until minute 15;
// the first then drops out, four remain and one more try is open. The steady clock keeps changes
// of the system time out of this.
bool OrdonnancesLocales::tropDeTentatives(const std::string& cle) {
    const auto maintenant = std::chrono::steady_clock::now();
    auto& essais = m_tentatives[cle];
    while (!essais.empty() && maintenant - essais.front() >= fenetreTentatives)
        essais.pop_front();
    return essais.size() >= tentativesMax;
}

// Callers test tropDeTentatives() first and return before reaching this, so refused tries are not
// recorded and do not lengthen the wait.
void OrdonnancesLocales::noterEchec(const std::string& cle) {
    m_tentatives[cle].push_back(std::chrono::steady_clock::now());
}

std::string OrdonnancesLocales::cleTentatives(bool pharmacie, const std::string& email) {
    return std::string(pharmacie ? "pharmacie:" : "medecin:") + minuscules(rogner(email));
}

// ---- Sign-in, registration, password, sign-out ----

json OrdonnancesLocales::connecter(const std::string& corps, bool pharmacie,
                                   httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    const std::string email = rogner(texte(demande, "email"));
    if (email.empty())
        return echec(reponse, 422, "champ_obligatoire", "email");
    const std::string motDePasse = texte(demande, "mot_de_passe");
    if (motDePasse.empty())
        return echec(reponse, 422, "champ_obligatoire", "mot_de_passe");
    std::lock_guard verrou(m_verrou);
    const std::string cle = cleTentatives(pharmacie, email);
    // Comes before the password check, so during the wait no hash is computed and a correct
    // password is refused as well.
    if (tropDeTentatives(cle))
        return echec(reponse, 429, "trop_de_tentatives");
    const json* element = compteParEmail(pharmacie, email);
    // An unknown address and a wrong password get the same code and both count as a failure, so
    // the answer does not tell which of the two it was.
    if (element == nullptr || !motDePasseCorrect(*element, motDePasse)) {
        noterEchec(cle);
        return echec(reponse, 401, "identifiants_incorrects");
    }
    // A successful sign-in clears the earlier failures: four wrong tries and a right one leave
    // five tries again.
    m_tentatives.erase(cle);
    const std::string jeton = nouveauJeton();
    // The session keeps the id, not a pointer, because accounts move in memory when others are
    // added or erased.
    m_sessions[jeton] = Session{pharmacie, (*element)["compte"]["id"].get<std::int64_t>()};
    // Only the "compte" part is sent; the password hash sits beside it in the element and so stays
    // out of the answer.
    return json{{"ok", true}, {"jeton", jeton}, {cleCompte(pharmacie), (*element)["compte"]}};
}

json OrdonnancesLocales::connexion(const httplib::Request&, const std::string& corps,
                                   httplib::Response& reponse) {
    return connecter(corps, false, reponse);
}

json OrdonnancesLocales::connexionPharmacie(const httplib::Request&, const std::string& corps,
                                            httplib::Response& reponse) {
    return connecter(corps, true, reponse);
}

// Stops at the first failed check, and nothing is stored before the last one has passed, so a
// refused registration leaves no account or session behind. The lock covers the search for the
// address and the insertion, or two simultaneous requests could both register it.
json OrdonnancesLocales::inscrire(const std::string& corps, bool pharmacie,
                                  httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    // Registration is closed by an explicit false alone; if the setting has been removed, it is
    // open.
    if (m_config.contains("inscriptions_ouvertes") && m_config["inscriptions_ouvertes"] == false)
        return echec(reponse, 403, "inscriptions_fermees");

    json lus = json::object();
    for (const RegleChamp& regle : reglesInscription(pharmacie)) {
        ChampLu lu = lireChamp(demande, regle);
        if (!lu.erreur.empty())
            return echec(reponse, 422, lu.erreur, regle.cle);
        // Optional fields left out are stored as "", so the lookups further down find every key of
        // the rules.
        lus[regle.cle] = std::move(lu.valeur);
    }
    const std::string pays = texte(demande, "pays");
    if (pays.empty())
        return echec(reponse, 422, "champ_obligatoire", "pays");
    // Without a list of countries in the settings, the clients offer their own: any code.
    bool paysConnu =
        !m_config.contains("pays") || !m_config["pays"].is_array() || m_config["pays"].empty();
    // Codes are compared exactly: with the default settings "CM" and "CI" pass, "cm" does not.
    if (!paysConnu) {
        for (const json& element : m_config["pays"])
            paysConnu = paysConnu || (element.is_object() && element.value("code", "") == pays);
    }
    if (!paysConnu)
        return echec(reponse, 422, "champ_invalide", "pays");
    const json motDePasse = demande.value("mot_de_passe", json());
    if (const std::string refus = refusMotDePasse(motDePasse); !refus.empty())
        return echec(reponse, 422, refus, "mot_de_passe");
    // Only the JSON value true counts as consent; 1, "true" and a missing key are refused.
    if (demande.value("accepte_conditions", json()) != true)
        return echec(reponse, 422, "conditions_non_acceptees", "accepte_conditions");

    // Lower-cased before the search and stored that way, which keeps the rule compteParEmail()
    // relies on.
    const std::string email = minuscules(lus["email"].get<std::string>());
    if (compteParEmail(pharmacie, email) != nullptr)
        return echec(reponse, 409, "email_deja_utilise", "email");

    json& table = m_comptes[pharmacie ? "pharmacies" : "medecins"];
    // The starting value is a floor: doctors with ids 3 and 11 are followed by 12, and once 12
    // exists the next is 13.
    std::int64_t id = pharmacie ? 40 : 12;
    for (const json& element : table)
        id = std::max(id, element["compte"]["id"].get<std::int64_t>() + 1);

    // The JSON type keeps insertion order, so the order of these assignments is the order of the
    // keys in the answers.
    json fiche = json::object();
    fiche["id"] = id;
    fiche["email"] = email;
    fiche["email_verifie"] = false;
    if (pharmacie) {
        for (const char* cle :
             {"nom", "responsable", "numero_ordre", "telephone", "ville", "adresse"})
            fiche[cle] = lus[cle];
        fiche["pays"] = pays;
    } else {
        for (const char* cle : {"nom", "prenom", "specialite", "numero_ordre", "telephone"})
            fiche[cle] = lus[cle];
        fiche["pays"] = pays;
        fiche["ville"] = lus["ville"];
        fiche["adresse"] = lus["adresse"];
        fiche["structure_nom"] = lus["structure_nom"];
    }
    // A new account starts unverified: its identity can still be edited and its documents changed,
    // but it cannot register a PC. modifierCompteControle() can move it on.
    fiche["statut"] = "en_attente";
    fiche["motif_statut"] = "";
    if (!pharmacie) {
        fiche["format_papier"] = "A5";
        fiche["a_signature"] = false;
        fiche["a_cachet"] = false;
        fiche["a_logo"] = false;
    }
    fiche["documents"] = json::array();
    fiche["identite_modifiable"] = true;
    fiche[pharmacie ? "peut_delivrer" : "peut_emettre"] = false;

    // What clients must not receive in the record, such as the hash, goes beside "compte" rather
    // than into it. Hashing is the costly step and waits until every check has passed.
    json element{{"email", email},
                 {"mot_de_passe_hache", hacher(motDePasse.get<std::string>())},
                 {"compte", fiche}};
    if (pharmacie)
        element["nom_liste"] = lus["nom_liste"];
    else
        element["images"] = json::array();
    // May move every account of this table, so pointers obtained earlier are invalid from here on;
    // the lines below use the id and the local copy.
    table.push_back(std::move(element));

    // The new account is signed in at once, with no separate request to the sign-in route.
    const std::string jeton = nouveauJeton();
    m_sessions[jeton] = Session{pharmacie, id};
    return json{{"ok", true}, {"jeton", jeton}, {cleCompte(pharmacie), fiche}};
}

json OrdonnancesLocales::inscription(const httplib::Request&, const std::string& corps,
                                     httplib::Response& reponse) {
    return inscrire(corps, false, reponse);
}

json OrdonnancesLocales::inscriptionPharmacie(const httplib::Request&, const std::string& corps,
                                              httplib::Response& reponse) {
    return inscrire(corps, true, reponse);
}

// The same answer whether an account has that address or not: nobody learns which
// addresses hold an account. Requests are limited per address like sign-ins, on a count of
// their own, so that they never lock the account's sign-in.
json OrdonnancesLocales::motDePasseOublie(const httplib::Request&, const std::string& corps,
                                          httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    const std::string role = texte(demande, "role");
    if (role != "medecin" && role != "pharmacie")
        return echec(reponse, 422, "champ_invalide", "role");
    const ChampLu email = lireChamp(demande, {"email", true, motifEmail, "email_invalide"});
    if (!email.erreur.empty())
        return echec(reponse, 422, email.erreur, "email");
    std::lock_guard verrou(m_verrou);
    const std::string cle = "oubli:" + cleTentatives(role == "pharmacie", email.valeur);
    if (tropDeTentatives(cle))
        return echec(reponse, 429, "trop_de_tentatives");
    // Here each accepted request counts, not a failure: the sixth within 15 minutes gets 429. A
    // successful sign-in does not clear this count.
    noterEchec(cle);
    return json{{"ok", true}};
}

json OrdonnancesLocales::deconnexion(const httplib::Request& requete, const std::string&,
                                     httplib::Response&) {
    std::lock_guard verrou(m_verrou);
    // Erasing an unknown token does nothing, so signing out twice succeeds both times. Other
    // sessions of the same account stay open.
    m_sessions.erase(requete.get_header_value("X-Ord-Jeton"));
    return json{{"ok", true}};
}

// ---- Profiles ----

json OrdonnancesLocales::profil(const httplib::Request& requete, const std::string&,
                                httplib::Response& reponse) {
    // The record is copied into the envelope while the lock is held, so servir() can write it out
    // afterwards without the lock.
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    return json{{"ok", true}, {"medecin", (*medecin)["compte"]}};
}

json OrdonnancesLocales::profilPharmacie(const httplib::Request& requete, const std::string&,
                                         httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    const json* pharmacie = pharmacieConnectee(requete);
    if (pharmacie == nullptr)
        return echec(reponse, 401, "non_connecte");
    return json{{"ok", true}, {"pharmacie", (*pharmacie)["compte"]}};
}

json OrdonnancesLocales::actionProfil(const httplib::Request& requete, const std::string& corps,
                                      httplib::Response& reponse) {
    return agirSurProfil(requete, corps, false, reponse);
}

json OrdonnancesLocales::actionProfilPharmacie(const httplib::Request& requete,
                                               const std::string& corps,
                                               httplib::Response& reponse) {
    return agirSurProfil(requete, corps, true, reponse);
}

// One POST route serves two purposes: without an "action" the body is a set of profile fields to
// change, with one it is a command.
json OrdonnancesLocales::agirSurProfil(const httplib::Request& requete, const std::string& corps,
                                       bool pharmacie, httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    json* element = pharmacie ? pharmacieConnectee(requete) : medecinConnecte(requete);
    if (element == nullptr)
        return echec(reponse, 401, "non_connecte");
    json& fiche = (*element)["compte"];
    const auto action = demande.find("action");
    if (action == demande.end() || action->is_null())
        return modifierProfil(demande, pharmacie, *element, reponse);
    // An action that is not text becomes "", matches no command and ends in the 422 below.
    const std::string nom = action->is_string() ? action->get<std::string>() : "";

    // For a pharmacy this command falls through to the refusal of unknown actions.
    if (nom == "accepter_conditions" && !pharmacie) {
        (*element)["conditions_a_accepter"] = false;
        return json{{"ok", true}, {"medecin", fiche}};
    }
    // Only acknowledged: nothing is sent and the account does not change.
    if (nom == "renvoyer_confirmation")
        return json{{"ok", true}};
    if (nom != "changer_mdp" && nom != "supprimer_compte")
        return echec(reponse, 422, "champ_invalide", "action");

    // Both need the current password, and count against the sign-in attempts.
    const std::string cle = cleTentatives(pharmacie, texte(*element, "email"));
    // Uses the sign-in key, so failures add up across both places: three at sign-in and two here
    // block both. A correct password here does not clear the count.
    if (tropDeTentatives(cle))
        return echec(reponse, 429, "trop_de_tentatives");
    const std::string actuel = texte(demande, "mot_de_passe");
    if (actuel.empty())
        return echec(reponse, 422, "champ_obligatoire", "mot_de_passe");
    if (nom == "changer_mdp") {
        const json nouveau = demande.value("nouveau_mot_de_passe", json());
        // The form of the new password is judged before the current one is verified, so a new
        // password that is too short does not use up a try.
        if (const std::string refus = refusMotDePasse(nouveau); !refus.empty())
            return echec(reponse, 422, refus, "nouveau_mot_de_passe");
        if (!motDePasseCorrect(*element, actuel)) {
            noterEchec(cle);
            return echec(reponse, 403, "identifiants_incorrects", "mot_de_passe");
        }
        (*element)["mot_de_passe_hache"] = hacher(nouveau.get<std::string>());
        return json{{"ok", true}};
    }
    if (!motDePasseCorrect(*element, actuel)) {
        noterEchec(cle);
        return echec(reponse, 403, "identifiants_incorrects", "mot_de_passe");
    }
    // Erases the element that "element" and "fiche" refer to, so neither may be used after this
    // call. The id is passed by value for the same reason.
    supprimerCompteSous(pharmacie, fiche["id"].get<std::int64_t>());
    return json{{"ok", true}};
}

// A partial update: fields that are not sent keep their value, and an optional field sent blank is
// emptied.
json OrdonnancesLocales::modifierProfil(const json& demande, bool pharmacie, json& element,
                                        httplib::Response& reponse) {
    json& fiche = element["compte"];
    const auto& regles = reglesProfil(pharmacie);
    // Every key is checked before anything changes.
    json changements = json::object();
    for (const auto& [cle, valeur] : demande.items()) {
        if (!pharmacie && cle == "format_papier") {
            // Comparing the JSON value with text also refuses other types, which are simply
            // unequal.
            if (valeur != "A4" && valeur != "A5")
                return echec(reponse, 422, "champ_invalide", cle);
            changements[cle] = valeur;
            continue;
        }
        // A key without a rule refuses the whole request, which keeps "statut", "peut_emettre" and
        // other keys set by the service out of a client's reach.
        const auto regle = std::find_if(regles.begin(), regles.end(),
                                        [&cle](const RegleChamp& r) { return cle == r.cle; });
        if (regle == regles.end())
            return echec(reponse, 422, "champ_invalide", cle);
        ChampLu lu = lireChamp(demande, *regle);
        if (!lu.erreur.empty())
            return echec(reponse, 422, lu.erreur, cle);
        // Sending the stored value again is allowed, so a client can submit its whole form for a
        // verified account as long as the identity is unchanged. A record without
        // "identite_modifiable" counts as locked.
        if (cleIdentite(pharmacie, cle) && fiche.value("identite_modifiable", false) == false &&
            texte(fiche, cle.c_str()) != lu.valeur)
            return echec(reponse, 403, "identite_verrouillee", cle);
        changements[cle] = std::move(lu.valeur);
    }
    for (const auto& [cle, valeur] : changements.items())
        fiche[cle] = valeur;
    return json{{"ok", true}, {cleCompte(pharmacie), fiche}};
}

// Needs the lock held. PCs are marked and not removed, so their keys remain available through
// clesAppareils().
void OrdonnancesLocales::supprimerCompteSous(bool pharmacie, std::int64_t id) {
    // Side and id are compared together because ids are unique within one side only: a doctor and
    // a pharmacy may share a number.
    std::erase_if(m_sessions, [&](const auto& session) {
        return session.second.pharmacie == pharmacie && session.second.compte == id;
    });
    // Pictures and PCs are keyed by doctor id; without this test, deleting a pharmacy would strip
    // the doctor of the same number.
    if (!pharmacie) {
        m_images.erase(id);
        for (Appareil& appareil : m_appareils) {
            if (appareil.medecin == id)
                appareil.revoque = true;
        }
    }
    json& table = m_comptes[pharmacie ? "pharmacies" : "medecins"];
    for (auto element = table.begin(); element != table.end(); ++element) {
        if ((*element)["compte"]["id"] == id) {
            // Erasing invalidates the iterator, so the loop has to end here.
            table.erase(element);
            break;
        }
    }
}

// ---- Files ----

json OrdonnancesLocales::image(const httplib::Request& requete, const std::string&,
                               httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const std::string type = requete.get_param_value("type");
    // "logo_structure" can be asked for but not uploaded: traiterFichiers() accepts as pictures
    // the types of typeImage() alone.
    if (!typeImage(type) && type != "logo_structure")
        return echec(reponse, 422, "champ_invalide", "type");
    // operator[] adds an empty entry for a doctor without pictures, so the search below ends in a
    // 404 instead of an exception.
    const auto& images = m_images[(*medecin)["compte"]["id"].get<std::int64_t>()];
    const auto trouvee = images.find(type);
    if (trouvee == images.end())
        return echec(reponse, 404, "introuvable");
    reponse.status = 200;
    // The content type is read from the bytes, since no type is stored with them: a PNG signature
    // gives "image/png", anything else "image/jpeg".
    reponse.set_content(trouvee->second,
                        trouvee->second.starts_with("\x89PNG") ? "image/png" : "image/jpeg");
    // Becomes a null envelope, which tells servir() that the response is complete.
    return nullptr;
}

json OrdonnancesLocales::envoiFichier(const httplib::Request& requete, const std::string& corps,
                                      httplib::Response& reponse) {
    return traiterFichiers(requete, corps, false, reponse);
}

json OrdonnancesLocales::fichiersPharmacie(const httplib::Request& requete,
                                           const std::string& corps, httplib::Response& reponse) {
    return traiterFichiers(requete, corps, true, reponse);
}

// The form of the request decides: a multipart body uploads a file, any other body is a JSON order
// to delete one. Both end by returning the updated record.
json OrdonnancesLocales::traiterFichiers(const httplib::Request& requete, const std::string& corps,
                                         bool pharmacie, httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    json* element = pharmacie ? pharmacieConnectee(requete) : medecinConnecte(requete);
    if (element == nullptr)
        return echec(reponse, 401, "non_connecte");
    json& fiche = (*element)["compte"];
    // Verification freezes the supporting documents alone; a doctor's pictures can still be
    // replaced or deleted.
    const bool verrouille = fiche.value("statut", "") == "verifie";
    // Captures by reference, so the record is copied when the lambda is called and includes the
    // changes made before.
    const auto repondre = [&] { return json{{"ok", true}, {cleCompte(pharmacie), fiche}}; };

    if (!requete.is_multipart_form_data()) {
        const json demande = corpsJson(corps);
        const std::string action = texte(demande, "action");
        if (action == "supprimer" && !pharmacie) {
            const std::string type = texte(demande, "type");
            if (!typeImage(type))
                return echec(reponse, 422, "champ_invalide", "type");
            // Bytes and flag change together, so that "a_signature" and the like agree with what
            // image() can serve. Deleting a picture that does not exist succeeds as well.
            m_images[fiche["id"].get<std::int64_t>()].erase(type);
            fiche["a_" + type] = false;
            return repondre();
        }
        if (action != "supprimer_document")
            return echec(reponse, 422, "champ_invalide", "action");
        const auto id = demande.find("id");
        if (id == demande.end() || !id->is_number_integer())
            return echec(reponse, 422, "champ_invalide", "id");
        json& documents = fiche["documents"];
        const auto document = std::find_if(documents.begin(), documents.end(), [&](const json& d) {
            return d.value("id", std::int64_t{0}) == id->get<std::int64_t>();
        });
        // Tested before the lock on documents: on a verified account an unknown id gets 404 and an
        // existing one 403.
        if (document == documents.end())
            return echec(reponse, 404, "introuvable", "id");
        if (verrouille)
            return echec(reponse, 403, "documents_verrouilles");
        documents.erase(document);
        return repondre();
    }

    // httplib keeps plain form fields of a multipart body among the files too, hence has_file()
    // for "type".
    if (!requete.has_file("type"))
        return echec(reponse, 422, "champ_obligatoire", "type");
    if (!requete.has_file("fichier"))
        return echec(reponse, 422, "champ_obligatoire", "fichier");
    const std::string type = requete.get_file_value("type").content;
    // httplib returns the part by value; binding its content to a const reference keeps that
    // temporary alive until the function ends, without a second copy of the bytes.
    const std::string& octets = requete.get_file_value("fichier").content;
    // False for a pharmacy whatever the type, so "cachet" or "logo" from that side goes on to the
    // document test and is refused there.
    const bool image = !pharmacie && typeImage(type);
    if (!image && !typeDocument(pharmacie, type))
        return echec(reponse, 422, "champ_invalide", "type");
    if (!image && verrouille)
        return echec(reponse, 403, "documents_verrouilles");
    if (octets.size() > (image ? tailleImageMax : tailleDocumentMax))
        return echec(reponse, 413, "fichier_trop_grand", "fichier");
    // Judged from the bytes, not from the file name or the declared content type, and applied to
    // supporting documents as well as pictures.
    if (!estImage(octets))
        return echec(reponse, 415, "format_non_accepte", "fichier");
    if (image) {
        // Replaces an earlier picture of the same type.
        m_images[fiche["id"].get<std::int64_t>()][type] = octets;
        fiche["a_" + type] = true;
        return repondre();
    }
    if (fiche["documents"].size() >= documentsMax)
        return echec(reponse, 409, "trop_de_documents");
    // Only the entry is kept, not the uploaded bytes. The counter is shared by both sides and
    // moves on at each upload, so a deleted document's id is not given out again before a reset.
    fiche["documents"].push_back(json{{"id", m_prochainDocument++},
                                      {"type", type},
                                      {"cree_le", maintenantUtc("%Y-%m-%d %H:%M:%S")}});
    return repondre();
}

// ---- Registered PCs ----

json OrdonnancesLocales::appareilsDe(std::int64_t medecin) const {
    // Needs the lock held. Revoked PCs stay in the list with the status "revoque", and
    // "dernier_contact" is left out while it is empty.
    json liste = json::array();
    for (const Appareil& appareil : m_appareils) {
        if (appareil.medecin != medecin)
            continue;
        json element{{"id", appareil.id},
                     {"nom", appareil.nom},
                     {"statut", appareil.revoque ? "revoque" : "actif"}};
        if (!appareil.dernierContact.empty())
            element["dernier_contact"] = appareil.dernierContact;
        liste.push_back(std::move(element));
    }
    return liste;
}

json OrdonnancesLocales::listeAppareils(const httplib::Request& requete, const std::string&,
                                        httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    return json{{"ok", true},
                {"appareils", appareilsDe((*medecin)["compte"]["id"].get<std::int64_t>())}};
}

json OrdonnancesLocales::appareils(const httplib::Request& requete, const std::string& corps,
                                   httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const json& fiche = (*medecin)["compte"];
    const std::int64_t medecinId = fiche["id"].get<std::int64_t>();
    const std::string action = texte(demande, "action");

    if (action == "revoquer") {
        const auto id = demande.find("id");
        if (id == demande.end() || !id->is_number_integer())
            return echec(reponse, 422, "champ_invalide", "id");
        // The owner is part of the search, so another doctor's PC gives the same 404 as an id that
        // does not exist.
        const auto appareil =
            std::find_if(m_appareils.begin(), m_appareils.end(), [&](const Appareil& a) {
                return a.id == id->get<std::int64_t>() && a.medecin == medecinId;
            });
        if (appareil == m_appareils.end())
            return echec(reponse, 404, "introuvable", "id");
        // The entry is marked and kept, which frees a place under the limit; revoking it again
        // changes nothing.
        appareil->revoque = true;
        return json{{"ok", true}, {"appareils", appareilsDe(medecinId)}};
    }
    if (action != "enregistrer")
        return echec(reponse, 422, "champ_invalide", "action");
    // Placed after the revocation branch: an account that is not verified can still revoke its PCs
    // but cannot add one.
    if (fiche.value("statut", "") != "verifie")
        return echec(reponse, 403, "non_autorise");
    const std::string nom = rogner(texte(demande, "nom"));
    if (nom.empty())
        return echec(reponse, 422, "champ_obligatoire", "nom");
    if (nombreCaracteres(nom) > longueurChampMax)
        return echec(reponse, 422, "champ_trop_long", "nom");
    const std::string cle = texte(demande, "cle_publique");
    // The key must decode to exactly the length of a libsodium signing public key, 32 bytes. The
    // decoded bytes serve for this check alone; the PC keeps the base64 text as received.
    const auto octets = base64(cle);
    if (!octets || octets->size() != crypto_sign_PUBLICKEYBYTES)
        return echec(reponse, 422, "champ_invalide", "cle_publique");

    // Revoked PCs do not count: with a limit of 3, three active and two revoked ones refuse a
    // fourth, and revoking one of the three lets it in.
    const auto actifs =
        std::count_if(m_appareils.begin(), m_appareils.end(),
                      [&](const Appareil& a) { return a.medecin == medecinId && !a.revoque; });
    if (actifs >= m_limiteAppareils)
        return echec(reponse, 403, "trop_d_appareils");
    // The members not listed take their defaults, so the PC starts as not revoked. The counter
    // only rises between resets, so an id is not reused.
    Appareil nouveau{m_prochainAppareil++, nom, cle, medecinId};
    nouveau.dernierContact = maintenantUtc("%Y-%m-%dT%H:%M:%SZ");
    m_appareils.push_back(nouveau);
    return json{{"ok", true}, {"appareil", {{"id", nouveau.id}, {"nom", nouveau.nom}}}};
}

// ---- Settings ----

json OrdonnancesLocales::config(const httplib::Request&, const std::string&, httplib::Response&) {
    std::lock_guard verrou(m_verrou);
    json reponse{{"ok", true}};
    // Merged after "ok", so a setting of that name, added through the control route, would replace
    // it.
    reponse.update(m_config);
    return reponse;
}

// {"email", "pharmacie": bool, "compte": {keys of the record to set},
//  "conditions_a_accepter": bool}. A new "statut" also sets the identity lock and the right
// to issue or dispense, unless the same request sets them.
void OrdonnancesLocales::modifierCompteControle(const std::string& corps,
                                                httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    const bool pharmacie = demande.value("pharmacie", false);
    std::lock_guard verrou(m_verrou);
    json* element = compteParEmail(pharmacie, texte(demande, "email"));
    if (element == nullptr) {
        reponse.status = 404;
        reponse.set_content("Compte inconnu\n", "text/plain; charset=utf-8");
        return;
    }
    json& fiche = (*element)["compte"];
    if (demande.contains("compte") && demande["compte"].is_object()) {
        const json& changements = demande["compte"];
        if (changements.contains("statut")) {
            // Any status other than "verifie" unlocks the identity and withdraws the right to
            // issue or dispense.
            const bool verifie = changements["statut"] == "verifie";
            fiche["identite_modifiable"] = !verifie;
            fiche[pharmacie ? "peut_delivrer" : "peut_emettre"] = verifie;
        }
        // Comes after the derived values so that those in the request win: {"statut": "verifie",
        // "peut_emettre": false} leaves a verified doctor who may not issue. Keys are taken as
        // given, without the checks of modifierProfil().
        fiche.update(changements);
    }
    // Stored beside the record, so it does not show in the answer below. Any value other than true
    // is stored as false.
    if (demande.contains("conditions_a_accepter"))
        (*element)["conditions_a_accepter"] = demande["conditions_a_accepter"] == true;
    reponse.set_content(fiche.dump(), typeJson);
}
