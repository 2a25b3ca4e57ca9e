#pragma once

#include "donnees/commun/connexion_cachee.h"
#include "donnees/medicaments/notice.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// The leaflet texts: "NoticesDB.db", schema version 1, one table keyed by the leaflet id
// that medicines carry in noticeId, replaced only as a whole. Called on the UI thread; the
// statements run on the database worker.
class NoticesDBHelper final {
public:
    static constexpr int versionSchema = 1;
    static QString nomFichier();

    static NoticesDBHelper& instance();

    // The connection, opened on first use (single-flight) and then kept.
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> database();

    static void _onCreate(socle::BaseDonnees& base, int version);

    // Replaces every leaflet by `notices`, the "notices" object of the leaflet document
    // (leaflet id -> object with "Effets", "Interactions", "SourceNotice", "URLNotice"),
    // in one transaction with one prepared insert. Throws std::invalid_argument, without
    // touching the database, when `notices` is not an object, is empty, or holds a value
    // that is not an object; a database failure rolls back. Either way the previous
    // leaflets remain. Pass the object with std::move to avoid a copy.
    QCoro::Task<void> replaceAll(nlohmann::ordered_json notices);

    QCoro::Task<int> count();

    // The leaflet of this id; none for an empty id (the database is not touched) or an
    // unknown one.
    QCoro::Task<std::optional<Notice>> getNotice(QString id);

    // Closes the connection; the next use opens the file again (tests).
    QCoro::Task<void> fermer();

private:
    NoticesDBHelper();

    ConnexionCachee _connexion;
};
