/*
 * Holds a flag and a signal: signaler() sets the flag before it emits, so a wait started from then
 * on completes without suspending.
 */
#include "noyau/premiere_image.h"

#include <QCoro/QCoroSignal>

PremiereImage& PremiereImage::instance() {
    static PremiereImage instance;
    return instance;
}

QCoro::Task<void> PremiereImage::attendre() {
    if (!_dessinee)
        co_await qCoro(this, &PremiereImage::premiereImageDessinee);
}

void PremiereImage::signaler() {
    if (_dessinee)
        return;
    _dessinee = true;
    Q_EMIT premiereImageDessinee();
}
