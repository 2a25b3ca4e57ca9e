#pragma once

#include "donnees/commun/connexion_cachee.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

// The favourites: "FavorisDB.db", schema version 1, rows of Medicament::toFavMap (eleven
// texts) plus _id. Nothing prevents two rows for the same medicine. Called on the UI
// thread; the statements run on the database worker in the order issued.
class FavorisDBHelper final {
public:
    static constexpr int versionSchema = 1;
    static QString nomFichier();

    static FavorisDBHelper& instance();

    // The connection, opened on first use (_initDatabase, single-flight) and then kept.
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> database();

    static void _onCreate(socle::BaseDonnees& base, int version);

    // Every row, all columns, ordered by nom (byte-wise, so case-sensitive).
    QCoro::Task<std::vector<nlohmann::ordered_json>> selectAllFavoris();
    // Inserts one row map (its keys name the columns; only favoris_table's columns are
    // accepted) in one transaction.
    QCoro::Task<void> insertFav(nlohmann::ordered_json row);
    // Deletes, in one transaction, every row whose nom is the row map's "nom": all the
    // favourites of that name go, whatever their form and pack.
    QCoro::Task<void> deleteFav(nlohmann::ordered_json row);
    QCoro::Task<int> queryRowCount();

    // Closes the connection; the next use opens the file again (tests).
    QCoro::Task<void> fermer();

private:
    FavorisDBHelper();

    ConnexionCachee _connexion;
};
