#include "noyau/lignes_lisibles.h"

#include "noyau/base_donnees.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

namespace socle {

namespace {

constexpr std::int64_t premierRowid = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t dernierRowid = std::numeric_limits<std::int64_t>::max();

// Rowids tried one by one after a damaged one before the steps start to double.
constexpr std::int64_t essaisUnParUn = 1024;

// One statement of the damaged database, prepared without throwing: a statement that
// cannot be prepared stands for a part that cannot be read. Reset after each use: a damaged
// page puts the connection in an error state that lasts as long as some statement keeps
// its read transaction open.
class Instruction final {
public:
    Instruction(sqlite3* base, const std::string& sql) {
        if (sqlite3_prepare_v2(base, sql.c_str(), int(sql.size()), &_instruction, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(_instruction);
            _instruction = nullptr;
        }
    }
    ~Instruction() { sqlite3_finalize(_instruction); }
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

    explicit operator bool() const { return _instruction != nullptr; }
    sqlite3_stmt* get() const { return _instruction; }

private:
    sqlite3_stmt* _instruction = nullptr;
};

std::string nomSql(const std::string& nom) {
    std::string resultat = "\"";
    for (const char c : nom) {
        if (c == '"')
            resultat += '"';
        resultat += c;
    }
    return resultat + '"';
}

std::vector<std::string> textes(sqlite3* base, const std::string& sql, int colonne) {
    std::vector<std::string> resultat;
    const Instruction instruction(base, sql);
    if (!instruction)
        return resultat;
    while (sqlite3_step(instruction.get()) == SQLITE_ROW) {
        const auto* texte =
            reinterpret_cast<const char*>(sqlite3_column_text(instruction.get(), colonne));
        resultat.emplace_back(texte != nullptr ? texte : "");
    }
    return resultat;
}

// The tables of the new database, in the order they were created.
std::vector<std::string> tables(sqlite3* base) {
    return textes(base,
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                  "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                  0);
}

std::vector<std::string> colonnes(sqlite3* base, const std::string& table) {
    return textes(base, "PRAGMA table_info(" + nomSql(table) + ")", 1);
}

// What a search for the first row from a rowid on found: whether the way to it could be
// read, and its rowid (none when no row lies there).
struct Sondage {
    bool lisible = false;
    std::optional<std::int64_t> rowid;
};

Sondage sonder(sqlite3_stmt* sonde, std::int64_t depuis) {
    sqlite3_reset(sonde);
    sqlite3_bind_int64(sonde, 1, depuis);
    const int resultat = sqlite3_step(sonde);
    Sondage sondage;
    if (resultat == SQLITE_ROW) {
        sondage.lisible = true;
        sondage.rowid = sqlite3_column_int64(sonde, 0);
    } else if (resultat == SQLITE_DONE) {
        sondage.lisible = true;
    }
    sqlite3_reset(sonde);
    return sondage;
}

// Where reading goes on after `depuis`, the first rowid whose way cannot be read: the
// first rowid from which a row (or the end) can be found again; nullopt when none can be.
// One by one at first, so that no readable row is passed over; after that by steps that
// double, and once one lands beyond the damage, narrowed down to its first rowid.
std::optional<std::int64_t> apresLesDegats(sqlite3_stmt* sonde, std::int64_t depuis) {
    std::int64_t echec = depuis;
    std::int64_t pas = 1;
    for (std::int64_t essais = 0;; ++essais) {
        if (essais >= essaisUnParUn)
            pas = pas > dernierRowid / 2 ? dernierRowid : pas * 2;
        if (echec > dernierRowid - pas)
            return std::nullopt;
        const std::int64_t essai = echec + pas;
        if (!sonder(sonde, essai).lisible) {
            echec = essai;
            continue;
        }
        // Between the last failure and this success, the first rowid that reads.
        std::int64_t lisible = essai;
        while (lisible - echec > 1) {
            const std::int64_t milieu = echec + (lisible - echec) / 2;
            if (sonder(sonde, milieu).lisible)
                lisible = milieu;
            else
                echec = milieu;
        }
        return lisible;
    }
}

[[noreturn]] void leverCible(sqlite3* cible, int resultat) {
    throw ErreurBase(resultat & 0xff, sqlite3_extended_errcode(cible), sqlite3_errmsg(cible));
}

std::optional<std::int64_t> suivant(std::int64_t rowid) {
    return rowid == dernierRowid ? std::nullopt : std::optional(rowid + 1);
}

// Copies the readable rows of one table; answers how many.
std::int64_t reprendreTable(sqlite3* source, sqlite3* cible, const std::string& table,
                            bool& pertes) {
    const std::vector<std::string> dansCible = colonnes(cible, table);
    // A table the old file does not hold (an older design) is no loss.
    const std::vector<std::string> dansSource = colonnes(source, table);
    std::vector<std::string> communes;
    for (const std::string& colonne : dansCible)
        if (std::find(dansSource.begin(), dansSource.end(), colonne) != dansSource.end())
            communes.push_back(colonne);
    if (communes.empty())
        return 0;

    std::string liste;
    std::string parametres;
    for (const std::string& colonne : communes) {
        liste += (liste.empty() ? "" : ", ") + nomSql(colonne);
        parametres += parametres.empty() ? "?" : ", ?";
    }
    const std::string nom = nomSql(table);
    const Instruction lecture(source, "SELECT rowid, " + liste + " FROM " + nom +
                                          " WHERE rowid >= ?1 ORDER BY rowid");
    const Instruction sonde(source, "SELECT rowid FROM " + nom +
                                        " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");
    if (!lecture || !sonde) {
        pertes = true;
        return 0;
    }
    const std::string sqlInsertion =
        "INSERT OR IGNORE INTO " + nom + " (" + liste + ") VALUES (" + parametres + ")";
    const Instruction insertion(cible, sqlInsertion);
    if (!insertion)
        leverCible(cible, sqlite3_errcode(cible));

    std::int64_t reprises = 0;
    std::optional<std::int64_t> depuis = premierRowid;
    while (depuis) {
        sqlite3_stmt* l = lecture.get();
        sqlite3_reset(l);
        sqlite3_bind_int64(l, 1, *depuis);
        int resultat = SQLITE_ROW;
        while (depuis && (resultat = sqlite3_step(l)) == SQLITE_ROW) {
            for (int i = 0; i < int(communes.size()); ++i)
                sqlite3_bind_value(insertion.get(), i + 1, sqlite3_column_value(l, i + 1));
            const int ecrit = sqlite3_step(insertion.get());
            sqlite3_reset(insertion.get());
            if (ecrit != SQLITE_DONE)
                leverCible(cible, ecrit);
            ++reprises;
            depuis = suivant(sqlite3_column_int64(l, 0));
        }
        sqlite3_reset(l);
        if (!depuis || resultat == SQLITE_DONE)
            break;
        pertes = true;
        // The row itself cannot be read (a damaged overflow page): the next one. Or the way
        // to it cannot: past the damaged stretch.
        const Sondage sondage = sonder(sonde.get(), *depuis);
        if (!sondage.lisible)
            depuis = apresLesDegats(sonde.get(), *depuis);
        else if (sondage.rowid)
            depuis = suivant(*sondage.rowid);
        else
            depuis.reset();
    }
    return reprises;
}

} // namespace

LignesReprises reprendreLignesLisibles(BaseDonnees& source, BaseDonnees& cible) {
    LignesReprises resultat;
    // Without its list of tables, nothing of the old file can be found.
    if (textes(source.poignee(), "SELECT count(*) FROM sqlite_master", 0).empty()) {
        resultat.pertes = true;
        return resultat;
    }
    cible.transaction([&] {
        for (const std::string& table : tables(cible.poignee()))
            resultat.lignes +=
                reprendreTable(source.poignee(), cible.poignee(), table, resultat.pertes);
    });
    return resultat;
}

} // namespace socle
