#pragma once

#include <cstdint>

namespace socle {

class BaseDonnees;

// What reprendreLignesLisibles carried over.
struct LignesReprises {
    // Rows written into the new database.
    std::int64_t lignes = 0;
    // Whether some part of the old database could not be read (rows, or a whole table).
    bool pertes = false;
};

// Carries every row that can still be read from a damaged database (`source`) into a new
// one of the same design (`cible`, its tables already created), in one transaction of
// `cible`. For each table of `cible` that `source` holds too, the columns of both are
// copied, row after row in rowid order, with INSERT OR IGNORE (a row the new table
// refuses is left out); a table of `source` that cannot be read is skipped.
//
// A damaged page stops a plain scan of the table, but the rows of the pages after it can
// still be found: the scan starts again after the first rowid whose row cannot be read,
// and where even finding a row fails, after the damaged stretch of rowids (tried one by
// one, then by steps that double, narrowed down again once a readable row is found).
// Runs on the database worker; a failure of `cible` goes on to the caller.
LignesReprises reprendreLignesLisibles(BaseDonnees& source, BaseDonnees& cible);

} // namespace socle
