#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace socle {

// The one background thread that owns every SQLite connection. Callers hand it a
// function and co_await its result on the UI thread; an exception thrown by the function
// is thrown again at the co_await.
class TravailleurBase final {
public:
    static TravailleurBase& instance();

    template <typename F> auto executer(F fonction) -> QCoro::Task<std::invoke_result_t<F&>> {
        using T = std::invoke_result_t<F&>;
        using Valeur = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
        struct Resultat {
            std::optional<Valeur> valeur;
            std::exception_ptr erreur;
        };
        QFuture<Resultat> futur =
            QtConcurrent::run(&_fil, [fonction = std::move(fonction)]() mutable -> Resultat {
                try {
                    if constexpr (std::is_void_v<T>) {
                        fonction();
                        return {std::monostate{}, nullptr};
                    } else {
                        return {fonction(), nullptr};
                    }
                } catch (...) {
                    return {std::nullopt, std::current_exception()};
                }
            });
        Resultat resultat = co_await futur;
        if (resultat.erreur)
            std::rethrow_exception(resultat.erreur);
        if constexpr (!std::is_void_v<T>)
            co_return std::move(*resultat.valeur);
    }

    // Blocks until every queued function has run (shutdown and tests).
    void attendre() { _fil.waitForDone(); }

private:
    TravailleurBase();

    QThreadPool _fil;
};

} // namespace socle
