#pragma once

#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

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

    // What sends one batch: OrdApi::synchroniser unless a test puts its own in place (none
    // given: the real one again).
    using Envoi = std::function<QCoro::Task<nlohmann::ordered_json>(std::int64_t appareilId,
                                                                    nlohmann::ordered_json)>;
    static void _definirEnvoiPourTests(Envoi envoi = {});
};
