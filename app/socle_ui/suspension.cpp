#include "socle_ui/suspension.h"

#include <QAbstractAnimation>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

template <typename T> QList<T*> dessous(const QObject* racine) {
    QList<T*> trouves = racine->findChildren<T*>();
    if (auto* elle = qobject_cast<T*>(const_cast<QObject*>(racine)))
        trouves.prepend(elle);
    return trouves;
}

} // namespace

void Suspension::suspendre(const QObject* racine) {
    if (_suspendue || racine == nullptr)
        return;
    _suspendue = true;
    for (QTimer* minuterie : dessous<QTimer>(racine)) {
        if (!minuterie->isActive())
            continue;
        _minuteries.push_back(
            {minuterie, std::max(0, minuterie->remainingTime()), minuterie->interval()});
        minuterie->stop();
    }
    for (QAbstractAnimation* animation : dessous<QAbstractAnimation>(racine)) {
        // A group drives its members: pausing the group holds them all.
        if (animation->group() != nullptr || animation->state() != QAbstractAnimation::Running)
            continue;
        _animations.emplace_back(animation);
        animation->pause();
    }
}

void Suspension::reprendre() {
    if (!_suspendue)
        return;
    _suspendue = false;
    for (const Minuterie& tenue : std::exchange(_minuteries, {})) {
        QTimer* minuterie = tenue.minuterie;
        // Stopped and started again by its owner meanwhile: its owner's timing holds.
        if (minuterie == nullptr || minuterie->isActive())
            continue;
        minuterie->start(tenue.restant);
        if (tenue.restant == tenue.intervalle)
            continue;
        // The time left first, then the timer's own interval again (for a repeating timer,
        // from this timeout on).
        const int intervalle = tenue.intervalle;
        QObject::connect(
            minuterie, &QTimer::timeout, minuterie,
            [minuterie, intervalle] { minuterie->setInterval(intervalle); },
            Qt::SingleShotConnection);
    }
    for (const QPointer<QAbstractAnimation>& animation : std::exchange(_animations, {}))
        if (!animation.isNull() && animation->state() == QAbstractAnimation::Paused)
            animation->resume();
}
