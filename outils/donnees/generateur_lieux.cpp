/*
 * Draws pharmacies, duty rotas and health facilities at random from the word lists below and the
 * towns of geographie. The constructor builds the pharmacies and splits those of each town into
 * duty groups; gardes later reads these groups without changing them, while etablissements draws
 * from a source of its own. Draws are taken in sequence, so adding, removing or reordering one
 * changes what later draws from the same source give. Placeholders, empty texts, nulls and
 * left-out keys are mixed in at set rates, so code reading the result has to cope with them.
 */
#include "generateur_lieux.h"

#include "geographie.h"
#include "texte.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

using json = nlohmann::ordered_json;

namespace {

// Placeholder text for an absent value, used beside empty strings, nulls and missing keys.
const char* const sansInfo = "Pas d'information disponible";

// Two forms are kept because French contracts "de" with "le": "Face le marché" takes the first,
// "Près du marché" the second. A new entry needs both.
struct Repere {
    const char* face; // "le marché"
    const char* de;   // "du marché"
};

constexpr Repere reperes[] = {
    {"l'école publique", "de l'école publique"},
    {"la station-service", "de la station-service"},
    {"le marché", "du marché"},
    {"la gendarmerie", "de la gendarmerie"},
    {"le lycée bilingue", "du lycée bilingue"},
    {"la mairie", "de la mairie"},
    {"l'hôpital de district", "de l'hôpital de district"},
    {"la mosquée centrale", "de la mosquée centrale"},
    {"l'église catholique", "de l'église catholique"},
    {"la boulangerie", "de la boulangerie"},
    {"la gare routière", "de la gare routière"},
    {"le commissariat", "du commissariat"},
    {"la poste", "de la poste"},
    {"la banque", "de la banque"},
    {"le stade", "du stade"},
    {"le rond-point", "du rond-point"},
    {"l'agence de voyages", "de l'agence de voyages"},
    {"la cathédrale", "de la cathédrale"},
    {"l'université", "de l'université"},
    {"le camp militaire", "du camp militaire"},
    {"le supermarché", "du supermarché"},
    {"l'école maternelle", "de l'école maternelle"},
    {"le temple protestant", "du temple protestant"},
};

constexpr const char* reperesAnglais[] = {
    "Opposite the main market",     "Near the post office", "Behind the council hall",
    "Opposite the filling station", "Near the roundabout",  "Beside the Presbyterian church",
    "Opposite the motor park",      "Near the grand stand",
};

// Each entry is put straight after "Pharmacie ", so it carries its own preposition or article
// where it needs one: "Pharmacie de l'Espoir", "Pharmacie Horizon".
constexpr const char* qualites[] = {
    "de l'Espoir",
    "de la Paix",
    "du Bonheur",
    "de la Grâce",
    "de l'Avenir",
    "de la Santé",
    "du Soleil",
    "de la Providence",
    "du Salut",
    "de la Confiance",
    "de l'Unité",
    "de la Fraternité",
    "du Progrès",
    "de la Victoire",
    "de l'Émergence",
    "de l'Amitié",
    "de la Renaissance",
    "du Réconfort",
    "de la Bienveillance",
    "Bethesda",
    "Béthel",
    "Shalom",
    "Emmanuel",
    "Élite",
    "Horizon",
    "La Colombe",
    "Les Palmiers",
    "Le Baobab",
    "L'Étoile",
    "Arc-en-Ciel",
    "Source de Vie",
    "Vie Nouvelle",
    "Main de Dieu",
    "Divine Miséricorde",
    "de l'Espérance",
    "Les Lauriers",
    "Le Flamboyant",
    "de l'Harmonie",
    "Hosanna",
    "Ébène",
};

constexpr const char* saints[] = {
    "Sainte Thérèse", "Saint Joseph",   "Saint Michel",  "Sainte Anne",
    "Notre-Dame",     "Saint Paul",     "Sainte Rita",   "Saint Luc",
    "Sainte Marie",   "Saint Pierre",   "Saint Esprit",  "Sainte Monique",
    "Saint Jean",     "Saint François", "Sainte Cécile", "Saint Augustin",
};

constexpr const char* lieuxNoms[] = {
    "du Marché",     "de la Gare",       "du Carrefour",  "de la Poste",   "du Lac",
    "du Rond-Point", "de la Cathédrale", "de la Mosquée", "du Stade",      "du Centre",
    "de l'Hôpital",  "de la Mairie",     "du Port",       "de l'Aéroport", "du Plateau",
    "des Cocotiers", "du Rail",          "de la Rivière", "des Manguiers", "de la Corniche",
    "du Boulevard",  "de la Préfecture",
};

constexpr const char* nomsFamille[] = {
    "Mbarga", "Atangana", "Fouda",     "Ngo Bassa", "Kamga",   "Tchinda", "Nkwenti",
    "Njoya",  "Bello",    "Abdoulaye", "Ndongo",    "Essomba", "Eyenga",  "Tabi",
    "Manga",  "Onana",    "Ekambi",    "Mvondo",    "Nana",    "Tamba",   "Djoumessi",
    "Fonkou", "Nkeng",    "Achu",      "Ngwa",      "Ayuk",    "Ebai",    "Hamidou",
    "Sali",   "Oumarou",  "Nguemo",    "Bilong",    "Ewane",   "Tchoua",  "Mefire",
};

constexpr const char* prenoms[] = {
    "Jean",    "Marie",     "Paul",    "Christine", "Emmanuel",  "Brigitte",  "Serge",  "Aïcha",
    "Hamadou", "Fadimatou", "Boris",   "Carine",    "Théophile", "Joséphine", "Moussa", "Estelle",
    "Gervais", "Pélagie",   "Achille", "Hortense",  "Ibrahim",   "Nadège",    "Roger",  "Solange",
    "Yves",    "Clarisse",  "Blaise",  "Félicité",  "Oumarou",   "Mireille",  "Hélène", "Étienne",
};

constexpr const char* nomsAnglais[] = {
    "Good Shepherd", "Hope",    "Unity",    "Providence", "Divine",  "St. Mary",
    "Grace",         "Mercy",   "Bethany",  "Victory",    "Kingdom", "Sunrise",
    "Living Water",  "Trinity", "Covenant", "Peace",
};

// Three digits each: contact adds six drawn digits to reach the nine that ecrireNumero cuts up.
constexpr const char* prefixesMobiles[] = {
    "650", "651", "652", "653", "654", "655", "656", "657", "658", "659", "670", "671",
    "672", "673", "674", "675", "676", "677", "678", "679", "680", "681", "682", "683",
    "690", "691", "692", "693", "694", "695", "696", "697", "698", "699", "620",
};

// Facilities list their services in this order, since the table is walked from top to bottom with
// one draw per entry.
constexpr const char* services[] = {
    "Médecine générale",
    "Pédiatrie",
    "Maternité",
    "Chirurgie",
    "Laboratoire",
    "Radiologie",
    "Pharmacie",
    "Urgences",
    "Gynécologie",
    "Ophtalmologie",
    "Dentisterie",
    "Vaccination",
    "Consultation prénatale",
    "Planning familial",
    "Dépistage VIH",
    "Prise en charge du paludisme",
    "Kinésithérapie",
    "Imagerie médicale",
    "Hospitalisation",
    "Cardiologie",
    "Échographie",
    "Bloc opératoire",
    "Néonatologie",
};

// The first entry is also picked by its index for most hospitals, so the round-the-clock text must
// stay in front.
constexpr const char* heures[] = {
    "24h/24 - 7j/7",
    "Lundi - Vendredi : 7h30 - 15h30",
    "Lundi - Samedi : 8h - 18h ; urgences 24h/24",
    "Tous les jours : 7h - 19h",
    "Lundi - Vendredi : 8h - 17h, samedi : 8h - 13h",
};

constexpr const char* infosComplementaires[] = {
    "Urgences 24h/24",
    "Service de garde le week-end",
    "Ambulance disponible",
    "Accepte les assurances maladie",
    "Centre de diagnostic et de traitement de la tuberculose",
    "Centre de traitement agréé VIH",
    "Consultations spécialisées sur rendez-vous",
};

constexpr const char* confessions[] = {"Catholique", "Protestant", "Adventiste",
                                       "Islamique",  "Municipal",  "Baptiste"};

// Builds text rather than a number, so leading zeros survive.
std::string chiffres(Alea& alea, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('0' + alea.entier(0, 9)));
    return s;
}

// Nine digits written as people write them.
std::string ecrireNumero(Alea& alea, const std::string& n) {
    // Cuts 3-2-2-2: "677123456" gives "677", "12", "34" and "56". A shorter text would give empty
    // pieces or make substr throw.
    const std::string a = n.substr(0, 3), b = n.substr(3, 2), c = n.substr(5, 2),
                      d = n.substr(7, 2);
    // The weights add up to 100 and so read as percentages. Their position is the case number
    // below, the tenth falling to the default branch; a weight and its case have to move together.
    static constexpr std::array<int, 10> poids{35, 15, 10, 15, 8, 4, 5, 5, 1, 2};
    switch (alea.indicePondere(poids)) {
    case 0:
        return a + " " + b + " " + c + " " + d;
    case 1:
        return n;
    case 2:
        // Sets the first digit apart: "6 77 12 34 56".
        return n.substr(0, 1) + " " + n.substr(1, 2) + " " + b + " " + c + " " + d;
    case 3:
        return "+237 " + a + " " + b + " " + c + " " + d;
    case 4:
        return "+237" + n;
    case 5:
        return "(+237) " + a + " " + b + " " + c + " " + d;
    case 6:
        return "00237 " + a + " " + b + " " + c + " " + d;
    case 7:
        return "+237 " + n.substr(0, 1) + " " + n.substr(1, 2) + " " + b + " " + c + " " + d;
    case 8:
        return "237 " + a + " " + b + " " + c + " " + d;
    default:
        return a + "-" + b + "-" + c + "-" + d;
    }
}

// Millionths of a degree as a decimal text with 4 to 6 fraction digits.
std::string degres(long millioniemes, int decimales) {
    // The sign is written separately because the whole part of a value such as -500000 is 0, which
    // would lose the minus.
    const bool negatif = millioniemes < 0;
    const long absolu = std::labs(millioniemes);
    long fraction = absolu % 1000000;
    // Surplus digits are cut off, not rounded. With four decimals, 4048512 has the fraction 48512,
    // which becomes 485 and is printed padded as "4.0485"; without the padding it would read
    // 4.485.
    for (int i = decimales; i < 6; ++i)
        fraction /= 10;
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%s%ld.%0*ld", negatif ? "-" : "", absolu / 1000000,
                  decimales, fraction);
    return tampon;
}

} // namespace

// The three numbers keep the derived sources apart, so draws for facilities do not shift those for
// pharmacies. For the rotas just a seed is stored, as gardes makes a fresh source for each day
// from it.
GenerateurLieux::GenerateurLieux(const Alea& alea)
    : _alea(alea.derive(3)), _aleaEtablissements(alea.derive(5)),
      _graineGardes(alea.derive(4).brut()) {
    genererPharmacies();
}

std::string GenerateurLieux::nomUnique(std::set<std::string>& pris, const std::string& nom,
                                       const std::string& repli) {
    std::string candidat = nom;
    // Tries the name alone, then with the fallback, then with the fallback and "II", then "III".
    // The set holds lower-case names without accents, so two names differing in case or accents
    // alone count as the same, while the returned text keeps its spelling. A successful insert
    // both tests and reserves the name.
    for (int i = 0; i < 4; ++i) {
        if (pris.insert(texte::minuscules(texte::sansAccents(candidat))).second)
            return candidat;
        if (i == 0)
            candidat = nom + " " + repli;
        else
            candidat = nom + " " + repli + " " + std::string(i == 1 ? "II" : "III");
    }
    // Last resort once the four forms are taken: the bare name with 2, 3 and so on until one is
    // free, which is why the loop has no bound.
    for (int i = 2;; ++i) {
        candidat = nom + " " + std::to_string(i);
        if (pris.insert(texte::minuscules(texte::sansAccents(candidat))).second)
            return candidat;
    }
}

std::string GenerateurLieux::nomPharmacie(std::size_t region, std::size_t ville) {
    const geographie::Region& r = geographie::regions()[region];
    const geographie::Ville& v = r.villes[ville];
    // Drawn before the kind of name is known, because the quarter also serves as the fallback for
    // a double.
    const std::string quartier = _alea.choisir(v.quartiers);
    std::string nom;
    // The chance is drawn in anglophone regions alone, so changing that flag for a region also
    // shifts the draws that follow.
    if (r.anglophone && _alea.chance(0.5)) {
        nom = std::string(_alea.choisir(nomsAnglais)) + " Pharmacy";
    } else {
        // One draw against rising limits: 30% quarter, 25% quality, 15% saint, 20% place, 10%
        // family name. For "Centre-ville" the first band falls through to the second, which then
        // covers 55%.
        const double tire = _alea.reel();
        if (tire < 0.30 && quartier != "Centre-ville")
            nom = "Pharmacie " + quartier;
        else if (tire < 0.55)
            nom = std::string("Pharmacie ") + _alea.choisir(qualites);
        else if (tire < 0.70)
            nom = std::string("Pharmacie ") + _alea.choisir(saints);
        else if (tire < 0.90)
            nom = std::string("Pharmacie ") + _alea.choisir(lieuxNoms);
        else
            nom = std::string("Pharmacie ") + _alea.choisir(nomsFamille);
    }
    // "Centre-ville" does not tell one town from another, so there the town's name is the
    // fallback.
    return nomUnique(_nomsPharmacies, nom, quartier == "Centre-ville" ? v.nom : quartier);
}

std::string GenerateurLieux::emplacement(Alea& alea, std::size_t region, std::size_t ville) const {
    const geographie::Region& r = geographie::regions()[region];
    const std::string quartier = alea.choisir(r.villes[ville].quartiers);
    if (r.anglophone && alea.chance(0.4))
        return std::string(alea.choisir(reperesAnglais)) + ", " + quartier;
    // Drawn even when the form chosen next, such as "Carrefour" or "Descente", does without a
    // landmark. Moving it into the cases that use it would change later draws.
    const Repere& repere = alea.choisir(reperes);
    // Ten outcomes, the last being the default branch. Forms with "face" or "derrière" take the
    // plain landmark; those with "à côté", "près" or "à 50 m" take the one with "de".
    switch (alea.entier(0, 9)) {
    case 0:
        return std::string("Face ") + repere.face;
    case 1:
        return std::string("À côté ") + repere.de;
    case 2:
        return "Carrefour " + quartier;
    case 3:
        return quartier + ", face " + repere.face;
    case 4:
        return quartier + ", derrière " + repere.face;
    case 5:
        return "Entrée " + quartier;
    case 6:
        return "Rue principale, " + quartier;
    case 7:
        return quartier + ", à 50 m " + repere.de;
    case 8:
        return std::string("Près ") + repere.de + ", " + quartier;
    default:
        return "Descente " + quartier;
    }
}

std::string GenerateurLieux::contact(Alea& alea, std::size_t region, int nombreMax) const {
    const geographie::Region& r = geographie::regions()[region];
    const int nombre = alea.entier(1, nombreMax);
    static constexpr const char* separateurs[] = {" / ", "/", " ; ", ";", ", ", ","};
    // Drawn once, so the numbers of one contact are joined in the same way even though each may be
    // written differently.
    const std::string separateur = alea.choisir(separateurs);
    std::string texteContact;
    for (int i = 0; i < nombre; ++i) {
        // The first number is a landline more often than the later ones. Both kinds end in six
        // drawn digits, so the region's landline prefix has to be three digits long as well.
        const bool fixe = alea.chance(i == 0 ? 0.3 : 0.15);
        const std::string n = fixe ? std::string(r.prefixeFixe) + chiffres(alea, 6)
                                   : std::string(alea.choisir(prefixesMobiles)) + chiffres(alea, 6);
        if (i > 0)
            texteContact += separateur;
        texteContact += ecrireNumero(alea, n);
    }
    return texteContact;
}

std::string GenerateurLieux::coordonnees(Alea& alea, std::size_t region, std::size_t ville) const {
    const geographie::Ville& v = geographie::regions()[region].villes[ville];
    // Latitude and longitude are shifted separately, which spreads the points over a square in
    // degrees, not a circle. The centre and the radius are in millionths of a degree, as degres
    // expects.
    const long lat = v.latitude + alea.entier(-v.rayon, v.rayon);
    const long lon = v.longitude + alea.entier(-v.rayon, v.rayon);
    // Six decimals in 70% of cases; the rest are shared between four and five. Both coordinates of
    // a point get the same number.
    const int decimales = alea.chance(0.7) ? 6 : alea.entier(4, 5);
    return degres(lat, decimales) + (alea.chance(0.6) ? ", " : ",") + degres(lon, decimales);
}

void GenerateurLieux::genererPharmacies() {
    const auto regions = geographie::regions();
    for (std::size_t ri = 0; ri < regions.size(); ++ri) {
        for (std::size_t vi = 0; vi < regions[ri].villes.size(); ++vi) {
            const geographie::Ville& v = regions[ri].villes[vi];
            // Positions in _officines of this town's pharmacies, later dealt out into its duty
            // groups.
            std::vector<std::size_t> membres;
            for (int k = 0; k < v.pharmacies; ++k) {
                json p = json::object();
                const std::string nom = nomPharmacie(ri, vi);
                p["Nom"] = nom;
                p["Region"] = regions[ri].nom;
                // Below 0.005 the town is empty, from there up to 0.01 the key is left out, and
                // the remaining 99% carry the name.
                const double tireVille = _alea.reel();
                if (tireVille < 0.005)
                    p["Ville"] = "";
                else if (tireVille >= 0.01)
                    p["Ville"] = v.nom;

                // Bands of 8% placeholder, 2% "#", 2% empty and 1% null; the other 87% get a real
                // description.
                const double tireEmpl = _alea.reel();
                if (tireEmpl < 0.08)
                    p["Emplacement"] = sansInfo;
                else if (tireEmpl < 0.10)
                    p["Emplacement"] = "#";
                else if (tireEmpl < 0.12)
                    p["Emplacement"] = "";
                else if (tireEmpl < 0.13)
                    p["Emplacement"] = nullptr;
                else
                    p["Emplacement"] = emplacement(_alea, ri, vi);

                // 3% empty, 1% null, 1% without the key and 95% with one to three numbers. The gap
                // between 0.04 and 0.05 is what leaves the key out.
                const double tireContact = _alea.reel();
                if (tireContact < 0.03)
                    p["Contact"] = "";
                else if (tireContact < 0.04)
                    p["Contact"] = nullptr;
                else if (tireContact >= 0.05)
                    p["Contact"] = contact(_alea, ri, 3);

                // 10% placeholder, 3% empty, 2% without the key, 85% with coordinates.
                const double tireCoord = _alea.reel();
                if (tireCoord < 0.10)
                    p["Coordonnees"] = sansInfo;
                else if (tireCoord < 0.13)
                    p["Coordonnees"] = "";
                else if (tireCoord >= 0.15)
                    p["Coordonnees"] = coordonnees(_alea, ri, vi);

                // The size is read before the push, so it is the index of the pharmacy about to be
                // added. The unaltered name goes to _officines, where gardes looks it up by that
                // index.
                membres.push_back(_officines.size());
                _officines.push_back({nom});
                _pharmacies.push_back(std::move(p));
            }

            // Duty groups of the town: about eight pharmacies each, two groups at least.
            _alea.melanger(membres);
            const int n = static_cast<int>(membres.size());
            // Up to three pharmacies get a group each, and none gives no group. Beyond that, 4
            // gives (4 + 4) / 8 = 1, raised to 2; 20 gives 3; 100 gives 13, lowered to 12.
            const int nombreGroupes = n <= 3 ? n : std::clamp((n + 4) / 8, 2, 12);
            GroupesVille groupes;
            groupes.groupes.resize(static_cast<std::size_t>(nombreGroupes));
            // Dealt out in turn, so group sizes differ by one at most: 20 pharmacies in 3 groups
            // make 7, 7 and 6. With no group there is no member either, and the remainder by zero
            // is not reached.
            for (std::size_t i = 0; i < membres.size(); ++i)
                groupes.groupes[i % static_cast<std::size_t>(nombreGroupes)].push_back(membres[i]);
            // Undoes the shuffle inside a group, so its names come out in directory order.
            for (auto& g : groupes.groupes)
                std::sort(g.begin(), g.end());
            // Pushed even when empty, so that there is one entry per town; gardes uses the
            // position of the entry to stagger the towns.
            _groupes.push_back(std::move(groupes));
        }
    }
}

json GenerateurLieux::gardes(const DateCivile& debut, int jours) const {
    // Weeks counted from Monday 5 January 1970.
    const long lundiOrigine = DateCivile(1970, 1, 5).jours();
    json liste = json::array();
    for (int i = 0; i < jours; ++i) {
        const DateCivile jour = debut.plusJours(i);
        // Whole weeks since that Monday, so the number changes on Mondays: 11 January 1970 is in
        // week 0, the 12th in week 1. The group index below relies on it not being negative.
        const long semaine = (jour.jours() - lundiOrigine) / 7;
        // The slips of a given day depend on that day only.
        Alea alea = Alea(_graineGardes).derive(static_cast<std::uint32_t>(jour.jours()));

        std::vector<std::string> noms;
        for (std::size_t v = 0; v < _groupes.size(); ++v) {
            const auto& groupes = _groupes[v].groupes;
            // A town without pharmacies has no group, and the remainder below would divide by
            // zero.
            if (groupes.empty())
                continue;
            // A town moves on to its next group each week and starts again after the last; adding
            // its position keeps towns out of step. In week 2900, with three groups each, town 0
            // has group 2 and town 1 has group 0. The seven days of a week share the same group.
            const auto& groupe = groupes[static_cast<std::size_t>(
                (semaine + static_cast<long>(v)) % static_cast<long>(groupes.size()))];
            for (const std::size_t indice : groupe) {
                std::string nom = _officines[indice].nom;
                // The rota is typed by hand: case, accents and blanks are not always those of
                // the directory.
                const double tire = alea.reel();
                // A single draw, so a name gets one alteration at most: 2% upper case, 1% without
                // accents, 1.5% a leading blank, 1.5% a trailing one. Matching against the
                // directory has to allow for these.
                if (tire < 0.02)
                    nom = texte::majuscules(nom);
                else if (tire < 0.03)
                    nom = texte::sansAccents(nom);
                else if (tire < 0.045)
                    nom = " " + nom;
                else if (tire < 0.06)
                    nom += " ";
                noms.push_back(std::move(nom));
            }
        }
        std::string pharmacies = texte::joindre(noms, "#");
        // A separator at the end makes a plain split yield an empty last name.
        if (alea.chance(0.05))
            pharmacies += "#";

        json entree = json::object();
        entree["Date"] = jour.pointee();
        // Runs from 1 to 8 with the week, whatever the number of groups in a town: week 2900 gives
        // "Groupe 5". It does not tell which group of a town is on duty.
        entree["Groupe"] = "Groupe " + std::to_string(semaine % 8 + 1);
        entree["Pharmacies"] = pharmacies;
        liste.push_back(std::move(entree));
    }
    return liste;
}

json GenerateurLieux::etablissements() {
    // A reference to the member, not a copy, so the draws made here advance the state kept by the
    // object.
    Alea& alea = _aleaEtablissements;
    const auto regions = geographie::regions();
    // Local to the call: names are unique within this list, without regard to those of the
    // pharmacies.
    std::set<std::string> pris;
    json liste = json::array();

    const auto ajouter = [&](std::size_t ri, std::size_t vi, const std::string& nomVoulu,
                             const std::string& type) {
        const geographie::Region& r = regions[ri];
        const geographie::Ville& v = r.villes[vi];
        const std::string nom = nomUnique(pris, nomVoulu, v.nom);
        // Made from the name once it is unique, then shared by the mail address, the site and the
        // file names, which therefore agree with one another.
        const std::string slug = texte::identifiant(nom);
        json e = json::object();
        e["Nom"] = nom;
        e["Region"] = r.nom;
        e["Ville"] = v.nom;
        e["Type"] = type;
        e["Emplacement"] = alea.chance(0.1) ? std::string(sansInfo) : emplacement(alea, ri, vi);
        e["Contact"] = alea.chance(0.08) ? std::string(sansInfo) : contact(alea, ri, 2);
        e["Coordonnees"] = alea.chance(0.1) ? std::string(sansInfo) : coordonnees(alea, ri, vi);

        std::vector<std::string> offerts;
        // One independent draw per service: of the 23, a hospital offers about 13 on average and
        // other types about 5. The comparison is exact, so "hospital" in lower case gets the lower
        // rate.
        for (const char* s : services)
            if (alea.chance(type == "Hospital" ? 0.55 : 0.2))
                offerts.emplace_back(s);
        // Keeps the joined text from being empty when no draw succeeds.
        if (offerts.empty())
            offerts.emplace_back("Médecine générale");
        e["Services"] = alea.chance(0.05) ? std::string(sansInfo) : texte::joindre(offerts, ", ");

        const double tireMail = alea.reel();
        // Half are empty, 10% are the placeholder and 40% an address. The .example domain is
        // reserved, so the address belongs to nobody.
        e["EMail"] = tireMail < 0.5   ? std::string()
                     : tireMail < 0.6 ? std::string(sansInfo)
                                      : "contact@" + slug + ".example";
        const double tireSite = alea.reel();
        // 70% empty, 10% placeholder, then 10% without a scheme and 10% with one, so a reader
        // meets both forms.
        e["SiteWeb"] = tireSite < 0.7   ? std::string()
                       : tireSite < 0.8 ? std::string(sansInfo)
                       : tireSite < 0.9 ? "www." + slug + ".example"
                                        : "https://www." + slug + ".example";
        const double tireResp = alea.reel();
        // 60% a doctor's name, 30% the placeholder, 10% empty.
        e["Responsable"] =
            tireResp < 0.6
                ? "Dr " + std::string(alea.choisir(prenoms)) + " " + alea.choisir(nomsFamille)
                : (tireResp < 0.9 ? std::string(sansInfo) : std::string());
        // The second chance is drawn when the first fails, which gives 50% a text, 25% the
        // placeholder and 25% empty.
        e["InfoComp"] = alea.chance(0.5)
                            ? std::string(alea.choisir(infosComplementaires))
                            : (alea.chance(0.5) ? std::string(sansInfo) : std::string());
        // Hospitals take the round-the-clock text in 70% of cases. The rest, and the other types,
        // get the placeholder one time in ten or else a draw from the whole table, where that text
        // can come up again.
        e["Heures"] = type == "Hospital" && alea.chance(0.7) ? std::string(heures[0])
                      : alea.chance(0.1)                     ? std::string(sansInfo)
                                                             : std::string(alea.choisir(heures));
        e["Logo"] = alea.chance(0.4) ? "logo_" + slug + ".png" : std::string();
        e["FichierImage"] = alea.chance(0.3) ? slug + ".jpg" : std::string();
        liste.push_back(std::move(e));
    };

    for (std::size_t ri = 0; ri < regions.size(); ++ri) {
        const geographie::Region& r = regions[ri];
        const std::string chefLieu = r.villes.front().nom;
        // An index, not an iterator, since the list may reallocate as entries are added.
        const std::size_t premierDeLaRegion = liste.size();
        ajouter(ri, 0,
                r.anglophone && alea.chance(0.5) ? chefLieu + " Regional Hospital"
                                                 : "Hôpital Régional de " + chefLieu,
                "Hospital");
        for (std::size_t vi = 0; vi < r.villes.size(); ++vi) {
            const geographie::Ville& v = r.villes[vi];
            // The number of pharmacies stands for the size of the town in the counts below.
            const int grandeur = v.pharmacies;
            ajouter(ri, vi, std::string("Hôpital de District de ") + v.nom, "Hospital");
            // One more district hospital per full 40 pharmacies: none at 39, two at 100.
            for (int k = 0; k < grandeur / 40; ++k)
                ajouter(ri, vi, "Hôpital de District de " + std::string(alea.choisir(v.quartiers)),
                        "Hospital");
            ajouter(ri, vi, std::string("Centre Médical d'Arrondissement de ") + v.nom, "Centre");
            // One at least and ten at most: 20 pharmacies give 1 + 2 = 3, and the ceiling is
            // reached at 72.
            const int csi = std::min(10, 1 + grandeur / 8);
            for (int k = 0; k < csi; ++k) {
                const std::string quartier = alea.choisir(v.quartiers);
                ajouter(ri, vi,
                        "Centre de Santé Intégré de " +
                            (quartier == "Centre-ville" ? std::string(v.nom) : quartier),
                        "Centre");
            }
            // Zero is possible in a town of whatever size, hence the check after the loop. With 45
            // pharmacies the draw is from 0 to 3.
            const int dispensaires = alea.entier(0, std::min(4, 1 + grandeur / 20));
            for (int k = 0; k < dispensaires; ++k)
                ajouter(ri, vi,
                        std::string("Dispensaire ") + alea.choisir(confessions) + " de " +
                            alea.choisir(v.quartiers),
                        "Dispensaire");
        }
        // Every region lists the three kinds of facility: one dispensary at least.
        const bool sansDispensaire =
            std::none_of(liste.begin() + static_cast<std::ptrdiff_t>(premierDeLaRegion),
                         liste.end(), [](const json& e) { return e["Type"] == "Dispensaire"; });
        // The search starts at the region's first entry, so a dispensary of an earlier region does
        // not count. The one added goes to the first town.
        if (sansDispensaire)
            ajouter(ri, 0,
                    std::string("Dispensaire ") + alea.choisir(confessions) + " de " + chefLieu,
                    "Dispensaire");
    }
    // A few entries whose type the screens do not know: they are listed in no tab.
    ajouter(1, 0, "Clinique de l'Espérance", "Clinique");
    // Regions and towns are given here by position, so reordering geographie moves these entries
    // elsewhere.
    ajouter(4, 0, "Clinique Bonanjo", "Clinique");
    ajouter(7, 0, "Polyclinique du Centre", "Clinique");
    // The lower-case type differs from "Hospital", so the entry also misses the hospital rates for
    // services and opening hours.
    ajouter(4, 0, "Hôpital de la Mission de Bonabéri", "hospital");
    // Needs a tenth region with at least three towns, as the indices are not checked.
    ajouter(9, 2, "Centre de santé de Kumba Town", "Centre de santé");
    return liste;
}
