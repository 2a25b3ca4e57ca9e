#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <type_traits>

namespace socle {

namespace detail {
// Writes a failure of a task nobody waits for to the log: what it was doing, then the
// error's text. Nothing else of the task (and no secret) is written.
void journaliserEchec(const char* quoi, std::exception_ptr erreur);
} // namespace detail

// Runs a task that nobody waits for. QCoro drops the exception of a task that is never
// awaited without a word; here it is logged under `quoi` ("Chargement des favoris") and
// dropped, so a failure is never lost nor thrown into the event loop.
//
// Use it for every fire-and-forget call: never leave the task of a coroutine unawaited.
template <typename T> void sansAttendre(QCoro::Task<T> tache, const char* quoi) {
    [](QCoro::Task<T> tache, const char* quoi) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await tache;
            else
                (void)co_await tache;
        } catch (...) {
            detail::journaliserEchec(quoi, std::current_exception());
        }
    }(std::move(tache), quoi);
}

} // namespace socle
