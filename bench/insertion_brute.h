#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The floor the bulk load is measured against: the same rows inserted into the same table
// of a keyed SQLCipher file, straight through the C interface, in one transaction with one
// prepared statement and texts bound without copies. Nothing else: no record, no row map,
// no worker thread.
class InsertionBrute final {
public:
    // One row of medicaments_table, in column order: nineteen texts and
    // fabricantdifferent.
    struct Ligne {
        std::array<std::string, 19> textes;
        std::int64_t fabricantDifferent = 0;
    };

    // Creates (or opens) the file, applies the key first ("PRAGMA key = '<cle>'") and
    // creates medicaments_table with the application's statement; a page cache of
    // `cacheKio` KiB when it is not 0 (else SQLite's default). Throws on failure.
    InsertionBrute(const std::string& chemin, const std::string& cle, int cacheKio = 0);
    ~InsertionBrute();
    InsertionBrute(const InsertionBrute&) = delete;
    InsertionBrute& operator=(const InsertionBrute&) = delete;

    // Every row deleted, then each given row inserted, in one transaction.
    void remplacer(const std::vector<Ligne>& lignes);
    // Every row deleted, in one transaction.
    void vider();
    std::int64_t nombreLignes();

private:
    void executer(const char* sql);

    sqlite3* _base = nullptr;
    sqlite3_stmt* _insertion = nullptr;
};
