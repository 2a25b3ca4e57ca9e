/*
 * Paints the dimming layer with its hole and turns a complete left click into touche().
 * definirTrou() stores the hole and schedules the repaint that draws it; the press handler arms
 * _appui and the release handler consumes it. Pointer and wheel events are accepted so that they
 * do not travel up to the parent widget.
 */
#include "ecrans/visite/voile_visite.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace visite {

Voile::Voile(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("voileVisite"));
}

void Voile::definirTrou(const std::optional<QRectF>& trou) {
    if (trou == _trou)
        return;
    _trou = trou;
    update();
}

void Voile::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath chemin;
    // With odd-even filling the hole, covered by both the rectangle and the contour, stays
    // unpainted.
    chemin.setFillRule(Qt::OddEvenFill);
    chemin.addRect(QRectF(rect()));
    QPainterPath contour;
    if (_trou) {
        contour.addRoundedRect(*_trou, rayonTrou, rayonTrou);
        chemin.addPath(contour);
    }
    peintre.fillPath(chemin, couleur);
    if (_trou) {
        peintre.setPen(QPen(Qt::white, 2));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawPath(contour);
    }
}

void Voile::mousePressEvent(QMouseEvent* evenement) {
    _appui = evenement->button() == Qt::LeftButton;
    evenement->accept();
}

void Voile::mouseReleaseEvent(QMouseEvent* evenement) {
    const bool tape = _appui && evenement->button() == Qt::LeftButton &&
                      rect().contains(evenement->position().toPoint());
    // Disarmed before the signal, so each click needs a fresh press.
    _appui = false;
    evenement->accept();
    if (tape)
        Q_EMIT touche();
}

void Voile::wheelEvent(QWheelEvent* evenement) {
    // The pages below stay still while the tour shows.
    evenement->accept();
}

} // namespace visite
