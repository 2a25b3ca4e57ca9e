#pragma once

#include "noyau/vol_unique.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <exception>
#include <memory>
#include <optional>

namespace socle {

// A memoised operation: the first call starts it, every later call (during the run or
// after it) gets the same result, until oublier(). A failure is handed to the callers
// that were waiting for it but not kept, so the next call starts again.
template <typename T> class Memo final {
    struct Etat {
        SignalVolUnique signal;
        bool fini = false;
        std::optional<T> resultat;
        std::exception_ptr erreur;
    };

public:
    template <typename F> QCoro::Task<T> obtenir(F lancer) {
        if (_etat != nullptr) {
            std::shared_ptr<Etat> etat = _etat;
            if (!etat->fini)
                co_await qCoro(&etat->signal, &SignalVolUnique::termine);
            co_return rendre(*etat);
        }
        std::shared_ptr<Etat> etat = std::make_shared<Etat>();
        _etat = etat;
        std::shared_ptr<bool> vivant = _vivant;
        try {
            T valeur = co_await lancer();
            etat->resultat.emplace(std::move(valeur));
        } catch (...) {
            etat->erreur = std::current_exception();
        }
        etat->fini = true;
        if (etat->erreur && *vivant && _etat == etat)
            _etat.reset();
        Q_EMIT etat->signal.termine();
        co_return rendre(*etat);
    }

    // The next call starts a new run; a run in progress still answers its own callers.
    void oublier() { _etat.reset(); }

    Memo() = default;
    ~Memo() { *_vivant = false; }
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;

private:
    static T rendre(const Etat& etat) {
        if (etat.erreur)
            std::rethrow_exception(etat.erreur);
        return *etat.resultat;
    }

    std::shared_ptr<Etat> _etat;
    std::shared_ptr<bool> _vivant = std::make_shared<bool>(true);
};

} // namespace socle
