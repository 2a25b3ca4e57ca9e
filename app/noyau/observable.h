#pragma once

#include <QObject>
#include <concepts>
#include <functional>
#include <ranges>
#include <type_traits>
#include <utility>

// Carries the change signal of an observable value. Kept apart from the template because
// moc cannot process a class template.
class SignalObservable : public QObject {
    Q_OBJECT
public:
    explicit SignalObservable(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    // Emitted after the value was replaced; listeners read the new one with valeur().
    void change();
};

namespace socle_detail {

// std::equality_comparable says yes for std::vector<X> even when X has no ==, and the
// comparison then fails to compile. Look inside containers so such a T is treated as not
// comparable instead.
template <typename T> consteval bool comparable() {
    if constexpr (!std::equality_comparable<T>) {
        return false;
    } else if constexpr (std::ranges::range<T>) {
        using Element = std::remove_cvref_t<std::ranges::range_value_t<T>>;
        if constexpr (std::is_same_v<Element, std::remove_cvref_t<T>>)
            return true;
        else
            return comparable<Element>();
    } else {
        return true;
    }
}

} // namespace socle_detail

// What Observable<T>::ecouter accepts: a callable taking nothing or the new value.
template <typename F, typename T>
concept EcouteurDe = std::invocable<F&> || std::invocable<F&, const T&>;

// A current value plus a change signal. The value is only ever replaced as a whole
// (definir), never edited in place: there is no mutable access, so a list is changed by
// building a new one. A listener that arrives late reads valeur() at once instead of
// waiting for the next change.
//
// Lives in one thread (the one it was created in); definir and the listeners run there.
// Not copyable (it is a QObject): share it by reference, handing out const references to
// those who may only read and listen.
template <typename T> class Observable final : public SignalObservable {
public:
    explicit Observable(T initiale = T{}, QObject* parent = nullptr)
        : SignalObservable(parent), _valeur(std::move(initiale)) {}

    const T& valeur() const noexcept { return _valeur; }

    // Replaces the value. When T can be compared, an equal value changes nothing and emits
    // nothing; otherwise every call counts as a change. Answers whether change was emitted.
    bool definir(T nouvelle) {
        if constexpr (socle_detail::comparable<T>()) {
            if (nouvelle == _valeur)
                return false;
        }
        _valeur = std::move(nouvelle);
        Q_EMIT change();
        return true;
    }

    // Calls f on every change until contexte is destroyed (or the connection is cut).
    // f takes either nothing or the new value (const T&). contexte is expected to live in
    // this observable's thread: the value is read when f runs, not copied at emission.
    template <EcouteurDe<T> F>
    QMetaObject::Connection ecouter(const QObject* contexte, F&& f) const {
        Q_ASSERT(contexte != nullptr);
        if constexpr (std::invocable<F&>) {
            return QObject::connect(this, &SignalObservable::change, contexte, std::forward<F>(f));
        } else {
            return QObject::connect(
                this, &SignalObservable::change, contexte,
                [this, f = std::forward<F>(f)]() mutable { std::invoke(f, _valeur); });
        }
    }

private:
    T _valeur;
};
