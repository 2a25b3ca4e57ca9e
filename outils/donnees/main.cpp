// generateur_donnees: the deterministic sample data of the stand-in service and the
// first-install medicine base.
//
//   generateur_donnees [--sortie <dossier>] [--asset <fichier>] [--medicaments <n>]
//                      [--date <aaaa-mm-jj>|today] [--graine <n>]
//
// --sortie writes the service's documents into the folder, under the names of the
// endpoints; --asset writes the first-install medicine base (the document of
// "medBaseJSON.php"), and the built-in services document "solutions.json" beside it. The same
// options always give the same bytes; the rota starts the day before --date (default: today), since
// the rota day changes at 09:00, and runs 60 days on.

#include "actualites.h"
#include "alea.h"
#include "date_civile.h"
#include "documents.h"
#include "generateur_lieux.h"
#include "generateur_medicaments.h"
#include "solutions.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

namespace {

using json = nlohmann::ordered_json;

// Used when no --graine is given. It only has to stay fixed: changing it changes the sample data
// of every run that relies on the default.
constexpr std::uint32_t graineParDefaut = 20261201;
constexpr int medicamentsParDefaut = 6000;
// Counts the extra day before the reference date, the reference date itself and the 60 days after
// it: 1 + 1 + 60. With --date 2026-03-10 the rota starts on 2026-03-09 and its last day is
// 2026-05-09.
constexpr int joursDeGarde = 62;
// Version of the medicine database's schema, part 0 of the all-versions document.
constexpr const char* versionSchemaMedicaments = "2";

// The defaults make a run with only an output path valid. An empty sortie or asset means that this
// output is not wanted, and lireOptions refuses the case where both are empty.
struct Options {
    std::optional<std::filesystem::path> sortie;
    std::optional<std::filesystem::path> asset;
    int medicaments = medicamentsParDefaut;
    DateCivile date = DateCivile::aujourdhui();
    std::uint32_t graine = graineParDefaut;
};

// The stream is a parameter because requested help goes to standard output, while a usage error
// prints the same text on standard error.
void afficherUsage(std::ostream& flux) {
    flux << "Usage : generateur_donnees [--sortie <dossier>] [--asset <fichier>]\n"
            "                           [--medicaments <n>] [--date <aaaa-mm-jj>|today]\n"
            "                           [--graine <n>]\n"
            "  --sortie       écrit les documents du service dans le dossier\n"
            "  --asset        écrit la base de médicaments de première installation\n"
            "                 (et solutions.json dans le même dossier)\n"
            "  --medicaments  nombre de médicaments (défaut "
         << medicamentsParDefaut
         << ")\n"
            "  --date         jour de garde de référence (défaut : aujourd'hui)\n"
            "  --graine       graine du générateur (défaut "
         << graineParDefaut << ")\n";
}

// Succeeds only if the whole text is one number that fits T: "12a", "+5" and an empty text all
// fail. After "12a" the value already holds 12, so the caller must drop it when the result is
// false.
template <typename T> bool lireNombre(const std::string& texte, T& valeur) {
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc{} && fin == texte.data() + texte.size();
}

// Holds the options to run with, or the exit code to stop with: 0 after help, 2 after a usage
// error. Arguments are read from left to right, so a repeated option keeps its last value and help
// ends the reading at once.
std::variant<Options, int> lireOptions(int argc, char** argv) {
    Options options;
    const auto echec = [](const std::string& message) {
        std::cerr << "generateur_donnees: " << message << '\n';
        afficherUsage(std::cerr);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--aide" || option == "--help") {
            afficherUsage(std::cout);
            return 0;
        }
        // Help is tested above because it takes no value. Every other option needs one, so a last
        // argument standing alone is an error; the dashes only decide which message it gets.
        if (i + 1 >= argc)
            return echec(option.starts_with("--") ? "valeur manquante après " + option
                                                  : "option inconnue : " + option);
        const std::string valeur = argv[++i];
        if (option == "--sortie") {
            options.sortie = valeur;
        } else if (option == "--asset") {
            options.asset = valeur;
        } else if (option == "--medicaments") {
            // The parse comes first in the chain, so the bounds are checked on a number that was
            // really read. Both 1 and 1000000 are accepted.
            if (!lireNombre(valeur, options.medicaments) || options.medicaments < 1 ||
                options.medicaments > 1000000)
                return echec("nombre de médicaments invalide : " + valeur);
        } else if (option == "--date") {
            if (valeur == "today" || valeur == "aujourdhui") {
                options.date = DateCivile::aujourdhui();
            } else {
                const auto date = DateCivile::lire(valeur);
                if (!date)
                    return echec("date invalide (aaaa-mm-jj attendu) : " + valeur);
                options.date = *date;
            }
        } else if (option == "--graine") {
            // The target is an unsigned 32-bit number, so the parse itself refuses "-1" and
            // 4294967296; no range check is needed here.
            if (!lireNombre(valeur, options.graine))
                return echec("graine invalide : " + valeur);
        } else {
            return echec("option inconnue : " + option);
        }
    }
    if (!options.sortie && !options.asset)
        return echec("rien à écrire : donner --sortie et/ou --asset");
    return options;
}

// Writes the asset pair, the service folder, or both, from a single generation. One Alea feeds
// both generators, so one seed governs medicines and places alike.
void generer(const Options& options) {
    const Alea alea(options.graine);
    GenerateurMedicaments medicaments(alea);
    // Built whichever output is asked for, since both write it. It is serialised once, so the
    // built-in base and the served one are the same bytes.
    const json base = medicaments.base(options.medicaments);
    const std::string texteBase = documents::serialiser(base);

    if (options.asset) {
        documents::ecrire(*options.asset, texteBase);
        // For a bare file name such as "base.json" the parent path is empty, and the document
        // lands in the current folder.
        documents::ecrire(options.asset->parent_path() / "solutions.json",
                          documents::serialiser(solutions::documentAsset()));
    }
    if (!options.sortie)
        return;

    const std::filesystem::path& dossier = *options.sortie;
    // Taken from the generator object that has already produced the base, so keep this call after
    // base().
    const json notices = medicaments.notices();
    GenerateurLieux lieux(alea);
    const std::string textePharmacies = documents::serialiser(lieux.pharmacies());
    const std::string texteGardes =
        documents::serialiser(lieux.gardes(options.date.plusJours(-1), joursDeGarde));
    const std::string texteEtablissements = documents::serialiser(lieux.etablissements());

    // These versions are computed from the serialised text, and the same strings are written
    // below, so each number belongs to the exact bytes served.
    const int versionPharmacies = documents::version(textePharmacies);
    const int versionGardes = documents::version(texteGardes);
    json versions = json::object();
    // Five parts joined by "#", in the order schema, pharmacies, rota, medicines, notices;
    // versions 11 and 22 for pharmacies and rota would begin "2#11#22#". The notices version must
    // be a JSON string, or get throws.
    versions["lesVersions"] = std::string(versionSchemaMedicaments) + "#" +
                              std::to_string(versionPharmacies) + "#" +
                              std::to_string(versionGardes) + "#" + base["version"].dump() + "#" +
                              notices["version"].get<std::string>();

    documents::ecrire(dossier / "medBaseJSON.php", texteBase);
    documents::ecrire(dossier / "medNoticesJSON.php", documents::serialiser(notices));
    documents::ecrire(dossier / "pharmaPureJSON.php", textePharmacies);
    // Plain text rather than JSON: the same number as part 1 of the all-versions document,
    // followed by a line end.
    documents::ecrire(dossier / "pharmaDBVersionJSON.php",
                      std::to_string(versionPharmacies) + "\n");
    documents::ecrire(dossier / "gardePureJSON.php", texteGardes);
    documents::ecrire(dossier / "infraPureJSON.php", texteEtablissements);
    std::filesystem::create_directories(dossier / "ordonnances");
    documents::ecrire(dossier / "ordonnances" / "messages.php",
                      documents::serialiser(actualites::messages()));
    documents::ecrire(dossier / "solutionsJSON.php",
                      documents::serialiser(solutions::documentServi()));
    // Written last: a reader that sees the new versions finds the new documents.
    documents::ecrire(dossier / "allVersionJSON.php", documents::serialiser(versions));
}

} // namespace

int main(int argc, char** argv) {
    const auto lues = lireOptions(argc, argv);
    if (const int* code = std::get_if<int>(&lues))
        return *code;
    // Exit code 1 marks a failed generation, as opposed to 2 for bad arguments. Documents written
    // before the exception stay on disk.
    try {
        generer(std::get<Options>(lues));
    } catch (const std::exception& erreur) {
        std::cerr << "generateur_donnees: " << erreur.what() << '\n';
        return 1;
    }
    return 0;
}
