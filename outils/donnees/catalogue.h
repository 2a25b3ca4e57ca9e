#pragma once

#include <span>
#include <string>
#include <vector>

// The fixed tables the sample data are drawn from: active substances with their ATC codes,
// the pharmacological class texts of the register, galenic forms and packs, leaflet phrases,
// laboratories and manufacturers. Substances and classes are real (international
// non-proprietary names, ATC codes, class texts as the register writes them); every trade
// name, laboratory and manufacturer is made up.
namespace catalogue {

// Group of a substance, for the leaflet phrases.
enum class Profil {
    antalgique,
    ains,
    corticoide,
    antibacterien,
    antifongique,
    antihistaminique,
    antipaludique,
    vermifuge,
    antiseptique,
    antispasmodique,
    antiviral,
    cardiovasculaire,
    dermatologie,
    diabete,
    endocrinologie,
    gastro,
    gynecologie,
    hemostase,
    cancerologie,
    neurologie,
    ophtalmologie,
    pneumologie,
    urologie,
    vitamines,
    anesthesie,
    autre,
};

// Class texts a substance is filed under, '|' between texts, the usual one first.
struct Classes {
    const char* textes;
    Profil profil;
};

struct Molecule {
    const char* dci;
    const char* atc;
    const Classes* classes;
    // Routes and strengths: "C:500 mg|1 g;S:125 mg/5 ml" (route code, ':', strengths
    // separated by '|'; routes separated by ';'; an empty list means no strength).
    const char* voies;
    // How common the substance is on the market.
    int poids;
};

// A route of administration: its form texts, packaging keywords, packs and price range.
struct Voie {
    char code;
    std::vector<const char*> formes;
    std::vector<const char*> icones;
    std::vector<const char*> conditionnements;
    int prixMin;
    int prixMax;
};

struct PhrasesNotice {
    std::vector<const char*> frequents;
    std::vector<const char*> rares;
    std::vector<const char*> interactions;
};

std::span<const Molecule> molecules();
const Voie& voie(char code);
const PhrasesNotice& phrases(Profil profil);

std::span<const char* const> laboratoires();
std::span<const char* const> fabricants();
std::span<const char* const> particularites();
// Short side-effect and interaction notes of the base itself.
std::span<const char* const> effetsCourts();
std::span<const char* const> interactionsCourtes();

// Pieces of made-up trade names.
std::span<const char* const> debutsNom();
std::span<const char* const> milieuxNom();
std::span<const char* const> finsNom();
std::span<const char* const> complementsNom();

// One route of a substance with its strengths.
struct VoieDosages {
    char code;
    std::vector<std::string> dosages;
};
std::vector<VoieDosages> lireVoies(const char* voies);

} // namespace catalogue
