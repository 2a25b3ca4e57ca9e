#pragma once

#include <QMarginsF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// Where the tour overlay puts its hole, its bubble and its arrow. Lengths in logical
// pixels, rectangles in the overlay's coordinates (the window's, with the origin at its top
// left corner).
namespace visite {

// Side of the bubble relative to the hole.
enum class Cote { centre, dessous, dessus, droite, gauche };

// Space between the hole and the bubble, and between the bubble and the window's edges.
inline constexpr qreal ecartTrou = 12;
inline constexpr qreal margeFenetre = 16;

// The target grown by 6 on every side and cut to the window; nothing when no target or
// when nothing of it is left.
std::optional<QRectF> trou(const std::optional<QRectF>& cible, QSizeF ecran);

// The bubble's width before its side is known: 360, less in a window narrower than 392.
qreal largeurBulle(QSizeF ecran);
// Where the bubble goes for a hole, given that width.
Cote choisirCote(const std::optional<QRectF>& trou, QSizeF ecran, qreal largeur);
// The bubble's width once its side is known: on the left, no wider than the room there.
qreal largeurPourCote(qreal largeur, const std::optional<QRectF>& trou, Cote cote);
// Left edge of a bubble placed above or below the hole: centred on it, kept 16 from the
// window's edges.
qreal gaucheBulle(const QRectF& trou, QSizeF ecran, qreal largeur);

// The bubble's highest height in a layer of that height.
qreal hauteurMaxBulle(qreal hauteurCouche);
// Top left corner of a bubble of size `bulle` (its width being the one chosen for cote).
QPointF positionBulle(const std::optional<QRectF>& trou, Cote cote, QSizeF bulle, QSizeF ecran,
                      const QMarginsF& marges);

// The arrow from the bubble to the hole: three points, none when there is no hole or when
// the bubble is centred.
QPolygonF pointsFleche(const std::optional<QRectF>& trou, Cote cote, QSizeF ecran, qreal largeur);

} // namespace visite
