#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

class QCoreApplication;

namespace socle {

// What the co_await of a function gives when the worker had stopped before running it:
// the function never ran.
class TravailleurArrete final : public std::runtime_error {
public:
    TravailleurArrete();
};

// The one background thread that owns every SQLite connection. Callers hand it a
// function and co_await its result on the UI thread; an exception thrown by the function
// is thrown again at the co_await.
//
// The worker stops once, for good, before the process ends (arreter()): the functions
// already handed over still run to their end (no write the user made is lost), none handed
// over later is taken, and the thread is joined. So no database is opened or written while the
// libraries it uses (SQLCipher's crypto) tear themselves down at exit.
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
        QFuture<Resultat> futur;
        {
            const QMutexLocker verrou(&_verrou);
            if (_arrete.load())
                std::rethrow_exception(erreurArrete());
            futur =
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
        }
        Resultat resultat = co_await futur;
        if (resultat.erreur)
            std::rethrow_exception(resultat.erreur);
        if constexpr (!std::is_void_v<T>)
            co_return std::move(*resultat.valeur);
    }

    // Blocks until every queued function has run (tests).
    void attendre() { _fil.waitForDone(); }

    // Stops the worker for good and blocks until its thread has ended: the functions
    // already handed over run to their end; every later executer() is refused (its
    // co_await throws TravailleurArrete, the function never runs). Safe to call again;
    // called on the thread that hands functions over (the UI thread).
    void arreter();
    bool arrete() const { return _arrete.load(); }

    // Stops the worker when `application` is about to quit, and at the latest while it is
    // destroyed (a run that never reaches the event loop's end, a test program). Once for
    // the run: later calls change nothing.
    void arreterAvec(QCoreApplication& application);

private:
    TravailleurBase();
    // The last resort when neither has happened (the process exits with the application
    // object alive, the module is unloaded): runs before SQLCipher's crypto library is
    // torn down (see the constructor).
    ~TravailleurBase();

    static std::exception_ptr erreurArrete();

    QMutex _verrou;
    std::atomic_bool _arrete{false};
    bool _lie = false;
    QMetaObject::Connection _connexionQuitter;
    QThreadPool _fil;
};

} // namespace socle
