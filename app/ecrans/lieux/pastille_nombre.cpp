/*
 * Measures and draws a count on a rounded pill. sizeHint and paintEvent take the font from the
 * same method, so the pill fits its digits; the size policy is fixed, so layouts keep it at that
 * size.
 */
#include "ecrans/lieux/pastille_nombre.h"

#include "socle_ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor grisVide = QColor::fromRgba(0x61000000);
constexpr int margeH = 10;
constexpr int margeV = 2;
constexpr qreal rayon = 10;

} // namespace

PastilleNombre::PastilleNombre(int nombre, const QColor& couleur, QWidget* parent)
    : QWidget(parent), _nombre(nombre), _couleur(couleur) {
    setObjectName(QStringLiteral("PastilleNombre"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::number(nombre));
}

QColor PastilleNombre::couleurAffichee() const {
    // Zero and negative counts are grey, though the number itself is still written as it is.
    return _nombre < 1 ? grisVide : _couleur;
}

QFont PastilleNombre::policeNombre() const {
    return Theme::police(font(), 14, QFont::DemiBold);
}

QSize PastilleNombre::sizeHint() const {
    const QFontMetrics mesures(policeNombre());
    return {mesures.horizontalAdvance(QString::number(_nombre)) + 2 * margeH,
            mesures.height() + 2 * margeV};
}

void PastilleNombre::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = couleurAffichee();
    QColor fond = couleur;
    // Replaces the alpha instead of multiplying it, so the translucent grey also gets a 12 %
    // background. The digits keep the colour's own alpha.
    fond.setAlphaF(0.12);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), rayon, rayon);
    peintre.fillPath(forme, fond);
    peintre.setFont(policeNombre());
    peintre.setPen(couleur);
    peintre.drawText(rect(), Qt::AlignCenter, QString::number(_nombre));
}
