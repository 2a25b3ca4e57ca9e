/*
 * Stores the favourites in a single SQLite table and gives coroutine access to it. Each operation
 * first awaits the shared connection, then hands ConnexionCachee::avec a lambda that does the SQL
 * work on the base it is given. The lambdas own the data they need and do not capture the helper.
 * Rows travel as JSON objects, and colonnesTable describes the columns for both reading and
 * insertion.
 */
#include "donnees/medicaments/favoris/favoris_db_helper.h"

#include "donnees/commun/lignes_base.h"

#include <array>
#include <stdexcept>

using lignes_base::Genre;
using socle::BaseDonnees;
using socle::Requete;

namespace {

// Nothing but _id is unique, so the same medicine can be stored twice. Every text column is NOT
// NULL without a default: an insertion that leaves one out or gives it null is refused by SQLite.
constexpr std::string_view sqlTableFavoris = "          CREATE TABLE favoris_table (\n"
                                             "            _id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                             "            nom TEXT NOT NULL,\n"
                                             "            dci TEXT NOT NULL,\n"
                                             "            classe TEXT NOT NULL,\n"
                                             "            forme TEXT NOT NULL,\n"
                                             "            conditionnement TEXT NOT NULL,\n"
                                             "            iconeconditionnement TEXT NOT NULL,\n"
                                             "            prixpublic TEXT NOT NULL,\n"
                                             "            effets TEXT NOT NULL,\n"
                                             "            interactions TEXT NOT NULL,\n"
                                             "            particularites TEXT NOT NULL,\n"
                                             "            laboratoire TEXT NOT NULL\n"
                                             "          )\n"
                                             "          ";

// Must stay in step with the table above: a column added there but not here would not be read
// back.
constexpr std::array<lignes_base::Colonne, 12> colonnesTable = {{
    {"_id", Genre::entier},
    {"nom", Genre::texte},
    {"dci", Genre::texte},
    {"classe", Genre::texte},
    {"forme", Genre::texte},
    {"conditionnement", Genre::texte},
    {"iconeconditionnement", Genre::texte},
    {"prixpublic", Genre::texte},
    {"effets", Genre::texte},
    {"interactions", Genre::texte},
    {"particularites", Genre::texte},
    {"laboratoire", Genre::texte},
}};

} // namespace

// Changing this name would open another file and leave the existing favourites behind.
QString FavorisDBHelper::nomFichier() {
    return QStringLiteral("FavorisDB.db");
}

// Built on the first call and kept until the program ends, so references to it can be held for
// good.
FavorisDBHelper& FavorisDBHelper::instance() {
    static FavorisDBHelper helper;
    return helper;
}

FavorisDBHelper::FavorisDBHelper()
    : _connexion(nomFichier(), &FavorisDBHelper::_onCreate, versionSchema, {},
                 // Only this PC holds the favourites.
                 base_chiffree::SiEndommagee::reprendreLesLignes) {}

QCoro::Task<std::shared_ptr<socle::BaseDonnees>> FavorisDBHelper::database() {
    return _connexion.connexion();
}

void FavorisDBHelper::_onCreate(BaseDonnees& base, int) {
    base.executer(sqlTableFavoris);
}

QCoro::Task<std::vector<nlohmann::ordered_json>> FavorisDBHelper::selectAllFavoris() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    auto lireTout = [](BaseDonnees& b) {
        std::vector<nlohmann::ordered_json> lignes;
        // The same array builds the column list and reads each row, which keeps positions and
        // names matched. Without a collation SQLite compares bytes, so "Zinc" comes before
        // "aspirine".
        Requete requete =
            b.preparer(lignes_base::selection(colonnesTable) + " FROM favoris_table ORDER BY nom");
        while (requete.etape())
            lignes.push_back(lignes_base::lire(requete, colonnesTable));
        return lignes;
    };
    std::vector<nlohmann::ordered_json> lignes =
        co_await ConnexionCachee::avec(std::move(base), std::move(lireTout));
    co_return lignes;
}

QCoro::Task<void> FavorisDBHelper::insertFav(nlohmann::ordered_json row) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return;
    // The row is moved into the lambda, which then owns it for as long as the operation lasts. The
    // inner lambda may capture by reference because it is used up within the transaction call.
    auto inserer = [ligne = std::move(row)](BaseDonnees& b) {
        b.transaction([&] {
            Requete requete =
                b.preparer(lignes_base::insertion("favoris_table", ligne, colonnesTable));
            // The statement was built from this same row; binding another one could put values
            // against the wrong columns. Binding must come before execution.
            lignes_base::lierLigne(requete, ligne);
            requete.executer();
        });
    };
    co_await ConnexionCachee::avec(std::move(base), std::move(inserer));
}

QCoro::Task<void> FavorisDBHelper::deleteFav(nlohmann::ordered_json row) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return;
    auto supprimer = [ligne = std::move(row)](BaseDonnees& b) {
        b.transaction([&] {
            // Only the name is compared: two favourites of one name in different forms both go.
            // Binding it as a parameter lets a name hold an apostrophe. When no row matches, the
            // statement still succeeds and deletes nothing.
            Requete requete = b.preparer("DELETE FROM favoris_table WHERE nom = ?");
            // A map without "nom" binds null, which matches no row.
            const auto nom = ligne.is_object() ? ligne.find("nom") : ligne.end();
            if (nom != ligne.end())
                lignes_base::lierValeur(requete, 1, *nom);
            else
                requete.lierNul(1);
            requete.executer();
        });
    };
    co_await ConnexionCachee::avec(std::move(base), std::move(supprimer));
}

// Answers 0 for an empty table and also when there is no connection; the first load then publishes
// an empty list without reading any row.
QCoro::Task<int> FavorisDBHelper::queryRowCount() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return 0;
    auto compter = [](BaseDonnees& b) {
        // COUNT(*) yields exactly one row, even for an empty table, so the ORDER BY has no effect
        // on the result.
        return static_cast<int>(
            lignes_base::premierEntier(b, "SELECT COUNT(*) FROM favoris_table ORDER BY nom"));
    };
    const int nombre = co_await ConnexionCachee::avec(std::move(base), std::move(compter));
    co_return nombre;
}

QCoro::Task<void> FavorisDBHelper::fermer() {
    return _connexion.fermer();
}
