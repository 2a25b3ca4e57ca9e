#include "donnees/pharmacies/remplacement_table.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace remplacement_table {

void remplacerTout(socle::BaseDonnees& base, std::string_view table,
                   std::span<const lignes_base::Colonne> permises,
                   const std::vector<nlohmann::ordered_json>& lignes) {
    // The statement comes from the first map and the allowed column names only; the
    // values are always bound, so a row never changes what the SQL does.
    std::string sqlInsertion;
    std::vector<std::string> cles;
    if (!lignes.empty()) {
        sqlInsertion = lignes_base::insertion(table, lignes.front(), permises);
        cles = lignes_base::cles(lignes.front());
        for (std::size_t i = 1; i < lignes.size(); ++i) {
            if (!lignes_base::memesCles(lignes[i], cles))
                throw std::invalid_argument("la ligne " + std::to_string(i) + " de " +
                                            std::string(table) +
                                            " n'a pas les colonnes de la première");
        }
    }
    const std::string sqlSuppression = "DELETE FROM " + std::string(table);
    base.transaction([&] {
        base.executer(sqlSuppression);
        if (lignes.empty())
            return;
        socle::Requete insertion = base.preparer(sqlInsertion);
        for (const nlohmann::ordered_json& ligne : lignes) {
            lignes_base::lierLigne(insertion, ligne);
            insertion.executer();
            insertion.reinitialiser();
        }
    });
}

} // namespace remplacement_table
