/*
 * Fills a keyed SQLCipher table straight through the C interface. The constructor opens the file,
 * applies the key, creates the table and prepares one insertion, which remplacer then reuses for
 * each row. Replacing and emptying each run in their own transaction, and a failed statement there
 * becomes an exception with SQLite's message.
 */
#include "insertion_brute.h"

#include "donnees/medicaments/medicaments_db_helper.h"

#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* sqlInsertion =
    "INSERT INTO medicaments_table (nom, dci, classe, forme, conditionnement, "
    "iconeconditionnement, prixpublic, effets, interactions, particularites, laboratoire, amm, "
    "dateautorisation, finamm, fabricant, fabricantdifferent, correspondancedpml, codeatc, "
    "prixsource, noticeid) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
    "?15, ?16, ?17, ?18, ?19, ?20)";

// Parameter of fabricantdifferent; the texts take the others in order.
constexpr int parametreFabricantDifferent = 16;

} // namespace

InsertionBrute::InsertionBrute(const std::string& chemin, const std::string& cle, int cacheKio) {
    if (sqlite3_open_v2(chemin.c_str(), &_base, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("ouverture impossible");
    // The key has to be given before anything reads or writes the file, so this comes ahead of the
    // other statements.
    executer(("PRAGMA key = '" + cle + "'").c_str());
    if (cacheKio != 0)
        executer(("PRAGMA cache_size = -" + std::to_string(cacheKio)).c_str());
    // The application's statement; the benchmark reopens its file, so the table may exist.
    std::string table(MedicamentsDBHelper::sqlTableMedicaments());
    // 12 is the length of "CREATE TABLE", so only those words are swapped.
    table.replace(table.find("CREATE TABLE"), 12, "CREATE TABLE IF NOT EXISTS");
    executer(table.c_str());
    // Preparing checks the table and its columns, so it has to follow the creation.
    if (sqlite3_prepare_v2(_base, sqlInsertion, -1, &_insertion, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(_base));
}

InsertionBrute::~InsertionBrute() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(_insertion);
    sqlite3_close(_base);
}

void InsertionBrute::executer(const char* sql) {
    if (sqlite3_exec(_base, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(_base)) + " (" +
                                 std::string(sql).substr(0, 40) + ")");
}

void InsertionBrute::remplacer(const std::vector<Ligne>& lignes) {
    executer("BEGIN IMMEDIATE");
    executer("DELETE FROM medicaments_table");
    for (const Ligne& ligne : lignes) {
        int parametre = 1;
        for (const std::string& texte : ligne.textes) {
            // The first fifteen texts take parameters 1 to 15. At the sixteenth, the integer is
            // bound to 16 and the text moves on to 17, so the nineteenth text ends at 20.
            if (parametre == parametreFabricantDifferent)
                sqlite3_bind_int64(_insertion, parametre++, ligne.fabricantDifferent);
            // SQLITE_STATIC means SQLite keeps only the pointer, so the strings in lignes must
            // stay unchanged until the step has run.
            sqlite3_bind_text(_insertion, parametre++, texte.data(), static_cast<int>(texte.size()),
                              SQLITE_STATIC);
        }
        if (sqlite3_step(_insertion) != SQLITE_DONE) {
            // Copied first, because the reset and the rollback can replace the connection's
            // message.
            const std::string message = sqlite3_errmsg(_base);
            sqlite3_reset(_insertion);
            executer("ROLLBACK");
            throw std::runtime_error(message);
        }
        // A statement that has run must be reset before it can be bound again.
        sqlite3_reset(_insertion);
    }
    executer("COMMIT");
}

void InsertionBrute::vider() {
    executer("BEGIN IMMEDIATE");
    executer("DELETE FROM medicaments_table");
    executer("COMMIT");
}

std::int64_t InsertionBrute::nombreLignes() {
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(_base, "SELECT COUNT(*) FROM medicaments_table", -1, &requete, nullptr);
    // Stays -1 when no count could be read, which differs from the 0 of an empty table.
    std::int64_t n = -1;
    if (sqlite3_step(requete) == SQLITE_ROW)
        n = sqlite3_column_int64(requete, 0);
    sqlite3_finalize(requete);
    return n;
}
