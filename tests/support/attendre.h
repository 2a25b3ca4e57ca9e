#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

// QCoro::waitFor for tests, with the task's exception thrown again here: QCoro 0.8's own
// waitFor never returns when the awaited task throws.
template <typename T> T attendre(QCoro::Task<T>&& tache) {
    std::exception_ptr erreur;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> valeur{};
    auto enveloppe = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await tache;
            } else {
                T resultat = co_await tache;
                valeur.emplace(std::move(resultat));
            }
        } catch (...) {
            erreur = std::current_exception();
        }
    };
    QCoro::waitFor(enveloppe());
    if (erreur)
        std::rethrow_exception(erreur);
    if constexpr (!std::is_void_v<T>)
        return std::move(*valeur);
}
