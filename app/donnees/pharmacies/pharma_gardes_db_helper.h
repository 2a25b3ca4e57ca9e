#pragma once

#include "donnees/commun/connexion_cachee.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

// The on-duty rota: "GardeDB.db", schema version 1, one row per rota day of the last
// download in garde_table (replaced only as a whole); garde_version_table is created and
// left alone. Called on the UI thread; the statements run on the database worker.
class PharmaGardesDBHelper final {
public:
    static constexpr int versionSchema = 1;
    static QString nomFichier();

    static PharmaGardesDBHelper& instance();

    // The connection, opened on first use (single-flight) and then kept. Opening errors
    // reach the caller and nothing is kept, so the next call tries again.
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> database();

    // Create step of the file (public for the schema tests).
    static void _onCreate(socle::BaseDonnees& base, int version);

    // Replaces every rota day by these row maps (Garde::toMap), in one transaction with
    // one prepared insert. On any error the previous rows stay and the error goes on.
    QCoro::Task<void> replaceAllGardes(std::vector<nlohmann::ordered_json> rows);
    // Whether some row has exactly this day text (no reading of dates: "4.12.2026" is not
    // "04.12.2026").
    QCoro::Task<bool> hasEntryForDate(QString jour);
    // The pharmacies text of the first stored row (lowest _id) of this day; "" when there
    // is none.
    QCoro::Task<QString> selectCurrentPharmaciesOnCall(QString jour);
    // SELECT COUNT(*) FROM garde_table.
    QCoro::Task<int> queryRowCount();

    // Closes the connection; the next use opens the file again (tests).
    QCoro::Task<void> fermer();

private:
    PharmaGardesDBHelper();

    ConnexionCachee _connexion;
};
