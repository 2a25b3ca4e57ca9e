/*
 * Turns a medicine base into prescription lines, then makes prescriptions and templates from such
 * lines. lignesCatalogue() reads the document and filters its records through texteUtile();
 * ordonnances() and modeles() accept its result, and use lignesFixes() when given an empty list. A
 * prescription's case follows from its position in the list, while its details are drawn from one
 * Alea built from graine. Times are in seconds: the issue is counted back from the present, the
 * dispensings forward from the issue.
 */
#include "generateur_prescriptions.h"

#include "alea.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace generateur_prescriptions {

namespace {

using json = nlohmann::ordered_json;

// Seconds in a day. The 64-bit type matters for the ages in ordonnances(): 150 * jour times a
// factor above 165 would overflow 32 bits.
constexpr std::int64_t jour = 86'400;

constexpr const char* nomsPatients[] = {
    "Ngo Bassa Marie",  "Etoundi Jean-Paul", "Fotso Aline",       "Nkoulou Samuel",
    "Abena Christelle", "Mvondo Patrick",    "Ewane Sandrine",    "Kamga Hervé",
    "Njoya Aïcha",      "Tamba Yves",        "Onana Brigitte",    "Mbarga Lucien",
    "Ndzi Clarisse",    "Atangana Rodrigue", "Bella Estelle",     "Eyenga Joseph",
    "Manga Félicité",   "Owona Thierry",     "Djoumessi Larissa", "Essomba Gaston",
};
constexpr const char* posologies[] = {
    "1 comprimé matin et soir",    "1 comprimé par jour, le matin",
    "2 comprimés 3 fois par jour", "1 cuillère-mesure 3 fois par jour",
    "1 application le soir",       "1 comprimé toutes les 8 heures si douleur",
};
constexpr const char* durees[] = {"3 jours", "5 jours", "7 jours", "10 jours", "1 mois"};
constexpr const char* quantites[] = {"1 boîte", "2 boîtes", "1 flacon", "3 boîtes"};
// In the order the templates take them.
constexpr const char* substancesCourantes[] = {"artéméther + luméfantrine",
                                               "paracétamol",
                                               "amoxicilline",
                                               "ibuprofène",
                                               "amlodipine",
                                               "métronidazole",
                                               "oméprazole",
                                               "salbutamol"};
constexpr const char* motifs[] = {"Erreur de posologie", "Patient réorienté vers un spécialiste",
                                  "Ordonnance refaite"};

// A text member that reads as information: not missing, not a number, not a placeholder.
std::string texteUtile(const json& objet, const char* cle) {
    // An empty result stands for every kind of unusable value, so callers need to test only
    // empty().
    const auto valeur = objet.find(cle);
    if (valeur == objet.end() || !valeur->is_string())
        return {};
    std::string texte = valeur->get<std::string>();
    const auto debut = texte.find_first_not_of(" \t");
    if (debut == std::string::npos)
        return {};
    // Trimming comes before the comparisons, so " # " is rejected just like "#".
    texte = texte.substr(debut, texte.find_last_not_of(" \t") - debut + 1);
    if (texte == "#" || texte.starts_with("Pas d'information") ||
        texte.starts_with("pas d'information"))
        return {};
    // A doubly encoded text carries "Ã" or "Â" before its second byte.
    if (texte.find("\xC3\x83") != std::string::npos || texte.find("\xC3\x82") != std::string::npos)
        return {};
    // For example, "é" encoded once is C3 A9 and gets here; encoded twice it is C3 83 C2 A9 and
    // was turned away above.
    return texte;
}

// The six arguments share one type, so the compiler won't notice two being swapped.
// "non_substituable" has to remain a boolean, since lignesDuTour() reads it with get<bool>(),
// which throws on another type.
json ligne(const std::string& libelle, const std::string& dci, const std::string& forme,
           const std::string& conditionnement, const std::string& amm, const std::string& atc) {
    return json{{"libelle", libelle},  {"dci", dci},
                {"forme", forme},      {"conditionnement", conditionnement},
                {"amm", amm},          {"code_atc", atc},
                {"posologie", ""},     {"duree", ""},
                {"quantite", "1"},     {"non_substituable", false},
                {"texte_libre", false}};
}

// Keeps the generators working without a usable base, and keeps the list they index from being
// empty.
std::vector<json> lignesFixes() {
    return {ligne("Paracétamol Sorvane", "paracétamol", "Comprimé 500 mg", "Boîte de 16 comprimés",
                  "10021/19/DPML", "N02BE01"),
            ligne("Amoxicilline Sorvane", "amoxicilline", "Gélule 500 mg", "Boîte de 12 gélules",
                  "10544/20/DPML", "J01CA04"),
            ligne("Artéméther Sorvane", "artéméther + luméfantrine", "Comprimé 20 mg/120 mg",
                  "Boîte de 24 comprimés", "11873/21/DPML", "P01BF01")};
}

// Draws with repetition. symboles must hold at least one character, and a taille of zero gives an
// empty text.
std::string tirer(Alea& alea, const char* symboles, int taille) {
    const int nombreSymboles = static_cast<int>(std::char_traits<char>::length(symboles));
    std::string texte;
    for (int i = 0; i < taille; ++i)
        texte.push_back(symboles[alea.entier(0, nombreSymboles - 1)]);
    return texte;
}

// catalogue must not be empty, because its size is used as a modulus; ordonnances() ensures this
// through its reserve.
json lignesPrescrites(Alea& alea, const std::vector<json>& catalogue, int nombre) {
    json lignes = json::array();
    const int debut = alea.entier(0, static_cast<int>(catalogue.size()) - 1);
    for (int i = 0; i < nombre; ++i) {
        // Steps of seven, wrapping round, spread the choice: with 10 lines and a start of 4, the
        // picks are 4, 1, 8 and 5. The line is copied, so filling it in leaves the catalogue
        // untouched.
        json l = catalogue[static_cast<std::size_t>(debut + i * 7) % catalogue.size()];
        l["posologie"] = alea.choisir(posologies);
        l["duree"] = alea.choisir(durees);
        l["quantite"] = alea.choisir(quantites);
        l["non_substituable"] = alea.chance(0.15);
        lignes.push_back(std::move(l));
    }
    return lignes;
}

json patient(Alea& alea) {
    json p = json::object();
    p["nom"] = alea.choisir(nomsPatients);
    // This one draw governs age, unit and weight together, so they stay plausible: 2 to 11 months
    // goes with 4 to 10 kg, 1 to 86 years with 12 to 95 kg.
    const bool nourrisson = alea.chance(0.12);
    p["age"] = nourrisson ? alea.entier(2, 11) : alea.entier(1, 86);
    p["age_unite"] = nourrisson ? "mois" : "ans";
    // Weight is null about half the time and sex about one time in five, so that readers of the
    // data meet absent values.
    p["poids_kg"] = alea.chance(0.5) ? json(nourrisson ? alea.entier(4, 10) : alea.entier(12, 95))
                                     : json(nullptr);
    p["sexe"] = alea.chance(0.2) ? json(nullptr) : json(alea.chance(0.5) ? "F" : "M");
    return p;
}

// Every line of the round, or only the first ones, each as the pharmacy sends it.
json lignesDuTour(const json& lignes, std::size_t combien, bool substituer) {
    json envoyees = json::array();
    // "ordre" is the line's zero-based position in the prescription. combien may exceed the number
    // of lines; the second test caps it.
    for (std::size_t ordre = 0; ordre < combien && ordre < lignes.size(); ++ordre) {
        const bool remplace = substituer && !lignes[ordre]["non_substituable"].get<bool>();
        envoyees.push_back({{"ordre", static_cast<int>(ordre)},
                            {"quantite", lignes[ordre]["quantite"]},
                            {"substitue_par", remplace ? "Générique du laboratoire Orphéa" : ""}});
        // Cleared after the first line whether or not it was replaced, so at most one line carries
        // a substitute, and none does when the first is not substitutable.
        substituer = false;
    }
    return envoyees;
}

} // namespace

std::vector<json> lignesCatalogue(const std::filesystem::path& fichier, std::size_t nombre) {
    std::ifstream flux(fichier, std::ios::binary);
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // fails is_object() just as the null of an unopened file does.
    const json base = flux ? json::parse(flux, nullptr, false) : json();
    if (!base.is_object() || !base.contains("medicaments") || !base["medicaments"].is_array())
        return lignesFixes();
    const json& medicaments = base["medicaments"];

    // Lowers ASCII letters only; the bytes of accented letters pass unchanged. "Paracétamol"
    // therefore matches "paracétamol", but "PARACÉTAMOL" does not.
    const auto minuscules = [](std::string texte) {
        for (char& c : texte)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return texte;
    };
    // Five texts are required, and one unusable text drops the record. The ATC code is optional
    // and may be left empty.
    const auto utilisable = [&](const json& m) -> std::optional<json> {
        if (!m.is_object())
            return std::nullopt;
        const std::string nom = texteUtile(m, "Nom");
        const std::string dci = texteUtile(m, "DCI");
        const std::string forme = texteUtile(m, "Forme");
        const std::string conditionnement = texteUtile(m, "Conditionnement");
        const std::string amm = texteUtile(m, "AMM");
        if (nom.empty() || dci.empty() || forme.empty() || conditionnement.empty() || amm.empty())
            return std::nullopt;
        return ligne(nom, dci, forme, conditionnement, amm, texteUtile(m, "CodeATC"));
    };

    // First the everyday medicines the templates are made of, then others across the base.
    std::vector<json> lignes;
    // Takes the first usable record of each substance, in list order. A substance that isn't found
    // leaves no gap, so later ones move up one index, which matters to modeles(), where lines are
    // chosen by index.
    for (const char* substance : substancesCourantes) {
        for (const json& m : medicaments) {
            const auto trouvee = utilisable(m);
            if (trouvee && minuscules((*trouvee)["dci"].get<std::string>()) == substance) {
                lignes.push_back(*trouvee);
                break;
            }
        }
    }
    // Aims at about three candidates per wanted line, since some are unusable: 4000 medicines and
    // nombre 40 give 4000 / 121 = 33, so records 0, 33, 66 and so on are tried. The minimum of 1
    // keeps the loop advancing on a small base.
    const std::size_t pas = std::max<std::size_t>(1, medicaments.size() / (nombre * 3 + 1));
    for (std::size_t i = 0; i < medicaments.size() && lignes.size() < nombre; i += pas) {
        if (auto trouvee = utilisable(medicaments[i]))
            lignes.push_back(std::move(*trouvee));
    }
    return lignes.empty() ? lignesFixes() : lignes;
}

json ordonnances(const std::vector<json>& catalogue, int nombre, std::uint32_t graine) {
    Alea alea(graine);
    const std::vector<json> reserve = catalogue.empty() ? lignesFixes() : catalogue;
    constexpr const char* alphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    json liste = json::array();
    for (int i = 0; i < nombre; ++i) {
        json o = json::object();
        o["id"] = tirer(alea, alphabet, 22);
        // Kept as text, so that leading zeros survive.
        o["pin"] = tirer(alea, "0123456789", 4);
        o["cle_client"] = tirer(alea, "0123456789abcdef", 32);
        o["patient"] = patient(alea);
        // Cases repeat every nine prescriptions: 0 cancelled, 1 and 2 fully dispensed, 3 partly, 4
        // renewed, 5 with a substitute, 6 to 8 untouched. The age can still rule out a
        // cancellation or a dispensing.
        const int genre = i % 9;
        // Case 4 needs at least one renewal to show several rounds; the others get one about one
        // time in ten.
        const int renouvellements = genre == 4 ? alea.entier(1, 2) : (alea.chance(0.1) ? 1 : 0);
        o["renouvellements"] = renouvellements;
        // Case 3 takes at least two lines, so that dispensing the first leaves something
        // outstanding.
        const json lignes = lignesPrescrites(alea, reserve, alea.entier(genre == 3 ? 2 : 1, 4));
        o["lignes"] = lignes;
        // From about 150 days ago for the first to a few hours ago for the last.
        const std::int64_t age =
            nombre > 1 ? (150 * jour * (nombre - 1 - i)) / (nombre - 1) + alea.entier(1, 20) * 3600
                       : 3600;
        // With 31 prescriptions the ages fall by 5 days at a time, plus 1 to 20 hours. A single
        // prescription is given one hour, which also avoids dividing by nombre - 1 = 0.
        o["emise_il_y_a"] = age;

        json delivrances = json::array();
        // Drops a dispensing that would lie in the future or past the validity period, so the
        // cases below can list their rounds without checking dates.
        const auto delivrerSiPasse = [&](std::int64_t apres, json envoyees) {
            if (apres < age && apres < joursValidite * jour)
                delivrances.push_back({{"apres", apres}, {"lignes", std::move(envoyees)}});
        };
        const std::size_t toutes = lignes.size();
        // From 80 days on, a prescription of this case is neither cancelled nor dispensed.
        if (genre == 0 && age < 80 * jour) {
            o["annulation"] = alea.choisir(motifs);
        } else if (genre == 1 || genre == 2) {
            delivrerSiPasse(jour / 2, lignesDuTour(lignes, toutes, false));
        } else if (genre == 3) {
            delivrerSiPasse(jour / 3, lignesDuTour(lignes, 1, false));
        } else if (genre == 4) {
            delivrerSiPasse(jour, lignesDuTour(lignes, toutes, false));
            // Rounds start 30 days apart, two more than the required gap: days 1, 31 and 61 for
            // two renewals. On a prescription 40 days old, the round of day 61 is dropped.
            for (int tour = 1; tour <= renouvellements; ++tour)
                delivrerSiPasse(jour + tour * (joursEntreTours + 2) * jour,
                                lignesDuTour(lignes, toutes, false));
        } else if (genre == 5) {
            delivrerSiPasse(2 * jour, lignesDuTour(lignes, toutes, true));
        }
        o["delivrances"] = std::move(delivrances);
        liste.push_back(std::move(o));
    }
    return liste;
}

json modeles(const std::vector<json>& catalogue) {
    const std::vector<json> reserve = catalogue.empty() ? lignesFixes() : catalogue;
    // Copies a line and fills in its directions. The modulo keeps a short reserve usable: with
    // three lines, index 3 wraps to 0 and index 4 to 1.
    const auto prise = [&](std::size_t indice, const char* posologie, const char* duree,
                           const char* quantite) {
        json l = reserve[indice % reserve.size()];
        l["posologie"] = posologie;
        l["duree"] = duree;
        l["quantite"] = quantite;
        return l;
    };
    json liste = json::array();
    // The indices passed to prise() follow the order of substancesCourantes: 0 and 1 here, then 2
    // and 3, then 4. Reordering that list changes what the templates prescribe.
    liste.push_back(
        {{"nom", "Paludisme simple, adulte"},
         {"lignes",
          {prise(0, "4 comprimés matin et soir", "3 jours", "1 boîte"),
           prise(1, "1 comprimé toutes les 8 heures si fièvre", "5 jours", "1 boîte")}}});
    liste.push_back(
        {{"nom", "Angine, enfant"},
         {"lignes",
          {prise(2, "Selon le poids, 2 fois par jour", "7 jours", "1 boîte"),
           prise(3, "Selon le poids, toutes les 8 heures si douleur", "3 jours", "1 boîte")}}});
    liste.push_back(
        {{"nom", "Hypertension, suivi"},
         {"lignes", {prise(4, "1 comprimé par jour, le matin", "1 mois", "3 boîtes")}}});
    return liste;
}

} // namespace generateur_prescriptions
