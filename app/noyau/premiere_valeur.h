#pragma once

#include "noyau/observable.h"
#include "noyau/vol_unique.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <memory>

namespace socle {

// The first value of a stream that is null until its first load: the current one when it
// is already there, else the first one published. The stream must outlive the wait.
template <typename T> QCoro::Task<T> premiereValeur(const Observable<T>& flux) {
    if (flux.valeur())
        co_return flux.valeur();
    // A signal of its own, emitted once: a signal emitted several times in a row must not
    // be awaited.
    const auto fin = std::make_shared<SignalVolUnique>();
    const auto connexion = std::make_shared<QMetaObject::Connection>();
    *connexion = flux.ecouter(fin.get(), [signal = fin.get(), connexion](const T& valeur) {
        if (!valeur)
            return;
        QObject::disconnect(*connexion);
        Q_EMIT signal->termine();
    });
    auto attente = qCoro(fin.get(), &SignalVolUnique::termine);
    co_await attente;
    co_return flux.valeur();
}

} // namespace socle
