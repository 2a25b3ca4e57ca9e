#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// Tells the callers that joined a running operation that it has finished.
class SignalVolUnique final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void termine();
};

namespace socle {

// Single-flight: while an operation runs, every further call joins it and gets its
// result (or its exception); once it has finished, the next call starts a new one.
template <typename T> class VolUnique final {
    using Valeur = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Passage {
        SignalVolUnique signal;
        bool fini = false;
        std::optional<Valeur> resultat;
        std::exception_ptr erreur;
    };

public:
    bool enCours() const { return _passage != nullptr; }

    // lancer() makes the task of a new run; it is only called when none is running.
    template <typename F> QCoro::Task<T> executer(F lancer) {
        if (_passage != nullptr) {
            std::shared_ptr<Passage> passage = _passage;
            co_await qCoro(&passage->signal, &SignalVolUnique::termine);
            co_return rendre(*passage);
        }
        std::shared_ptr<Passage> passage = std::make_shared<Passage>();
        _passage = passage;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await lancer();
                passage->resultat.emplace();
            } else {
                T valeur = co_await lancer();
                passage->resultat.emplace(std::move(valeur));
            }
        } catch (...) {
            passage->erreur = std::current_exception();
        }
        // Cleared before the others resume, so any of them may start the next run.
        _passage.reset();
        passage->fini = true;
        Q_EMIT passage->signal.termine();
        co_return rendre(*passage);
    }

private:
    static T rendre(const Passage& passage) {
        if (passage.erreur)
            std::rethrow_exception(passage.erreur);
        if constexpr (!std::is_void_v<T>)
            return *passage.resultat;
    }

    std::shared_ptr<Passage> _passage;
};

} // namespace socle
