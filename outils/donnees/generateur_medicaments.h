#pragma once

#include "alea.h"
#include "catalogue.h"
#include "date_civile.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The medicine base ("medBaseJSON.php", and the first-install asset of the same form) and
// the leaflets ("medNoticesJSON.php"). Records carry what the real register carries: trade
// names in families of presentations, real substances and class texts, the authorisation
// number and dates in every state, and the slips of a hand-kept register (missing keys,
// nulls, numbers instead of texts, dates in another shape, a few doubly encoded texts).
class GenerateurMedicaments final {
public:
    // The date the register's copy stands at: the dates of the base are spread around it.
    static DateCivile dateRegistre();

    explicit GenerateurMedicaments(const Alea& alea);

    // {"version", "dpmlStand", "medicaments": [...]} with exactly `nombre` records.
    nlohmann::ordered_json base(int nombre);
    // {"version", "notices": {id: {...}}}; the same for every size of base.
    nlohmann::ordered_json notices();

private:
    struct Famille {
        const catalogue::Molecule* molecule;
        std::size_t indiceMolecule;
        std::string nom;
        std::string dci;
        std::string classe;
        std::string laboratoire;
        std::string fabricant;
    };

    nlohmann::ordered_json medicament(const Famille& famille, const catalogue::VoieDosages& voie,
                                      const std::string& dosage);
    Famille nouvelleFamille(std::size_t indiceMolecule);
    std::string nomCommercial(const catalogue::Molecule& molecule, const std::string& laboratoire);
    std::string texteClasse(const catalogue::Molecule& molecule);
    std::string texteDci(const catalogue::Molecule& molecule);
    void prix(nlohmann::ordered_json& objet, const catalogue::Voie& voie);
    void datesAmm(nlohmann::ordered_json& objet, int anneeMin);
    std::string numeroAmm(int annee);
    void abimerUnTexte(nlohmann::ordered_json& objet);
    nlohmann::ordered_json notice(const catalogue::Molecule& molecule, char voie);

    Alea _alea;
    Alea _aleaNotices;
    std::vector<std::vector<catalogue::VoieDosages>> _voies;
    // Leaflet id of each (substance, route); some ids have no leaflet in the document.
    std::map<std::pair<std::size_t, char>, std::string> _idsNotices;
    std::set<std::string> _nomsPris;
    std::set<std::string> _ammPris;
};
