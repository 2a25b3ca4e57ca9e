/*
 * Declares the icon engine that keeps a glyph and a colour and redraws them for each requested
 * size, mode and pixel ratio, instead of storing ready-made images.
 */
#pragma once

#include "socle_ui/icones.h"

#include <QIconEngine>

// Draws one icon-font glyph at any size and pixel ratio, for QIcon.
class MoteurIconeGlyphe final : public QIconEngine {
public:
    MoteurIconeGlyphe(Icones::Glyphe glyphe, QColor couleur);

    void paint(QPainter* peintre, const QRect& zone, QIcon::Mode mode, QIcon::State etat) override;
    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override;
    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat,
                         qreal echelle) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The stored colour, made more transparent for the disabled mode only.
    QColor couleurPour(QIcon::Mode mode) const;

    Icones::Glyphe _glyphe;
    QColor _couleur;
};
