/*
 * Paints a white rounded card with a soft shadow around one child. The outer widget paints both
 * from the geometry of _surface, the inner widget that holds the padded child. An event filter
 * cuts _surface to the rounded shape each time it is resized, and forme gives the path for both
 * the mask and the painting, so their corners agree.
 */
#include "ecrans/ordonnances/commun/ord_carte.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace {

QPainterPath forme(const QRectF& zone) {
    QPainterPath chemin;
    chemin.addRoundedRect(zone, OrdCarte::rayon, OrdCarte::rayon);
    return chemin;
}

} // namespace

OrdCarte::OrdCarte(QWidget* enfant, QMargins padding, QWidget* parent)
    : QWidget(parent), _surface(new QWidget(this)), _enfant(enfant) {
    setObjectName(QStringLiteral("OrdCarte"));
    // Room for the shadow: its blur reaches 3 around the box, 1 lower.
    auto* exterieur = new QVBoxLayout(this);
    exterieur->setContentsMargins(0, 0, 0, margeBas);
    exterieur->setSpacing(0);
    exterieur->addWidget(_surface);
    _surface->setObjectName(QStringLiteral("surfaceCarte"));
    _surface->installEventFilter(this);
    auto* interieur = new QVBoxLayout(_surface);
    interieur->setContentsMargins(padding);
    interieur->setSpacing(0);
    if (_enfant != nullptr)
        interieur->addWidget(_enfant);
}

QRect OrdCarte::boite() const {
    return _surface->geometry();
}

bool OrdCarte::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet != _surface || evenement->type() != QEvent::Resize)
        return QWidget::eventFilter(objet, evenement);
    // The child is cut to the rounded box.
    _surface->setMask(QRegion(
        forme(QRectF(QPointF(0, 0), QSizeF(_surface->size()))).toFillPolygon().toPolygon()));
    // False lets _surface go on to handle its own resize.
    return false;
}

void OrdCarte::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    const QRectF zone(boite());
    // Black at 0x14 alpha, 1 lower, blurred over 3: three widening rings sharing it out.
    constexpr int alphas[] = {10, 6, 4};
    // Widest ring first: pas 3 reaches 2.5 beyond the lowered box at alpha 4, pas 2 reaches 1.5 at
    // 6, pas 1 reaches 0.5 at 10. Next to the box they overlap, adding up to about 20, which is
    // 0x14.
    for (int pas = 3; pas >= 1; --pas) {
        peintre.setBrush(QColor(0, 0, 0, alphas[pas - 1]));
        peintre.drawPath(forme(zone.translated(0, 1)
                                   .adjusted(-pas + 1, -pas + 1, pas - 1, pas - 1)
                                   .adjusted(-0.5, -0.5, 0.5, 0.5)));
    }
    // Painted last, to cover the part of the shadow that lies under the box.
    peintre.setBrush(Qt::white);
    peintre.drawPath(forme(zone));
}
