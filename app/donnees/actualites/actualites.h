#pragma once

#include "donnees/actualites/actualite.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// The news folder's log category ("sorvane.actualites").
Q_DECLARE_LOGGING_CATEGORY(lcActualites)

// The maker's news, once per process: every item of the last list received (from the
// service, or from the copy kept for offline use), the visible ones newest first, the
// unread count and the ids read so far, kept across runs. Static members only; used on
// the UI thread.
class Actualites final {
public:
    Actualites() = delete;

    // Preference entries: the last "messages" list received, as JSON text; the read ids
    // (decimal texts, ascending, the highest ones only).
    static constexpr QLatin1StringView cleCache{"com.brenlot.actualites"};
    static constexpr QLatin1StringView cleLues{"com.brenlot.actualitesLues"};
    static constexpr int maxLuesGardees = 200;

    // Loads the news: the read ids (first load of the run), the kept copy while nothing is
    // held yet, then the service's list, kept in turn. Single-flight: a call made while a
    // load runs joins it. Never fails; a service that cannot be reached sets horsLigne().
    static QCoro::Task<void> charger();
    // Whether a load is running (what a second charger() would join).
    static bool chargementEnCours();

    // Recomputes liste() and nonLues() from every item held, the read ids and who is
    // signed in now. liste() notifies at every call.
    static void actualiserVisibles();
    static bool estLue(const Actualite& actualite);
    // Adds the items' ids to the read ids, recounts at once, then stores the highest
    // ones. Nothing is counted nor written when every id was read already.
    static QCoro::Task<void> marquerLues(QList<Actualite> actualites);
    // The first important unread item of liste(), if any.
    static std::optional<Actualite> importantAAfficher();

    // The visible items, newest first, replaced as a whole.
    static const Observable<QList<Actualite>>& liste();
    // How many visible items are not read yet.
    static const Observable<int>& nonLues();
    // Whether the last attempt to reach the service failed.
    static const Observable<bool>& horsLigne();

    // The items of a "messages" value, in its order: objects with a numeric id only.
    static QList<Actualite> lire(const nlohmann::ordered_json& messages);

    // For tests of the views: replaces the visible items and the unread count.
    static void publier(QList<Actualite> visibles, int nonLuesCompte);
    // For tests: back to the state of a new run (nothing held, nothing read, the read ids
    // to be loaded again). Not while a load runs.
    static void reinitialiser();
};
