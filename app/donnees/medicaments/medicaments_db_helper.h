#pragma once

#include "donnees/commun/connexion_cachee.h"
#include "donnees/medicaments/medicament.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

// The medicine base: "MedicamentsDB.db", schema version 2, one table replaced only as a
// whole. Every operation is called on the UI thread; the statements run on the database
// worker, one at a time, so a reader sees either the previous base or the new one.
class MedicamentsDBHelper final {
public:
    static constexpr int versionSchema = 2;
    // The page cache, in KiB, of the connection while a whole base is saved (then set
    // back): enough for a base ten times the shipped one; SQLite takes only what it needs.
    static constexpr int cacheInstallationKio = 64 * 1024;
    static QString nomFichier();

    static MedicamentsDBHelper& instance();

    // The statement that creates medicaments_table (benchmarks create the same table).
    static std::string_view sqlTableMedicaments();

    // The connection, opened on first use (single-flight) and then kept. Opening errors
    // reach the caller.
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> database();

    // Create and upgrade steps of the file (public for the schema tests).
    static void _onCreate(socle::BaseDonnees& base, int version);
    static void _onUpgrade(socle::BaseDonnees& base, int ancienne, int nouvelle);

    // The first row whose nom, forme and conditionnement are exactly these texts.
    QCoro::Task<std::optional<nlohmann::ordered_json>> findMed(QString nom, QString forme,
                                                               QString conditionnement);
    // Every row, all columns (_id first), in the table's order; read with
    // Medicament::fromDbRow.
    QCoro::Task<std::vector<nlohmann::ordered_json>> queryAllMedRows();
    // Every row already made a record (fromDbRow, horsListe false), in the table's order:
    // the same as queryAllMedRows then fromDbRow, without the row maps in between.
    QCoro::Task<QList<Medicament>> queryAllMeds();
    QCoro::Task<int> queryRowCount();

    // Replaces every row by these row maps (Medicament::toMap), in one transaction: all
    // rows deleted, each map inserted with the columns named by its keys. Any failure (a
    // row that breaks the table's constraints, an unknown column) rolls the whole
    // replacement back and goes on to the caller; the previous rows remain.
    QCoro::Task<void> replaceAllMeds(std::vector<nlohmann::ordered_json> rows);

    // Appends the row "medvers = 1" to med_version_table; answers 0.
    QCoro::Task<int> insertVersInTableVersion();

    // Stores a decoded medicine-base document: its "medicaments" list replaces the whole
    // table (one prepared insert, rows taken straight from the document with the rules of
    // Medicament::fromJson) and one row is appended to med_version_table, both in one
    // transaction. Answers the number of medicines stored. Throws std::invalid_argument,
    // without touching the database, when the document is not an object or its list is
    // missing, empty or holds anything but objects; a database failure (in the rows or in
    // the version row) rolls back and keeps the previous base and its versions. The
    // document is moved to the worker: pass it with std::move to avoid a copy.
    QCoro::Task<int> enregistrerDocumentMedBase(nlohmann::ordered_json document);

    // What enregistrerOctetsMedBase stored: the number of medicines, and the text form of
    // the document's "version" and "dpmlStand" (nullopt when missing or null).
    struct MedBaseEnregistree {
        int nombre = 0;
        std::optional<QString> version;
        std::optional<QString> dpmlStand;
    };

    // The same as enregistrerDocumentMedBase(json_utils::decodeJsonBytes(octets)), the
    // way to store a document whose bytes are at hand (the first-install copy, the
    // service's answer): the bytes are read straight into the prepared insert
    // (DocumentMedBase) instead of through a tree of values. Throws json_utils::ErreurFormat
    // when the bytes are not JSON and std::invalid_argument when the document is refused,
    // both before anything is written; a database failure rolls back and keeps the
    // previous base and its versions.
    QCoro::Task<MedBaseEnregistree> enregistrerOctetsMedBase(QByteArray octets);

    // Closes the connection; the next use opens the file again (tests).
    QCoro::Task<void> fermer();

private:
    MedicamentsDBHelper();

    ConnexionCachee _connexion;
};
