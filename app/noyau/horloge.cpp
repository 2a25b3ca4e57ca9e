/*
 * Answers the current moment from a mutex-guarded override while one is set, otherwise from the
 * system clock.
 */
#include "noyau/horloge.h"

#include <QMutex>
#include <optional>

namespace socle {

namespace {

QMutex s_verrou;
std::optional<QDateTime> s_fixe;

} // namespace

QDateTime Horloge::maintenant() {
    {
        QMutexLocker verrou(&s_verrou);
        // Converted at each read: a moment set in UTC comes out local.
        if (s_fixe)
            return s_fixe->toLocalTime();
    }
    return QDateTime::currentDateTime();
}

void Horloge::definir(const QDateTime& moment) {
    QMutexLocker verrou(&s_verrou);
    s_fixe = moment;
}

void Horloge::reinitialiser() {
    QMutexLocker verrou(&s_verrou);
    s_fixe.reset();
}

} // namespace socle
