// The prescriptions of the stand-in prescription service: issue, lookup, verification with
// the PIN, cancellation, the doctor's history and templates, dispensing rounds, the
// pharmacy's history and the upload of prescriptions issued offline.

#include "generateur_prescriptions.h"
#include "ordonnances_locales.h"
#include "ordonnances_locales_outils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ranges>

using namespace ord_locales;
using json = nlohmann::ordered_json;

namespace {

// Instants in this code are whole seconds since the Unix epoch, so day counts are multiplied by
// this before they are added to one.
constexpr std::int64_t jour = 86'400;
constexpr int lignesMax = 30;
constexpr int renouvellementsMax = 12;
constexpr int modelesMax = 100;
// Wrong PINs in a row that one prescription accepts before controlerPin blocks it for
// dureeBlocagePin seconds, which is one hour.
constexpr int essaisPinMax = 5;
constexpr std::int64_t dureeBlocagePin = 3600;
constexpr std::size_t parPage = 20;
constexpr std::size_t envoisMax = 50;
// Counted in bytes of UTF-8, not in characters: an accented Latin letter uses two of the 500.
constexpr std::size_t longueurTexteLigne = 500;
// The text keys that lireLigne copies, in the order the stored line shows them, since ordered_json
// keeps insertion order. With the two booleans added at the end of lireLigne they make up the 11
// keys of a line.
constexpr std::array<const char*, 9> clesTexteLigne{"libelle",         "dci",   "forme",
                                                    "conditionnement", "amm",   "code_atc",
                                                    "posologie",       "duree", "quantite"};

// The shape of the ids drawn by nouvelle: 22 characters among the same 62 letters and digits. An
// id that fails here cannot be one of those, so verifier skips the search and synchroniserUne
// refuses the upload.
bool estCode(const std::string& texte) {
    return texte.size() == 22 && std::all_of(texte.begin(), texte.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool estPin(const std::string& texte) {
    return texte.size() == 4 &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts a text only when the whole of it is a number of at least 1. "12" gives 12, while "",
// "0", "-3", "12a" and a number too large for long all give nullopt.
std::optional<long> entierPositif(const std::string& texte) {
    long valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be compared as well; without that "12a" would pass as 12.
    if (erreur != std::errc{} || fin != texte.data() + texte.size() || valeur < 1)
        return std::nullopt;
    return valeur;
}

// Lower case, accents of Latin letters dropped: what a search compares.
std::string replier(const std::string& texte) {
    // Each accented letter here takes two bytes in UTF-8, and the loop below relies on it when it
    // compares and skips two bytes at a time. A letter of another length needs a change to that
    // loop too.
    static const std::pair<const char*, char> accents[] = {
        {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"á", 'a'}, {"ç", 'c'}, {"é", 'e'},
        {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"î", 'i'}, {"ï", 'i'}, {"í", 'i'},
        {"ô", 'o'}, {"ö", 'o'}, {"ó", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'},
        {"ú", 'u'}, {"ÿ", 'y'}, {"ñ", 'n'}, {"À", 'a'}, {"Â", 'a'}, {"Ä", 'a'},
        {"Ç", 'c'}, {"É", 'e'}, {"È", 'e'}, {"Ê", 'e'}, {"Ë", 'e'}, {"Î", 'i'},
        {"Ï", 'i'}, {"Ô", 'o'}, {"Ö", 'o'}, {"Ù", 'u'}, {"Û", 'u'}, {"Ü", 'u'}};
    std::string sortie;
    for (std::size_t i = 0; i < texte.size();) {
        bool remplace = false;
        // Only bytes from 0x80 up can begin an accented letter, so plain ASCII skips the table.
        // "Éloïse" comes out as "eloise"; a character missing from the table is copied byte by
        // byte, unchanged.
        if (static_cast<unsigned char>(texte[i]) >= 0x80) {
            for (const auto& [accent, lettre] : accents) {
                if (texte.compare(i, 2, accent) == 0) {
                    sortie.push_back(lettre);
                    i += 2;
                    remplace = true;
                    break;
                }
            }
        }
        if (!remplace) {
            const char c = texte[i++];
            sortie.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    return sortie;
}

// Draws each character independently with libsodium's randombytes_uniform, which gives every index
// below nombreSymboles the same chance. The count must leave out the terminating null of the
// symbol string, or a null could be drawn.
std::string tirer(const char* symboles, std::uint32_t nombreSymboles, int taille) {
    std::string texte;
    for (int i = 0; i < taille; ++i)
        texte.push_back(symboles[randombytes_uniform(nombreSymboles)]);
    return texte;
}

// The line as the service keeps it (the 11 keys), or the name of the faulty key.
std::optional<json> lireLigne(const json& entree, std::string& champ) {
    // The default reason for a refusal. Only a text that is too long replaces it, and lireLignes
    // tells the two cases apart by this value to choose its error code.
    champ = "lignes";
    if (!entree.is_object())
        return std::nullopt;
    json ligne = json::object();
    for (const char* cle : clesTexteLigne) {
        const auto valeur = entree.find(cle);
        // An absent or null text becomes an empty string, so a stored line has all its text keys
        // and later readers need not test for them.
        if (valeur == entree.end() || valeur->is_null()) {
            ligne[cle] = "";
            continue;
        }
        if (!valeur->is_string())
            return std::nullopt;
        const std::string texte = rogner(valeur->get<std::string>());
        if (texte.size() > longueurTexteLigne) {
            champ = "champ_trop_long";
            return std::nullopt;
        }
        ligne[cle] = texte;
    }
    // The label is the one text a line cannot do without. It is tested after trimming, so a label
    // made of blanks is refused like an absent one.
    if (ligne["libelle"].get<std::string>().empty())
        return std::nullopt;
    // Absent and null both count as false; a value of another type, such as the string "true",
    // refuses the line instead of being converted.
    for (const char* cle : {"non_substituable", "texte_libre"}) {
        const auto valeur = entree.find(cle);
        if (valeur != entree.end() && !valeur->is_null() && !valeur->is_boolean())
            return std::nullopt;
        ligne[cle] = valeur != entree.end() && valeur->is_boolean() && valeur->get<bool>();
    }
    return ligne;
}

// The lines of an issue or a template, with their "ordre" when `numeroter`; on a refusal,
// the error code and the field.
std::optional<json> lireLignes(const json& demande, bool numeroter, std::string& code,
                               std::string& champ) {
    // An absent, null or empty list answers "ordonnance_vide", while a value that is not a list
    // answers "champ_invalide". synchroniserUne passes on the codes for an empty and an overlong
    // list and folds the others into its own.
    const auto valeur = demande.find("lignes");
    champ = "lignes";
    if (valeur == demande.end() || valeur->is_null()) {
        code = "ordonnance_vide";
        return std::nullopt;
    }
    if (!valeur->is_array()) {
        code = "champ_invalide";
        return std::nullopt;
    }
    if (valeur->empty()) {
        code = "ordonnance_vide";
        return std::nullopt;
    }
    if (valeur->size() > lignesMax) {
        code = "trop_de_lignes";
        return std::nullopt;
    }
    json lignes = json::array();
    for (const json& entree : *valeur) {
        std::string probleme;
        auto ligne = lireLigne(entree, probleme);
        if (!ligne) {
            code = probleme == "champ_trop_long" ? "champ_trop_long" : "champ_invalide";
            return std::nullopt;
        }
        // The number is the line's position from 0, taken before the line is appended: the first
        // gets 0, the second 1. enregistrerDelivrance uses "ordre" as an index into the stored
        // lines, so the two must stay equal.
        if (numeroter)
            (*ligne)["ordre"] = static_cast<int>(lignes.size());
        lignes.push_back(std::move(*ligne));
    }
    return lignes;
}

// The patient block as the service keeps it; on a refusal, the error code and the field.
std::optional<json> lirePatient(const json& demande, std::string& code, std::string& champ) {
    // Both outputs are set in advance, and champ moves on to each key before that key is checked.
    // A plain return of nullopt below therefore reports "champ_invalide" on the current key; only
    // the other codes need an assignment.
    code = "champ_invalide";
    champ = "patient";
    const auto valeur = demande.find("patient");
    if (valeur == demande.end() || !valeur->is_object()) {
        code = "champ_obligatoire";
        return std::nullopt;
    }
    const json& p = *valeur;
    json patient = json::object();
    champ = "nom";
    // The presence test has to come first: p is const, and operator[] on a const json requires the
    // key to exist.
    if (!p.contains("nom") || !p["nom"].is_string() || rogner(p["nom"]).empty()) {
        code = "champ_obligatoire";
        return std::nullopt;
    }
    const std::string nom = rogner(p["nom"]);
    if (nom.size() > 200) {
        code = "champ_trop_long";
        return std::nullopt;
    }
    patient["nom"] = nom;
    champ = "age";
    // The age is mandatory, but 0 is a valid value, for a newborn for instance. Absence must
    // therefore be told from zero, which is why null is tested apart from the range 0 to 150.
    if (!p.contains("age") || p["age"].is_null()) {
        code = "champ_obligatoire";
        return std::nullopt;
    }
    if (!p["age"].is_number_integer() || p["age"].get<long>() < 0 || p["age"].get<long>() > 150)
        return std::nullopt;
    patient["age"] = p["age"].get<long>();
    champ = "age_unite";
    // A missing unit, or one that is not a string, falls back to "ans"; a string other than "ans"
    // or "mois" is refused.
    const std::string unite = p.contains("age_unite") && p["age_unite"].is_string()
                                  ? p["age_unite"].get<std::string>()
                                  : "ans";
    if (unite != "ans" && unite != "mois")
        return std::nullopt;
    patient["age_unite"] = unite;
    champ = "poids_kg";
    if (p.contains("poids_kg") && !p["poids_kg"].is_null()) {
        if (!p["poids_kg"].is_number() || p["poids_kg"].get<double>() <= 0 ||
            p["poids_kg"].get<double>() > 500)
            return std::nullopt;
        patient["poids_kg"] = p["poids_kg"];
    } else {
        // The key is kept with a null value when no weight was given, so the stored patient block
        // has the same keys in each case. The sex below is handled the same way.
        patient["poids_kg"] = nullptr;
    }
    champ = "sexe";
    if (p.contains("sexe") && !p["sexe"].is_null()) {
        if (p["sexe"] != "F" && p["sexe"] != "M")
            return std::nullopt;
        patient["sexe"] = p["sexe"];
    } else {
        patient["sexe"] = nullptr;
    }
    return patient;
}

// Gives 0 when the field is absent or null and nullopt when it is not an integer from 0 to 12.
// Callers must test the optional itself, not its value, because 0 is a normal answer.
std::optional<int> lireRenouvellements(const json& demande) {
    const auto valeur = demande.find("renouvellements");
    if (valeur == demande.end() || valeur->is_null())
        return 0;
    if (!valeur->is_number_integer() || valeur->get<long>() < 0 ||
        valeur->get<long>() > renouvellementsMax)
        return std::nullopt;
    return valeur->get<int>();
}

json succes(const char* cle, json valeur) {
    return json{{"ok", true}, {cle, std::move(valeur)}};
}

// Where the page asked for ("page", from 1; 1 when absent) starts in the whole list.
std::optional<std::size_t> debutDePage(const httplib::Request& requete) {
    const auto page =
        entierPositif(requete.has_param("page") ? requete.get_param_value("page") : "1");
    if (!page)
        return std::nullopt;
    // Pages count from 1 and rows from 0: page 1 starts at row 0, page 3 at row 40.
    return static_cast<std::size_t>(*page - 1) * parPage;
}

// One page of rows as the paged lists answer it: the rows under `cle`, and "suivante" true
// when more rows follow.
template <typename T, typename Ligne>
json paginer(const char* cle, const std::vector<T>& trouvees, std::size_t debut, Ligne versLigne) {
    json lignes = json::array();
    // A start past the end gives an empty list, not an error. With 45 rows and a start of 40, rows
    // 40 to 44 are sent.
    for (std::size_t i = debut; i < trouvees.size() && i < debut + parPage; ++i)
        lignes.push_back(versLigne(trouvees[i]));
    json sortie = succes(cle, std::move(lignes));
    // True only if a row exists beyond this page: with 45 rows, a start of 20 gives 45 > 40, so
    // true, and a start of 40 gives 45 > 60, so false.
    sortie["suivante"] = trouvees.size() > debut + parPage;
    return sortie;
}

} // namespace

// Empties the prescriptions and templates, then fills them again from the generator. It reads
// m_comptes and m_catalogue, so both must be loaded before the call. It takes no lock itself.
void OrdonnancesLocales::reinitialiserOrdonnances() {
    m_ordonnances.clear();
    m_modeles.clear();
    m_prochainModele = 1;
    // The clock shift goes back to zero before maintenant() is read below, so the samples are
    // dated from the real time and not from a day reached through regler.
    m_decalage = 0;
    m_delivranceOuverte = true;

    // The samples: the first doctor who may issue gets a history, dispensed at the first
    // pharmacy, and a few templates.
    const json* auteur = nullptr;
    for (const json& element : m_comptes["medecins"]) {
        if (element["compte"].value("peut_emettre", false)) {
            auteur = &element;
            break;
        }
    }
    const json* pharmacie = m_comptes["pharmacies"].empty() ? nullptr : &m_comptes["pharmacies"][0];
    // Without a doctor allowed to issue there is nobody to own the samples, and the lists stay
    // empty.
    if (auteur == nullptr)
        return;
    const std::int64_t medecinId = (*auteur)["compte"]["id"].get<std::int64_t>();
    const std::int64_t instant = maintenant();
    for (const json& exemple : generateur_prescriptions::ordonnances(m_catalogue, 45, 20261217)) {
        // nouvelle fills in the doctor's copy, the paper format and the expiry from the back-dated
        // issue. The id and PIN it draws are then replaced by the sample's own.
        Ordonnance o = nouvelle(*auteur, instant - exemple["emise_il_y_a"].get<std::int64_t>());
        o.id = exemple["id"].get<std::string>();
        o.pin = exemple["pin"].get<std::string>();
        o.cleClient = exemple["cle_client"].get<std::string>();
        o.patient = exemple["patient"];
        o.renouvellements = exemple["renouvellements"].get<int>();
        o.lignes = json::array();
        for (json ligne : exemple["lignes"]) {
            // The generator's lines get their index here, as lireLignes does for a real request;
            // the dispensing replay below looks lines up by it.
            ligne["ordre"] = static_cast<int>(o.lignes.size());
            o.lignes.push_back(std::move(ligne));
        }
        // Set before the replay below: enregistrerDelivrance refuses a cancelled prescription, so
        // the status stays "annulee".
        if (exemple.contains("annulation")) {
            o.statut = "annulee";
            o.motif = exemple["annulation"].get<std::string>();
        }
        if (pharmacie != nullptr) {
            // The replay goes through the same rules as a real dispensing. A refusal writes its
            // error into this throwaway response, and the sample keeps the rounds that were
            // accepted.
            httplib::Response ignoree;
            for (const json& delivrance : exemple["delivrances"]) {
                const std::int64_t quand = o.emission + delivrance["apres"].get<std::int64_t>();
                enregistrerDelivrance(o, *pharmacie, delivrance["lignes"], {}, quand, ignoree);
            }
        }
        m_ordonnances.push_back(std::move(o));
    }
    json modeles = json::array();
    for (json modele : generateur_prescriptions::modeles(m_catalogue)) {
        modeles.push_back(
            {{"id", m_prochainModele++}, {"nom", modele["nom"]}, {"lignes", modele["lignes"]}});
    }
    m_modeles[medecinId] = std::move(modeles);
}

// The clock for all the rules on expiry, PIN blocking and waiting between rounds. m_decalage lets
// regler move it forward, so these can be tried out without waiting; code that read the system
// clock directly would disagree with the rest.
std::int64_t OrdonnancesLocales::maintenant() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + m_decalage;
}

// Linear search by id; null when none matches. The pointer leads to the stored prescription
// itself, so controlerPin, annuler and enregistrerDelivrance change it in place. The handlers use
// it only while they hold m_verrou.
OrdonnancesLocales::Ordonnance* OrdonnancesLocales::ordonnance(const std::string& id) {
    for (Ordonnance& o : m_ordonnances) {
        if (o.id == id)
            return &o;
    }
    return nullptr;
}

// Expiry is worked out on reading and never written to the stored status. Only "valide" and
// "partielle" can turn into "expiree"; a cancelled or fully dispensed prescription keeps its
// status. The last second, equal to expiration, still counts as valid.
std::string OrdonnancesLocales::statutCourant(const Ordonnance& o) const {
    if ((o.statut == "valide" || o.statut == "partielle") && maintenant() > o.expiration)
        return "expiree";
    return o.statut;
}

// Builds a prescription with everything that comes from the doctor's account and the issue time.
// It does not store it: the caller adds the patient, the lines and the renewals, then appends it
// to m_ordonnances. Samples and offline uploads also overwrite the id and PIN.
OrdonnancesLocales::Ordonnance OrdonnancesLocales::nouvelle(const json& medecin,
                                                            std::int64_t emission) {
    static constexpr char alphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    Ordonnance o;
    // Draws again until the id is free, because ordonnance() returns the first match and a
    // duplicate would hide the later prescription.
    do {
        o.id = tirer(alphabet, 62, 22);
    } while (ordonnance(o.id) != nullptr);
    o.pin = tirer("0123456789", 10, 4);
    const json& fiche = medecin["compte"];
    o.medecin = fiche["id"].get<std::int64_t>();
    o.formatPapier = texte(fiche, "format_papier") == "A4" ? "A4" : "A5";
    // The name inside the "structure" object wins when it is not empty; otherwise the flat
    // "structure_nom" is kept.
    std::string structure = texte(fiche, "structure_nom");
    if (fiche.contains("structure") && fiche["structure"].is_object() &&
        !texte(fiche["structure"], "nom").empty())
        structure = texte(fiche["structure"], "nom");
    // A copy, not a reference: a later change to the doctor's account does not alter prescriptions
    // already issued.
    o.medecinCopie = json{{"nom", texte(fiche, "nom")},
                          {"prenom", texte(fiche, "prenom")},
                          {"specialite", texte(fiche, "specialite")},
                          {"numero_ordre", texte(fiche, "numero_ordre")},
                          {"structure", structure},
                          {"telephone", texte(fiche, "telephone")},
                          {"ville", texte(fiche, "ville")},
                          {"adresse", texte(fiche, "adresse")}};
    o.emission = emission;
    // Valid to the end of the day, UTC, `joursValidite` days after the issue.
    const std::int64_t fin = emission + generateur_prescriptions::joursValidite * jour;
    // Rounds down to midnight, then goes to the last second of that day. With fin = 1,000,000 the
    // remainder is 49,600, midnight is 950,400 and the expiry 1,036,799, which is 23:59:59.
    o.expiration = fin - fin % jour + jour - 1;
    return o;
}

// One builder for three audiences, each seeing more than the one before. Publique stops after the
// doctor and the status; AvecPin adds the patient, the lines and the dispensing record; Medecin
// adds the PIN as well. A new private field must go below the early return.
json OrdonnancesLocales::versJson(const Ordonnance& o, Vue vue) const {
    json j = json::object();
    j["id"] = o.id;
    j["url"] = adresseVerification + o.id;
    j["date_emission"] = isoUtc(o.emission);
    j["expire_le"] = isoUtc(o.expiration);
    j["statut"] = statutCourant(o);
    j["motif_annulation"] = o.motif;
    j["renouvellements"] = o.renouvellements;
    j["format_papier"] = o.formatPapier;
    json medecin = o.medecinCopie;
    // Read from the account as it is now, unlike the rest of the doctor block, which is the copy
    // made at issue. If the account has been removed, the loop finds nothing and the value stays
    // false.
    bool actif = false;
    for (const json& element : m_comptes["medecins"]) {
        if (element["compte"]["id"] == o.medecin)
            actif = texte(element["compte"], "statut") == "verifie";
    }
    medecin["compte_actif"] = actif;
    j["medecin"] = std::move(medecin);
    if (vue == Vue::Publique)
        return j;

    j["patient"] = o.patient;
    j["lignes"] = o.lignes;
    if (vue == Vue::Medecin)
        j["pin"] = o.pin;
    // Rebuilds each event with chosen keys only. The client key, the pharmacy's id and the status
    // kept in the stored event are left out of the answer.
    json historique = json::array();
    for (const json& evenement : o.historique) {
        json lignes = json::array();
        for (const json& ligne : evenement["lignes"])
            lignes.push_back({{"ordre", ligne["ordre"]},
                              {"quantite", ligne["quantite"]},
                              {"substitue_par", ligne["substitue_par"]}});
        historique.push_back(
            {{"quand", isoUtc(evenement["quand"].get<std::int64_t>())},
             {"tour", evenement["tour"]},
             {"pharmacie", {{"nom", evenement["nom"]}, {"ville", evenement["ville"]}}},
             {"lignes", std::move(lignes)}});
    }
    j["delivrance"] = json{
        {"tour_courant", o.tourCourant},
        {"renouvellements", o.renouvellements},
        {"prochaine_possible", o.prochainePossible ? json(isoUtc(*o.prochainePossible)) : json()},
        {"lignes_delivrees", o.lignesDelivrees},
        {"historique", std::move(historique)}};
    // Only prescriptions uploaded by synchroniserUne have a summary, so those issued online get no
    // "qr" key. The signed text and its signature follow the "#" of the address, separated by a
    // dot.
    if (!o.resume.empty())
        j["qr"] = j["url"].get<std::string>() + "#" + versBase64Url(o.resume) + "." + o.signature;
    return j;
}

// Order matters here: session, repeated request, right to issue, then the fields. Nothing is
// stored until all the fields have been read, so a refusal leaves no half-made prescription.
json OrdonnancesLocales::creer(const httplib::Request& requete, const std::string& corps,
                               httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const json& fiche = (*medecin)["compte"];
    const std::int64_t medecinId = fiche["id"].get<std::int64_t>();

    // A repeated request (the answer was lost on the way) gets the prescription it made.
    const std::string cle = texte(demande, "cle_client");
    // The key is compared within one doctor's prescriptions, so two doctors may use the same one.
    // This comes before the checks on rights: a doctor who has since lost the right to issue still
    // gets the answer to an earlier request. Without a key, each request makes a new prescription.
    if (!cle.empty()) {
        for (const Ordonnance& o : m_ordonnances) {
            if (o.medecin == medecinId && o.cleClient == cle)
                return succes("ordonnance", versJson(o, Vue::Medecin));
        }
    }
    if (texte(fiche, "statut") != "verifie" || !fiche.value("peut_emettre", false))
        return echec(reponse, 403, "non_autorise");
    if (medecin->value("conditions_a_accepter", false))
        return echec(reponse, 403, "conditions_a_accepter");

    std::string code;
    std::string champ;
    const auto patient = lirePatient(demande, code, champ);
    if (!patient)
        return echec(reponse, 422, code, champ);
    const auto lignes = lireLignes(demande, true, code, champ);
    if (!lignes)
        return echec(reponse, 422, code, champ);
    const auto renouvellements = lireRenouvellements(demande);
    if (!renouvellements)
        return echec(reponse, 422, "champ_invalide", "renouvellements");

    Ordonnance o = nouvelle(*medecin, maintenant());
    o.cleClient = cle;
    o.patient = *patient;
    o.lignes = *lignes;
    o.renouvellements = *renouvellements;
    m_ordonnances.push_back(std::move(o));
    // The answer is built from the stored element, because o has been moved from and must not be
    // read again.
    return succes("ordonnance", versJson(m_ordonnances.back(), Vue::Medecin));
}

json OrdonnancesLocales::detail(const httplib::Request& requete, const std::string&,
                                httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const std::string id = requete.get_param_value("id");
    if (id.empty())
        return echec(reponse, 422, "champ_obligatoire", "id");
    const Ordonnance* o = ordonnance(id);
    // Another doctor's prescription is not shown to this one.
    if (o == nullptr || o->medecin != (*medecin)["compte"]["id"].get<std::int64_t>())
        return echec(reponse, 404, "introuvable");
    return succes("ordonnance", versJson(*o, Vue::Medecin));
}

// Returns null json when the PIN is right, otherwise the error to send back. The counters live in
// the prescription, so verifier and delivrer share them: wrong PINs given to one count for the
// other.
json OrdonnancesLocales::controlerPin(Ordonnance& o, const json& demande,
                                      httplib::Response& reponse) {
    const std::int64_t instant = maintenant();
    // Tested before the PIN itself, so even the right one is refused while the block lasts.
    if (o.pinBloqueJusqua > instant)
        return echec(reponse, 429, "pin_bloque");
    const std::string pin = texte(demande, "pin");
    // The lengths are compared first because sodium_memcmp reads pin.size() bytes from both sides.
    // Its duration does not depend on where the first difference lies.
    const bool juste =
        pin.size() == o.pin.size() && sodium_memcmp(pin.data(), o.pin.data(), pin.size()) == 0;
    if (juste) {
        o.essaisPin = 0;
        return nullptr;
    }
    // The first four wrong PINs answer 403 with 4, 3, 2, then 1 tries left; the fifth starts the
    // block. The counter goes back to 0 at that point, so five new tries are available once the
    // hour is over.
    if (++o.essaisPin >= essaisPinMax) {
        o.essaisPin = 0;
        o.pinBloqueJusqua = instant + dureeBlocagePin;
        return echec(reponse, 429, "pin_bloque");
    }
    json erreur = echec(reponse, 403, "pin_incorrect", "pin");
    erreur["essais_restants"] = essaisPinMax - o.essaisPin;
    return erreur;
}

// A GET gives the public view from the id alone; a POST takes the id and PIN from the body and
// gives the full dispensing view. An id of the wrong shape and an unknown one get the same 404.
json OrdonnancesLocales::verifier(const httplib::Request& requete, const std::string& corps,
                                  httplib::Response& reponse) {
    const bool avecPin = requete.method == "POST";
    const json demande = avecPin ? corpsJson(corps) : json::object();
    const std::string id = avecPin ? texte(demande, "id") : requete.get_param_value("id");
    std::lock_guard verrou(m_verrou);
    Ordonnance* o = estCode(id) ? ordonnance(id) : nullptr;
    if (o == nullptr)
        return echec(reponse, 404, "introuvable");
    if (!avecPin)
        return succes("ordonnance", versJson(*o, Vue::Publique));
    json refus = controlerPin(*o, demande, reponse);
    if (!refus.is_null())
        return refus;
    return succes("ordonnance", versJson(*o, Vue::AvecPin));
}

// Only the doctor who issued the prescription can cancel it, and only while statutCourant gives
// "valide" or "partielle". One that is expired, fully dispensed or already cancelled answers 409
// and keeps its first reason.
json OrdonnancesLocales::annuler(const httplib::Request& requete, const std::string& corps,
                                 httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    Ordonnance* o = ordonnance(texte(demande, "id"));
    if (o == nullptr || o->medecin != (*medecin)["compte"]["id"].get<std::int64_t>())
        return echec(reponse, 404, "introuvable");
    const std::string motif = rogner(texte(demande, "motif"));
    if (motif.empty())
        return echec(reponse, 422, "champ_obligatoire", "motif");
    if (motif.size() > 500)
        return echec(reponse, 422, "champ_trop_long", "motif");
    const std::string statut = statutCourant(*o);
    if (statut != "valide" && statut != "partielle")
        return echec(reponse, 409, "non_annulable");
    o->statut = "annulee";
    o->motif = motif;
    // No further round can follow a cancellation, so the date of the next one is cleared and
    // versJson shows it as null.
    o->prochainePossible.reset();
    return succes("ordonnance", versJson(*o, Vue::Medecin));
}

json OrdonnancesLocales::liste(const httplib::Request& requete, const std::string&,
                               httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const auto debut = debutDePage(requete);
    if (!debut)
        return echec(reponse, 422, "champ_invalide", "page");
    // The search and the patient names go through the same folding, so "helene" finds "Hélène". An
    // empty search keeps all of the doctor's prescriptions.
    const std::string recherche = replier(rogner(requete.get_param_value("q")));
    const std::int64_t medecinId = (*medecin)["compte"]["id"].get<std::int64_t>();

    // Newest first; of two issued in the same second, the one made last.
    std::vector<const Ordonnance*> trouvees;
    // Walking backwards puts the last one stored first, and the stable sort keeps that order
    // between equal dates. The sort is still needed: samples and offline uploads carry issue dates
    // that do not follow the order of storage.
    for (const Ordonnance& o : std::views::reverse(m_ordonnances)) {
        if (o.medecin == medecinId &&
            (recherche.empty() ||
             replier(texte(o.patient, "nom")).find(recherche) != std::string::npos))
            trouvees.push_back(&o);
    }
    std::stable_sort(
        trouvees.begin(), trouvees.end(),
        [](const Ordonnance* a, const Ordonnance* b) { return a->emission > b->emission; });

    return paginer("ordonnances", trouvees, *debut, [this](const Ordonnance* trouvee) {
        const Ordonnance& o = *trouvee;
        json ligne = json::object();
        ligne["id"] = o.id;
        ligne["date_emission"] = isoUtc(o.emission);
        ligne["statut"] = statutCourant(o);
        ligne["patient_nom"] = texte(o.patient, "nom");
        ligne["patient_age"] = o.patient.contains("age") ? o.patient["age"] : json();
        ligne["patient_age_unite"] = texte(o.patient, "age_unite") == "mois" ? "mois" : "ans";
        ligne["nb_lignes"] = o.lignes.size();
        ligne["premiere_ligne"] = o.lignes.empty() ? "" : texte(o.lignes[0], "libelle");
        ligne["renouvellements"] = o.renouvellements;
        ligne["tour_courant"] = o.tourCourant;
        ligne["derniere_delivrance"] =
            o.historique.empty() ? json()
                                 : json(isoUtc(o.historique.back()["quand"].get<std::int64_t>()));
        return ligne;
    });
}

// Sorts a copy, so the stored order is untouched and a doctor without templates gets an empty
// list. It takes no lock: modeles calls it with m_verrou already held.
json OrdonnancesLocales::modelesDe(std::int64_t medecin) const {
    const auto trouves = m_modeles.find(medecin);
    json liste = trouves == m_modeles.end() ? json::array() : trouves->second;
    std::stable_sort(liste.begin(), liste.end(), [](const json& a, const json& b) {
        return replier(a["nom"].get<std::string>()) < replier(b["nom"].get<std::string>());
    });
    return succes("modeles", std::move(liste));
}

// A GET lists the templates; a POST saves or deletes one, then answers with the whole updated
// list, so the client need not ask again.
json OrdonnancesLocales::modeles(const httplib::Request& requete, const std::string& corps,
                                 httplib::Response& reponse) {
    const json demande = requete.method == "POST" ? corpsJson(corps) : json::object();
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const std::int64_t medecinId = (*medecin)["compte"]["id"].get<std::int64_t>();
    if (requete.method != "POST")
        return modelesDe(medecinId);

    // operator[] creates a null entry for a doctor seen for the first time. It must become an
    // array before the removal, the loop and push_back below can treat it as a list.
    json& liste = m_modeles[medecinId];
    if (!liste.is_array())
        liste = json::array();
    const std::string action = texte(demande, "action");
    if (action == "supprimer") {
        if (!demande.contains("id") || !demande["id"].is_number_integer())
            return echec(reponse, 422, "champ_invalide", "id");
        const auto avant = liste.size();
        liste.erase(std::remove_if(liste.begin(), liste.end(),
                                   [&](const json& m) { return m["id"] == demande["id"]; }),
                    liste.end());
        // An unchanged size means that no template of this doctor has the id. Another doctor's
        // template is not in this list and so answers 404 as well.
        if (liste.size() == avant)
            return echec(reponse, 404, "introuvable");
        return modelesDe(medecinId);
    }
    if (action != "enregistrer")
        return echec(reponse, 422, "champ_invalide", "action");

    const std::string nom = rogner(texte(demande, "nom"));
    if (nom.empty())
        return echec(reponse, 422, "champ_obligatoire", "nom");
    // Up to 120 characters, counted at the four bytes a UTF-8 character can take at most: the
    // limit is 480 bytes.
    if (nom.size() > 120 * 4)
        return echec(reponse, 422, "champ_trop_long", "nom");
    std::string code;
    std::string champ;
    // Template lines are stored without "ordre"; the number is given when a prescription is
    // issued.
    const auto lignes = lireLignes(demande, false, code, champ);
    if (!lignes)
        return echec(reponse, 422, code, champ);
    // A template of the same name is replaced.
    for (json& modele : liste) {
        // Names are compared folded, so saving "Hypertension" replaces "hypertension" and keeps
        // its id. This runs before the limit is tested: a doctor who already has 100 templates can
        // still update one.
        if (replier(modele["nom"].get<std::string>()) == replier(nom)) {
            modele["nom"] = nom;
            modele["lignes"] = *lignes;
            return modelesDe(medecinId);
        }
    }
    if (liste.size() >= modelesMax)
        return echec(reponse, 409, "trop_de_modeles");
    liste.push_back({{"id", m_prochainModele++}, {"nom", nom}, {"lignes", *lignes}});
    return modelesDe(medecinId);
}

// Checks everything first and changes the prescription only afterwards, so a refusal leaves it as
// it was. Returns null json on success. It is shared by delivrer, which passes the current time,
// and by the samples, which pass past times.
json OrdonnancesLocales::enregistrerDelivrance(Ordonnance& o, const json& pharmacie,
                                               const json& lignes, const std::string& cle,
                                               std::int64_t quand, httplib::Response& reponse) {
    // Judged at the time of the dispensing: the samples replay theirs in the past.
    if ((o.statut != "valide" && o.statut != "partielle") || quand > o.expiration)
        return echec(reponse, 409, "non_delivrable");
    // A wait is set only when a round is completed and another remains. The exact second of the
    // date is already accepted.
    if (o.prochainePossible && quand < *o.prochainePossible) {
        json erreur = echec(reponse, 409, "trop_tot");
        erreur["prochaine_possible"] = isoUtc(*o.prochainePossible);
        return erreur;
    }
    if (!lignes.is_array())
        return echec(reponse, 422, "champ_invalide", "lignes");
    if (lignes.empty())
        return echec(reponse, 422, "aucune_ligne", "lignes");

    json retenues = json::array();
    std::set<int> vues;
    for (const json& ligne : lignes) {
        if (!ligne.is_object() || !ligne.contains("ordre") || !ligne["ordre"].is_number_integer())
            return echec(reponse, 422, "champ_invalide", "lignes");
        const long ordre = ligne["ordre"].get<long>();
        // insert reports false for a number already seen, so a line listed twice in one request is
        // refused. The range check guarantees that the number can index o.lignes further down.
        if (ordre < 0 || ordre >= static_cast<long>(o.lignes.size()) ||
            !vues.insert(static_cast<int>(ordre)).second)
            return echec(reponse, 422, "champ_invalide", "lignes");
        for (const char* cleTexte : {"quantite", "substitue_par"}) {
            if (ligne.contains(cleTexte) && !ligne[cleTexte].is_string() &&
                !ligne[cleTexte].is_null())
                return echec(reponse, 422, "champ_invalide", "lignes");
        }
        const std::string quantite = rogner(texte(ligne, "quantite"));
        const std::string substitut = rogner(texte(ligne, "substitue_par"));
        if (quantite.size() > 80 * 4 || substitut.size() > 255 * 4)
            return echec(reponse, 422, "champ_trop_long", "lignes");
        retenues.push_back(
            {{"ordre", ordre}, {"quantite", quantite}, {"substitue_par", substitut}});
    }
    // Only the current round counts: lignesDelivrees is emptied when a new round opens, so the
    // same line can be dispensed once per round.
    for (const json& ligne : retenues) {
        if (o.lignesDelivrees.contains(ligne["ordre"].get<int>()))
            return echec(reponse, 409, "ligne_deja_delivree", "lignes");
    }
    for (const json& ligne : retenues) {
        const json& prescrite = o.lignes[ligne["ordre"].get<std::size_t>()];
        if (!ligne["substitue_par"].get<std::string>().empty() &&
            prescrite.value("non_substituable", false))
            return echec(reponse, 422, "substitution_interdite", "lignes");
    }

    // Kept before the counter may advance, so that the history records the round this dispensing
    // belongs to and not the next one.
    const int tour = o.tourCourant;
    for (const json& ligne : retenues)
        o.lignesDelivrees.insert(ligne["ordre"].get<int>());
    // The wait has passed at this point. It is set again below only if this dispensing completes
    // the round; the remaining lines of an unfinished round can be dispensed at once.
    o.prochainePossible.reset();
    if (o.lignesDelivrees.size() == o.lignes.size()) {
        if (o.tourCourant < o.renouvellements) {
            ++o.tourCourant;
            o.lignesDelivrees.clear();
            o.prochainePossible = quand + generateur_prescriptions::joursEntreTours * jour;
            o.statut = "partielle";
        } else {
            o.statut = "delivree";
        }
    } else {
        o.statut = "partielle";
    }
    // The pharmacy's name and town are copied, so the record stays as it was on the day. The
    // status is the one reached by this dispensing, which delivrances shows later; the key lets
    // delivrer recognise a repeated request.
    o.historique.push_back({{"quand", quand},
                            {"tour", tour},
                            {"pharmacie", pharmacie["compte"]["id"]},
                            {"nom", texte(pharmacie["compte"], "nom")},
                            {"ville", texte(pharmacie["compte"], "ville")},
                            {"lignes", std::move(retenues)},
                            {"statut", o.statut},
                            {"cle", cle}});
    return nullptr;
}

// The checks go from the pharmacy to the prescription, then to the PIN, and only then to the
// lines. The PIN is asked for again at each dispensing; an earlier call to verifier does not count
// as proof.
json OrdonnancesLocales::delivrer(const httplib::Request& requete, const std::string& corps,
                                  httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    const json* pharmacie = pharmacieConnectee(requete);
    if (pharmacie == nullptr)
        return echec(reponse, 401, "non_connecte");
    if (!m_delivranceOuverte)
        return echec(reponse, 403, "fonction_inactive");
    const json& fiche = (*pharmacie)["compte"];
    // An explicit "peut_delivrer" decides; when the key is absent, a verified account is enough.
    if (!fiche.value("peut_delivrer", texte(fiche, "statut") == "verifie"))
        return echec(reponse, 403, "non_autorise");
    Ordonnance* o = ordonnance(texte(demande, "id"));
    if (o == nullptr)
        return echec(reponse, 404, "introuvable");
    json refus = controlerPin(*o, demande, reponse);
    if (!refus.is_null())
        return refus;
    // The same confirmation sent again (its answer was lost) is not recorded twice.
    const std::string cle = texte(demande, "cle_client");
    // Must come before enregistrerDelivrance, which would refuse the repeat as a line already
    // dispensed, as too early or as a finished prescription. The key counts only for the same
    // pharmacy on this prescription.
    if (!cle.empty()) {
        for (const json& evenement : o->historique) {
            if (evenement["cle"] == cle && evenement["pharmacie"] == fiche["id"])
                return succes("ordonnance", versJson(*o, Vue::AvecPin));
        }
    }
    // A missing list becomes an empty one, so it is answered with "aucune_ligne"; a value of the
    // wrong type goes through and is refused as "champ_invalide".
    const json lignes = demande.contains("lignes") ? demande["lignes"] : json::array();
    refus = enregistrerDelivrance(*o, *pharmacie, lignes, cle, maintenant(), reponse);
    if (!refus.is_null())
        return refus;
    return succes("ordonnance", versJson(*o, Vue::AvecPin));
}

json OrdonnancesLocales::delivrances(const httplib::Request& requete, const std::string&,
                                     httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    const json* pharmacie = pharmacieConnectee(requete);
    if (pharmacie == nullptr)
        return echec(reponse, 401, "non_connecte");
    const auto debut = debutDePage(requete);
    if (!debut)
        return echec(reponse, 422, "champ_invalide", "page");
    const json& pharmacieId = (*pharmacie)["compte"]["id"];

    // Points into m_ordonnances and its histories instead of copying them. This holds because the
    // lock is kept until paginer has built the answer.
    struct Ligne {
        std::int64_t quand;
        const Ordonnance* ordonnance;
        const json* evenement;
    };
    std::vector<Ligne> trouvees;
    for (const Ordonnance& o : m_ordonnances) {
        // Each history is read from its latest event, so that two events of one prescription in
        // the same second stay newest first after the stable sort.
        for (const json& evenement : std::views::reverse(o.historique)) {
            if (evenement["pharmacie"] == pharmacieId)
                trouvees.push_back({evenement["quand"].get<std::int64_t>(), &o, &evenement});
        }
    }
    std::stable_sort(trouvees.begin(), trouvees.end(),
                     [](const Ligne& a, const Ligne& b) { return a.quand > b.quand; });
    return paginer("delivrances", trouvees, *debut, [](const Ligne& l) {
        std::string medecin = texte(l.ordonnance->medecinCopie, "nom");
        const std::string prenom = texte(l.ordonnance->medecinCopie, "prenom");
        if (!prenom.empty())
            medecin += (medecin.empty() ? "" : " ") + prenom;
        // "statut" is the one stored with the event, not the current one: a first round still
        // shows "partielle" after the prescription has been fully dispensed.
        return json{{"quand", isoUtc(l.quand)},
                    {"tour", (*l.evenement)["tour"]},
                    {"renouvellements", l.ordonnance->renouvellements},
                    {"ordonnance", l.ordonnance->id},
                    {"statut", (*l.evenement)["statut"]},
                    {"medecin", medecin},
                    {"nb_lignes", (*l.evenement)["lignes"].size()}};
    });
}

// Handles one prescription issued offline and returns its own result: "ok", "deja", or "erreur"
// with a code. It checks the form of the summary, its signature, the device, the doctor, then the
// content, and stores only at the end. The caller holds the lock and has already matched the
// device to the doctor.
json OrdonnancesLocales::synchroniserUne(const json& element, const json& fiche,
                                         const Appareil& appareil) {
    // A result names no prescription: it answers the item at its own position.
    json resultat{{"statut", "erreur"}};
    const auto refuser = [&resultat](const char* code) {
        resultat["code"] = code;
        return resultat;
    };
    if (!element.is_object())
        return refuser("champ_invalide");
    const std::string resume = texte(element, "resume");

    // "SV1", then one "key=value" per line.
    std::map<std::string, std::string> valeurs;
    std::vector<std::string> lignesResume;
    // Splits at each line break and keeps empty pieces, so a final line break adds an empty line
    // and changes the count tested below.
    for (std::size_t debut = 0;;) {
        const auto fin = resume.find('\n', debut);
        lignesResume.push_back(resume.substr(debut, fin - debut));
        if (fin == std::string::npos)
            break;
        debut = fin + 1;
    }
    for (std::size_t i = 1; i < lignesResume.size(); ++i) {
        // Cuts at the first "=" only, so a value may contain that sign itself. A line without one
        // is ignored here, but still counts among the ten.
        const auto egal = lignesResume[i].find('=');
        if (egal != std::string::npos)
            valeurs[lignesResume[i].substr(0, egal)] = lignesResume[i].substr(egal + 1);
    }
    const std::string id = valeurs["i"];
    // The header and nine pairs, one for each key read in this method. A key that is absent reads
    // as an empty string from the map and fails its own check.
    if (lignesResume.size() != 10 || lignesResume[0] != "SV1" || !estCode(id))
        return refuser("resume_invalide");

    // The signature covers the exact bytes of the summary as received, so the text must not be
    // trimmed or rebuilt before this check. Both lengths are tested first because libsodium reads
    // fixed sizes from these buffers.
    const auto signature = base64Url(texte(element, "signature"));
    const auto cle = base64(appareil.cle);
    if (!signature || signature->size() != crypto_sign_BYTES || !cle ||
        cle->size() != crypto_sign_PUBLICKEYBYTES ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                    reinterpret_cast<const unsigned char*>(resume.data()),
                                    resume.size(),
                                    reinterpret_cast<const unsigned char*>(cle->data())) != 0)
        return refuser("signature_invalide");
    // The device number is inside the signed text and must be that of the device whose key has
    // just verified it.
    if (valeurs["a"] != std::to_string(appareil.id))
        return refuser("resume_invalide");
    if (empreinteMedecin(valeurs["m"], valeurs["p"], valeurs["o"]) !=
        empreinteMedecin(texte(fiche, "nom"), texte(fiche, "prenom"), texte(fiche, "numero_ordre")))
        return refuser("medecin_different");
    const std::string contenu = texte(element, "contenu");
    // The signature covers only the summary. This digest, carried in the summary, ties the full
    // content to it: a content changed by one byte no longer matches.
    if (sha256Hex(contenu) != valeurs["h"])
        return refuser("contenu_invalide");
    const auto emission = lireIsoUtc(valeurs["d"]);
    // The expiry is a bare date of 10 characters, such as 2026-03-14, and the issue a full instant
    // of 20, such as 2026-03-14T09:30:00Z.
    const auto expiration = valeurs["e"].size() == 10 ? lireIsoUtc(valeurs["e"]) : std::nullopt;
    if (!emission || !expiration || valeurs["d"].size() != 20)
        return refuser("resume_invalide");
    const std::string pin = texte(element, "pin");
    if (!estPin(pin))
        return refuser("champ_invalide");

    // With exceptions turned off, unreadable JSON gives a discarded value, which is not an object
    // and is refused on the next line.
    const json lu = json::parse(contenu, nullptr, false);
    if (!lu.is_object())
        return refuser("contenu_invalide");
    std::string code;
    std::string champ;
    const auto patient = lirePatient(lu, code, champ);
    const auto lignes = lireLignes(lu, true, code, champ);
    // The patient has been read but not judged yet, so an empty or overlong list is reported with
    // its own code even when the patient is wrong too. The other faults of the content share
    // "contenu_invalide".
    if (!lignes && (code == "ordonnance_vide" || code == "trop_de_lignes"))
        return refuser(code == "ordonnance_vide" ? "ordonnance_vide" : "trop_de_lignes");
    const auto renouvellements = lireRenouvellements(lu);
    if (!patient || !lignes || !renouvellements || valeurs["n"] != std::to_string(lignes->size()))
        return refuser("contenu_invalide");

    const std::int64_t medecinId = fiche["id"].get<std::int64_t>();
    if (const Ordonnance* deja = ordonnance(id)) {
        // The same summary from the same doctor is a repeated upload and gets "deja", which lets a
        // client resend a batch after a lost answer. The same id with another summary or another
        // doctor is a conflict.
        if (deja->medecin == medecinId && deja->resume == resume) {
            resultat["statut"] = "deja";
            return resultat;
        }
        return refuser("id_existant");
    }
    const std::string cleClient = texte(element, "cle_client");
    if (!cleClient.empty()) {
        // Reached only with a new id, so a client key already in use means a different
        // prescription. It is refused here, whereas creer would answer with the existing one.
        for (const Ordonnance& o : m_ordonnances) {
            if (o.medecin == medecinId && o.cleClient == cleClient)
                return refuser("cle_client_deja_utilisee");
        }
    }

    // nouvelle expects the whole account entry, while fiche is only its "compte" part, so the
    // entry is fetched again by id.
    const json* medecin = compte(false, medecinId);
    Ordonnance o = nouvelle(*medecin, *emission);
    // The id, the PIN and the expiry come from the offline prescription, which the patient may
    // already hold on paper, and replace the values nouvelle has just worked out.
    o.id = id;
    o.pin = pin;
    o.cleClient = cleClient;
    o.patient = *patient;
    o.lignes = *lignes;
    o.renouvellements = *renouvellements;
    // The date read is the start of the day; adding 86,399 seconds makes the prescription valid
    // through the last second of that day.
    o.expiration = *expiration + jour - 1;
    o.resume = resume;
    o.signature = texte(element, "signature");
    m_ordonnances.push_back(std::move(o));
    resultat["statut"] = "ok";
    return resultat;
}

// The checks on the doctor, the device and the batch refuse the whole request. After that each
// item is judged alone: a refused one does not stop the others, and the results follow the order
// of the request.
json OrdonnancesLocales::synchroniser(const httplib::Request& requete, const std::string& corps,
                                      httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    const json* medecin = medecinConnecte(requete);
    if (medecin == nullptr)
        return echec(reponse, 401, "non_connecte");
    const json& fiche = (*medecin)["compte"];
    if (!demande.contains("appareil_id") || !demande["appareil_id"].is_number_integer())
        return echec(reponse, 422, "champ_invalide", "appareil_id");
    const std::int64_t appareilId = demande["appareil_id"].get<std::int64_t>();
    // A PC is known only to the doctor it was registered for.
    const auto appareil =
        std::find_if(m_appareils.begin(), m_appareils.end(), [&](const Appareil& a) {
            return a.id == appareilId && a.medecin == fiche["id"].get<std::int64_t>();
        });
    if (appareil == m_appareils.end())
        return echec(reponse, 403, "appareil_inconnu");
    if (appareil->revoque)
        return echec(reponse, 403, "appareil_revoque");
    if (texte(fiche, "statut") != "verifie" || !fiche.value("peut_emettre", false))
        return echec(reponse, 403, "non_autorise");
    if (!demande.contains("ordonnances") || !demande["ordonnances"].is_array())
        return echec(reponse, 422, "champ_invalide", "ordonnances");
    // A batch of more than 50 is refused whole and not cut short, so no item is dropped silently.
    if (demande["ordonnances"].size() > envoisMax)
        return echec(reponse, 422, "champ_invalide", "ordonnances");

    json resultats = json::array();
    // Accepted items are stored as the loop goes, so the same prescription sent twice in one batch
    // gives "ok", then "deja".
    for (const json& element : demande["ordonnances"])
        resultats.push_back(synchroniserUne(element, fiche, *appareil));
    // Reached once the batch has been processed, even if all its items were refused; a request
    // turned away above does not update the date.
    appareil->dernierContact = isoUtc(maintenant());
    return succes("resultats", std::move(resultats));
}

void OrdonnancesLocales::regler(const std::string& corps, httplib::Response& reponse) {
    const json demande = corpsJson(corps);
    std::lock_guard verrou(m_verrou);
    if (demande.contains("delivrance_ouverte") && demande["delivrance_ouverte"].is_boolean())
        m_delivranceOuverte = demande["delivrance_ouverte"].get<bool>();
    // Shifts add up from one call to the next until reinitialiserOrdonnances clears them.
    // Fractions work: 0.5 moves the clock by 43,200 seconds.
    if (demande.contains("avancer_jours") && demande["avancer_jours"].is_number())
        m_decalage += static_cast<std::int64_t>(demande["avancer_jours"].get<double>() * jour);
    reponse.set_content(R"({"regle":true})", typeJson);
}
