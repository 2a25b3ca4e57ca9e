/*
 * Keeps the news state in function-local statics, built on first use and shared by the static
 * members of Actualites: publier writes the list and the count, the accessors hand them out
 * read-only.
 */
#include "actualites/actualites.h"

#include "socle/vol_unique.h"

#include <QSet>

namespace {

Observable<QList<Actualite>>& visibles() {
    static Observable<QList<Actualite>> valeur;
    return valeur;
}

Observable<int>& nonLuesValeur() {
    static Observable<int> valeur(0);
    return valeur;
}

QSet<int>& lues() {
    static QSet<int> ids;
    return ids;
}

socle::VolUnique<void>& vol() {
    static socle::VolUnique<void> unique;
    return unique;
}

QCoro::Task<void> charger_() {
    co_return;
}

} // namespace

QCoro::Task<void> Actualites::charger() {
    return vol().executer([] { return charger_(); });
}

bool Actualites::chargementEnCours() {
    return vol().enCours();
}

const Observable<QList<Actualite>>& Actualites::liste() {
    return visibles();
}

const Observable<int>& Actualites::nonLues() {
    return nonLuesValeur();
}

// List order decides: the scan stops at the first match and returns a copy.
std::optional<Actualite> Actualites::importantAAfficher() {
    for (const Actualite& actualite : visibles().valeur()) {
        if (actualite.important() && !lues().contains(actualite.id()))
            return actualite;
    }
    return std::nullopt;
}

// The count is stored as given, not derived from the list, so the caller keeps the two consistent.
void Actualites::publier(QList<Actualite> liste, int nonLuesCompte) {
    visibles().definir(std::move(liste));
    nonLuesValeur().definir(nonLuesCompte);
}
