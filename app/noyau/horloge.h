#pragma once

#include <QDateTime>

namespace socle {

// The current moment, in local time, for everything that depends on "today". Tests fix it
// with definir() and go back to the system clock with reinitialiser(). Safe from any
// thread.
class Horloge final {
public:
    Horloge() = delete;

    static QDateTime maintenant();
    // From now on maintenant() answers this moment (converted to local time).
    static void definir(const QDateTime& moment);
    static void reinitialiser();
};

} // namespace socle
