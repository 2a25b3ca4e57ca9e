#pragma once

#include "socle/observable.h"

#include <QCoro/QCoroTask>

// The prescription service's settings and the two visibility flags of the prescription
// spaces, read by the drawers and the wide shell's menu. Static members only.
//
// For now the load reads nothing: the prescription client comes later, and until then
// both spaces stay hidden.
class OrdReglages final {
public:
    OrdReglages() = delete;

    // Single-flight load; never fails. A call made while one runs answers the same load.
    static QCoro::Task<void> charger();
    // Whether a load runs now (a call to charger() then joins it).
    static bool chargementEnCours();

    // Offer the doctor's space / the pharmacy's space. False at start.
    static const Observable<bool>& espaceVisible();
    static const Observable<bool>& pharmaciesVisible();

    // What each application of the settings ends with: both flags set at once.
    static void appliquerVisibilite(bool espace, bool pharmacies);
};
