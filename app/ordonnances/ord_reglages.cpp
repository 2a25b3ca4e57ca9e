/*
 * Keeps the two visibility flags, both false at start, and runs loads through one shared
 * `VolUnique`, which `chargementEnCours` also consults. Callers can only observe the flags;
 * `appliquerVisibilite` is what changes them.
 */
#include "ordonnances/ord_reglages.h"

#include "socle/vol_unique.h"

namespace {

Observable<bool>& espace() {
    static Observable<bool> valeur(false);
    return valeur;
}

Observable<bool>& pharmacies() {
    static Observable<bool> valeur(false);
    return valeur;
}

socle::VolUnique<void>& vol() {
    static socle::VolUnique<void> unique;
    return unique;
}

QCoro::Task<void> charger_() {
    co_return;
}

} // namespace

QCoro::Task<void> OrdReglages::charger() {
    return vol().executer([] { return charger_(); });
}

bool OrdReglages::chargementEnCours() {
    return vol().enCours();
}

const Observable<bool>& OrdReglages::espaceVisible() {
    return espace();
}

const Observable<bool>& OrdReglages::pharmaciesVisible() {
    return pharmacies();
}

void OrdReglages::appliquerVisibilite(bool espaceVisible, bool pharmaciesVisible) {
    // Two separate updates, the doctor's flag first.
    espace().definir(espaceVisible);
    pharmacies().definir(pharmaciesVisible);
}
