/*
 * Paints a button as one rounded tile: background, focus ring, symbol, then text. The size hints
 * and the painting share the same margins and font, so the text has its full width at the hinted
 * size and is cut with an ellipsis when the tile is narrower.
 */
#include "ecrans/commun/tuile_lien.h"

#include "socle_ui/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int margeX = 12;
constexpr int margeY = 10;
constexpr int ecart = 12;
constexpr qreal rayon = 10;

} // namespace

TuileLien::TuileLien(const Icones::Glyphe& symbole, const QString& texte, QWidget* parent)
    : QAbstractButton(parent), _symbole(symbole) {
    setObjectName(QStringLiteral("tuileLien"));
    setText(texte);
    setAccessibleName(texte);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Entering and leaving then cause a repaint, which the underMouse() shade in paintEvent()
    // depends on.
    setAttribute(Qt::WA_Hover);
    setFont(Theme::police(font(), tailleTexte));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TuileLien::sizeHint() const {
    const QFontMetrics mesures(font());
    const int largeur = margeX + tailleSymbole + ecart + mesures.horizontalAdvance(text()) + margeX;
    const int hauteur = std::max(tailleSymbole, mesures.height()) + 2 * margeY;
    return {largeur, hauteur};
}

// Leaves the text out: 12 + 24 + 12 + 12 = 60 pixels, so a narrow layout may shrink the tile.
QSize TuileLien::minimumSizeHint() const {
    const QSize taille = sizeHint();
    return {margeX + tailleSymbole + ecart + margeX, taille.height()};
}

void TuileLien::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor fond = fondTuile;
    if (isDown())
        fond = fond.darker(112);
    else if (underMouse())
        fond = fond.darker(104);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(fond);
    const QRectF zone = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    peintre.drawRoundedRect(zone, rayon, rayon);
    if (hasFocus()) {
        peintre.setPen(QPen(palette().color(QPalette::Highlight), 2));
        peintre.setBrush(Qt::NoBrush);
        // The 2-pixel pen straddles its path, so the path lies 1 pixel further in, with the radius
        // reduced to 9 to match.
        peintre.drawRoundedRect(zone.adjusted(1, 1, -1, -1), rayon - 1, rayon - 1);
    }

    const QRect symbole(margeX, (height() - tailleSymbole) / 2, tailleSymbole, tailleSymbole);
    Icones::dessiner(peintre, symbole, _symbole, Qt::black);

    // QRect::right() is the last pixel inside, 12 + 24 - 1 = 35, hence the + 1; the text starts at
    // 48.
    const int debutTexte = symbole.right() + 1 + ecart;
    const QRect zoneTexte(debutTexte, 0, std::max(0, width() - debutTexte - margeX), height());
    peintre.setFont(font());
    peintre.setPen(Qt::black);
    const QString affiche =
        QFontMetrics(font()).elidedText(text(), Qt::ElideRight, zoneTexte.width());
    peintre.drawText(zoneTexte, Qt::AlignLeft | Qt::AlignVCenter, affiche);
}
