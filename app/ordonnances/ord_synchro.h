#pragma once

#include "socle/observable.h"

#include <QCoro/QCoroTask>

// The background upload of the prescriptions issued offline: every 300 s once started, and
// on demand, one run at a time. Static members, on the UI thread.
class OrdSynchro final {
public:
    OrdSynchro() = delete;

    // Starts the periodic upload once per run and runs one upload now.
    static void demarrer();
    // One upload run (a call while one runs joins it): the number of rows the service
    // accepted.
    static QCoro::Task<int> lancer();
    // The signed-in doctor's rows still in the offline store after the last run.
    static const Observable<int>& enAttente();
};
