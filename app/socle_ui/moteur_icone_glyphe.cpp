/*
 * Adapts a glyph and a colour to the QIconEngine interface. Direct painting and pixmap creation
 * both end in Icones::dessiner, with the colour chosen by couleurPour; the on/off state changes
 * nothing.
 */
#include "socle_ui/moteur_icone_glyphe.h"

#include <QPainter>

MoteurIconeGlyphe::MoteurIconeGlyphe(Icones::Glyphe glyphe, QColor couleur)
    : _glyphe(std::move(glyphe)), _couleur(std::move(couleur)) {}

QColor MoteurIconeGlyphe::couleurPour(QIcon::Mode mode) const {
    QColor couleur = _couleur;
    // Scales the colour's own alpha, so a half-transparent colour becomes 0.19 rather than 0.38.
    if (mode == QIcon::Disabled)
        couleur.setAlphaF(couleur.alphaF() * 0.38);
    return couleur;
}

void MoteurIconeGlyphe::paint(QPainter* peintre, const QRect& zone, QIcon::Mode mode,
                              QIcon::State) {
    Icones::dessiner(*peintre, QRectF(zone), _glyphe, couleurPour(mode));
}

QPixmap MoteurIconeGlyphe::pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) {
    return scaledPixmap(taille, mode, etat, 1.0);
}

QPixmap MoteurIconeGlyphe::scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State,
                                        qreal echelle) {
    // A size of 24 at ratio 2 allocates 48 device pixels; once the ratio is set, the painter still
    // works in 24 logical ones.
    QPixmap image(taille * echelle);
    image.setDevicePixelRatio(echelle);
    image.fill(Qt::transparent);
    if (!taille.isEmpty()) {
        QPainter peintre(&image);
        Icones::dessiner(peintre, QRectF(QPointF(0, 0), QSizeF(taille)), _glyphe,
                         couleurPour(mode));
    }
    return image;
}

QIconEngine* MoteurIconeGlyphe::clone() const {
    // The caller owns the copy.
    return new MoteurIconeGlyphe(_glyphe, _couleur);
}

QString MoteurIconeGlyphe::key() const {
    return QStringLiteral("MoteurIconeGlyphe");
}
