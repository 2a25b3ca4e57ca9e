#pragma once

#include "donnees/commun/lignes_base.h"
#include "noyau/base_donnees.h"

#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <vector>

// Bulk replacement of a whole table of the place databases. Runs on the database worker.
namespace remplacement_table {

// Replaces every row of `table` by `lignes`, as one atomic step: one transaction in which
// every row is deleted, then each map inserted in list order with one prepared statement,
// its keys naming the columns and its values bound as arguments. Either the table holds
// exactly the new rows, or it keeps its old content whole and the error goes on to the
// caller. Throws std::invalid_argument, before anything is written, when a map is not an
// object, names a column that is not in `permises`, or has other keys than the first map.
// An empty list empties the table.
void remplacerTout(socle::BaseDonnees& base, std::string_view table,
                   std::span<const lignes_base::Colonne> permises,
                   const std::vector<nlohmann::ordered_json>& lignes);

} // namespace remplacement_table
