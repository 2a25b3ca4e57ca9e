#pragma once

#include "actualites/actualite.h"
#include "socle/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

// The maker's news: the visible items and the unread count. Static members only.
//
// For now the load fetches nothing; the list stays empty until the news arrive with
// their own store.
class Actualites final {
public:
    Actualites() = delete;

    // Single-flight load; never fails.
    static QCoro::Task<void> charger();
    // Whether a load runs now (a call to charger() then joins it).
    static bool chargementEnCours();

    // The visible items, newest first, replaced as a whole.
    static const Observable<QList<Actualite>>& liste();
    // How many visible items are not read yet.
    static const Observable<int>& nonLues();

    // The first important unread item of liste(), if any.
    static std::optional<Actualite> importantAAfficher();

    // Replaces the visible items and the unread count.
    static void publier(QList<Actualite> visibles, int nonLuesCompte);
};
