#pragma once

#include "alea.h"
#include "date_civile.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// The pharmacy directory ("pharmaPureJSON.php"), its on-duty rota ("gardePureJSON.php") and
// the medical facilities ("infraPureJSON.php"), in every region and several towns of each.
class GenerateurLieux final {
public:
    explicit GenerateurLieux(const Alea& alea);

    // The directory: a list of pharmacy objects, grouped by town as the service lists them
    // (not sorted by name).
    const nlohmann::ordered_json& pharmacies() const { return _pharmacies; }
    // The rota from `debut` for `jours` days. Each town splits its pharmacies into groups that
    // take the duty in turn, a week each (Monday to Sunday). A given day always gets the same
    // entry, whatever the first day of the rota.
    nlohmann::ordered_json gardes(const DateCivile& debut, int jours) const;
    nlohmann::ordered_json etablissements();

private:
    struct Officine {
        std::string nom;
    };
    struct GroupesVille {
        std::vector<std::vector<std::size_t>> groupes;
    };

    void genererPharmacies();
    std::string nomPharmacie(std::size_t region, std::size_t ville);
    std::string emplacement(Alea& alea, std::size_t region, std::size_t ville) const;
    std::string contact(Alea& alea, std::size_t region, int nombreMax) const;
    std::string coordonnees(Alea& alea, std::size_t region, std::size_t ville) const;
    std::string nomUnique(std::set<std::string>& pris, const std::string& nom,
                          const std::string& repli);

    Alea _alea;
    Alea _aleaEtablissements;
    std::uint32_t _graineGardes;
    nlohmann::ordered_json _pharmacies = nlohmann::ordered_json::array();
    std::vector<Officine> _officines;
    std::vector<GroupesVille> _groupes;
    std::set<std::string> _nomsPharmacies;
};
