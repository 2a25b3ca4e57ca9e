#pragma once

#include "donnees/commun/connexion_cachee.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

// The pharmacy directory: "PharmaciesDB.db", schema version 1, the directory in
// pharma_table (replaced only as a whole) and the append-only pharma_version_table.
// Called on the UI thread; the statements run on the database worker, so a reader sees
// either the old directory or the new one, never a mix.
class PharmaDBHelper final {
public:
    static constexpr int versionSchema = 1;
    static QString nomFichier();

    static PharmaDBHelper& instance();

    // The connection, opened on first use (single-flight: concurrent first calls share
    // one opening) and then kept. Opening errors reach the caller and nothing is kept, so
    // the next call tries again.
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> database();

    // Create step of the file (public for the schema tests).
    static void _onCreate(socle::BaseDonnees& base, int version);

    // Every row of pharma_table, all columns (_id first), in ascending _id order; read
    // with Pharmacie::fromDbRow.
    QCoro::Task<std::vector<nlohmann::ordered_json>> queryAllRows();
    // SELECT COUNT(*) FROM pharma_table.
    QCoro::Task<int> queryRowCount();
    // Appends one row to pharma_version_table; answers its id.
    QCoro::Task<std::int64_t> insertVersion(std::int64_t version);
    // Replaces the whole directory by these row maps (Pharmacie::toMap), in one
    // transaction with one prepared insert. On any error the previous rows stay and the
    // error goes on to the caller.
    QCoro::Task<void> replaceAllPharmacies(std::vector<nlohmann::ordered_json> rows);

    // Closes the connection; the next use opens the file again (tests).
    QCoro::Task<void> fermer();

private:
    PharmaDBHelper();

    ConnexionCachee _connexion;
};
