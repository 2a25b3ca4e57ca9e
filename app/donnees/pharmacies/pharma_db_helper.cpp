/*
 * Keeps the pharmacy directory and a growing list of version numbers in one SQLite file, reached
 * through a single cached connection. The row operations share one path: await database(), then
 * hand the connection and a callable to ConnexionCachee::avec, whose result comes back to the
 * coroutine. The callables own what they capture, so they hold no reference to the helper or to
 * coroutine locals. The columns for reading and for writing come from one array, which has to stay
 * in step with the CREATE TABLE text.
 */
#include "donnees/pharmacies/pharma_db_helper.h"

#include "donnees/commun/lignes_base.h"
#include "donnees/pharmacies/remplacement_table.h"

#include <array>

using lignes_base::Genre;
using socle::BaseDonnees;
using socle::Requete;

namespace {

constexpr std::string_view sqlTableVersions = "CREATE TABLE pharma_version_table (\n"
                                              "  versid INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                              "  colverstable INTEGER\n"
                                              ")";

constexpr std::string_view sqlTablePharmacies = "CREATE TABLE pharma_table (\n"
                                                "  _id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                                "  nom TEXT NOT NULL,\n"
                                                "  region TEXT NOT NULL,\n"
                                                "  ville TEXT NOT NULL,\n"
                                                "  emplacement TEXT NOT NULL,\n"
                                                "  contact TEXT NOT NULL,\n"
                                                "  coordonnees TEXT NOT NULL\n"
                                                ")";

// Every column of pharma_table, in table order.
constexpr std::array<lignes_base::Colonne, 7> colonnesTable = {{
    {"_id", Genre::entier},
    {"nom", Genre::texte},
    {"region", Genre::texte},
    {"ville", Genre::texte},
    {"emplacement", Genre::texte},
    {"contact", Genre::texte},
    {"coordonnees", Genre::texte},
}};

// The columns a row map may name: every one but _id.
constexpr std::span<const lignes_base::Colonne> colonnesEcrites{colonnesTable.data() + 1,
                                                                colonnesTable.size() - 1};

// One column array both builds the SELECT and decodes the rows, so the positions agree. The SQL
// text is static and built once, on the first call. An empty table gives an empty vector.
std::vector<nlohmann::ordered_json> lireTout(BaseDonnees& base) {
    static const std::string sql =
        lignes_base::selection(colonnesTable) + " FROM pharma_table ORDER BY _id";
    std::vector<nlohmann::ordered_json> lignes;
    Requete requete = base.preparer(sql);
    while (requete.etape())
        lignes.push_back(lignes_base::lire(requete, colonnesTable));
    return lignes;
}

// last_insert_rowid() belongs to the connection, so it has to follow the insert at once on the
// same base: another insert in between would change the answer. With AUTOINCREMENT an id is not
// used again, even after its row is deleted.
std::int64_t ajouterVersion(BaseDonnees& base, std::int64_t version) {
    Requete insertion =
        base.preparer("INSERT INTO pharma_version_table (colverstable) VALUES (?1)");
    insertion.lier(1, version);
    insertion.executer();
    return lignes_base::premierEntier(base, "SELECT last_insert_rowid()");
}

} // namespace

QString PharmaDBHelper::nomFichier() {
    return QStringLiteral("PharmaciesDB.db");
}

PharmaDBHelper& PharmaDBHelper::instance() {
    static PharmaDBHelper helper;
    return helper;
}

PharmaDBHelper::PharmaDBHelper()
    : _connexion(nomFichier(), &PharmaDBHelper::_onCreate, versionSchema) {}

QCoro::Task<std::shared_ptr<BaseDonnees>> PharmaDBHelper::database() {
    return _connexion.connexion();
}

// Neither statement says IF NOT EXISTS, so this step suits only a file without these tables; a
// second run on the same file would fail.
void PharmaDBHelper::_onCreate(BaseDonnees& base, int) {
    base.executer(sqlTableVersions);
    base.executer(sqlTablePharmacies);
}

QCoro::Task<std::vector<nlohmann::ordered_json>> PharmaDBHelper::queryAllRows() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    std::vector<nlohmann::ordered_json> lignes =
        co_await ConnexionCachee::avec(std::move(base), &lireTout);
    co_return lignes;
}

QCoro::Task<int> PharmaDBHelper::queryRowCount() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    auto compter = [](BaseDonnees& b) {
        return static_cast<int>(lignes_base::premierEntier(b, "SELECT COUNT(*) FROM pharma_table"));
    };
    const int nombre = co_await ConnexionCachee::avec(std::move(base), std::move(compter));
    co_return nombre;
}

QCoro::Task<std::int64_t> PharmaDBHelper::insertVersion(std::int64_t version) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    auto ajouter = [version](BaseDonnees& b) { return ajouterVersion(b, version); };
    const std::int64_t id = co_await ConnexionCachee::avec(std::move(base), std::move(ajouter));
    co_return id;
}

QCoro::Task<void> PharmaDBHelper::replaceAllPharmacies(std::vector<nlohmann::ordered_json> rows) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    // Shared ownership lets the callable be copied without copying the rows and keeps them alive
    // as long as a copy of it exists. colonnesEcrites leaves out _id, so the database numbers the
    // new rows itself.
    auto lignes = std::make_shared<const std::vector<nlohmann::ordered_json>>(std::move(rows));
    auto remplacer = [lignes](BaseDonnees& b) {
        remplacement_table::remplacerTout(b, "pharma_table", colonnesEcrites, *lignes);
    };
    co_await ConnexionCachee::avec(std::move(base), std::move(remplacer));
}

QCoro::Task<void> PharmaDBHelper::fermer() {
    return _connexion.fermer();
}
