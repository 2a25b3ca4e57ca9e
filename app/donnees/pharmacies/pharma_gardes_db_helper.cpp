/*
 * Stores the on-duty rota and answers questions about one day by exact comparison of its text.
 * Replacing the rota, looking for a day, reading its pharmacies and counting rows each await
 * database() and hand a callable to ConnexionCachee::avec. For the two day queries, the text is
 * converted to a UTF-8 std::string owned by the callable, then bound as a parameter. The table has
 * no unique constraint on dates, so the read for one day has to choose a row by _id.
 */
#include "donnees/pharmacies/pharma_gardes_db_helper.h"

#include "donnees/commun/lignes_base.h"
#include "donnees/pharmacies/remplacement_table.h"

#include <array>
#include <string>

using lignes_base::Genre;
using socle::BaseDonnees;
using socle::Requete;

namespace {

constexpr std::string_view sqlTableVersions = "CREATE TABLE garde_version_table (\n"
                                              "  versid INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                              "  verstable INTEGER\n"
                                              ")";

constexpr std::string_view sqlTableGardes = "CREATE TABLE garde_table (\n"
                                            "  _id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                            "  dates TEXT NOT NULL,\n"
                                            "  groupes TEXT NOT NULL,\n"
                                            "  pharmacies TEXT NOT NULL\n"
                                            ")";

// The columns a row map may name.
constexpr std::array<lignes_base::Colonne, 3> colonnesEcrites = {{
    {"dates", Genre::texte},
    {"groupes", Genre::texte},
    {"pharmacies", Genre::texte},
}};

// COUNT(*) gives one row even when nothing matches, so the answer rests on the number: 0 gives
// false, 1 or more gives true. A day stored twice therefore simply counts as present.
bool jourPresent(BaseDonnees& base, const std::string& jour) {
    Requete requete = base.preparer("SELECT COUNT(*) FROM garde_table WHERE dates = ?1");
    // The view points into the caller's string, which outlives requete, so it is still valid when
    // the statement steps.
    requete.lier(1, std::string_view(jour));
    return requete.etape() && requete.entier(0) > 0;
}

// Two rows may share a day, so ORDER BY _id LIMIT 1 fixes the choice: with rows 5 and 9 both for
// "04.12.2026", the text of row 5 is returned. An absent day and a stored empty text look the same
// to the caller.
QString pharmaciesDuJour(BaseDonnees& base, const std::string& jour) {
    Requete requete =
        base.preparer("SELECT pharmacies FROM garde_table WHERE dates = ?1 ORDER BY _id LIMIT 1");
    requete.lier(1, std::string_view(jour));
    // A null value reads as the empty text.
    return requete.etape() ? requete.texte(0) : QString();
}

} // namespace

QString PharmaGardesDBHelper::nomFichier() {
    return QStringLiteral("GardeDB.db");
}

PharmaGardesDBHelper& PharmaGardesDBHelper::instance() {
    static PharmaGardesDBHelper helper;
    return helper;
}

PharmaGardesDBHelper::PharmaGardesDBHelper()
    : _connexion(nomFichier(), &PharmaGardesDBHelper::_onCreate, versionSchema) {}

QCoro::Task<std::shared_ptr<BaseDonnees>> PharmaGardesDBHelper::database() {
    return _connexion.connexion();
}

void PharmaGardesDBHelper::_onCreate(BaseDonnees& base, int) {
    base.executer(sqlTableVersions);
    base.executer(sqlTableGardes);
}

QCoro::Task<void> PharmaGardesDBHelper::replaceAllGardes(std::vector<nlohmann::ordered_json> rows) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    // The callable holds the rows through this pointer, so copying it stays cheap and the rows
    // live as long as it does.
    auto lignes = std::make_shared<const std::vector<nlohmann::ordered_json>>(std::move(rows));
    auto remplacer = [lignes](BaseDonnees& b) {
        remplacement_table::remplacerTout(b, "garde_table", colonnesEcrites, *lignes);
    };
    co_await ConnexionCachee::avec(std::move(base), std::move(remplacer));
}

QCoro::Task<bool> PharmaGardesDBHelper::hasEntryForDate(QString jour) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    auto chercher = [jour = jour.toStdString()](BaseDonnees& b) { return jourPresent(b, jour); };
    const bool present = co_await ConnexionCachee::avec(std::move(base), std::move(chercher));
    co_return present;
}

QCoro::Task<QString> PharmaGardesDBHelper::selectCurrentPharmaciesOnCall(QString jour) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    auto lire = [jour = jour.toStdString()](BaseDonnees& b) { return pharmaciesDuJour(b, jour); };
    QString pharmacies = co_await ConnexionCachee::avec(std::move(base), std::move(lire));
    co_return pharmacies;
}

QCoro::Task<int> PharmaGardesDBHelper::queryRowCount() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    auto compter = [](BaseDonnees& b) {
        // The count arrives as a wider integer; the cast relies on the rota having no more rows
        // than an int can hold.
        return static_cast<int>(lignes_base::premierEntier(b, "SELECT COUNT(*) FROM garde_table"));
    };
    const int nombre = co_await ConnexionCachee::avec(std::move(base), std::move(compter));
    co_return nombre;
}

QCoro::Task<void> PharmaGardesDBHelper::fermer() {
    return _connexion.fermer();
}
