/*
 * Paints the arrow from a stored hole, side and bubble width, handed over by `definir`. The
 * triangle is worked out again at each paint from the widget's current size, so a resize needs no
 * new call.
 */
#include "ecrans/visite/fleche_visite.h"

#include "ecrans/visite/bulle_visite.h"

#include <QPainter>

namespace visite {

Fleche::Fleche(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("flecheVisite"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Fleche::definir(const std::optional<QRectF>& trou, Cote cote, qreal largeur) {
    // Unchanged values ask for no repaint.
    if (trou == _trou && cote == _cote && largeur == _largeur)
        return;
    _trou = trou;
    _cote = cote;
    _largeur = largeur;
    update();
}

QPolygonF Fleche::points() const {
    return pointsFleche(_trou, _cote, QSizeF(size()), _largeur);
}

void Fleche::paintEvent(QPaintEvent*) {
    const QPolygonF triangle = points();
    if (triangle.isEmpty())
        return;
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(Bulle::couleur);
    peintre.drawPolygon(triangle);
}

} // namespace visite
