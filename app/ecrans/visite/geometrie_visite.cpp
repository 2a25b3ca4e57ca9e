/*
 * Computes the overlay's layout from plain sizes and rectangles, without keeping state. The target
 * becomes a hole, the hole decides the side, the side may narrow the bubble, and the final width
 * then places both bubble and arrow. The same width has to reach `positionBulle` and
 * `pointsFleche`, or the arrow's base can leave the bubble.
 */
#include "ecrans/visite/geometrie_visite.h"

#include <QtGlobal>
#include <algorithm>

namespace visite {

namespace {

constexpr qreal agrandissement = 6;
// Gap to the hole plus margin to the window edge.
constexpr qreal placeLaterale = ecartTrou + margeFenetre;
// Tip 3 from the hole, base 13 from it (1 inside the bubble), 22 long.
constexpr qreal pointe = 3;
constexpr qreal base = 13;
constexpr qreal demiBase = 11;
// The arrow's base stays this far inside the bubble's ends.
constexpr qreal retraitFleche = 24;

qreal placeADroite(const QRectF& trou, QSizeF ecran) {
    return ecran.width() - trou.right() - placeLaterale;
}

} // namespace

std::optional<QRectF> trou(const std::optional<QRectF>& cible, QSizeF ecran) {
    if (!cible)
        return std::nullopt;
    const QRectF agrandi =
        cible->adjusted(-agrandissement, -agrandissement, agrandissement, agrandissement);
    // A 40 by 40 target in the window's corner grows to -6..46 and is cut to 0..46.
    const QRectF coupe = agrandi.intersected(QRectF(QPointF(0, 0), ecran));
    if (coupe.isEmpty())
        return std::nullopt;
    return coupe;
}

qreal largeurBulle(QSizeF ecran) {
    return std::min<qreal>(360, ecran.width() - 2 * margeFenetre);
}

Cote choisirCote(const std::optional<QRectF>& trou, QSizeF ecran, qreal largeur) {
    if (!trou)
        return Cote::centre;
    const qreal w = ecran.width();
    const qreal largeurTrou = trou->width();
    const qreal aDroite = placeADroite(*trou, ecran);
    // In a 1200 wide window, a hole from 20 to 220 leaves 1200 - 220 - 28 = 952 on its right,
    // enough for 360.
    if (largeurTrou < 0.35 * w && trou->left() < 0.3 * w && largeur <= aDroite)
        return Cote::droite;
    // Holes under 40 wide may also take the left side, where the bubble can shrink to 240.
    if (largeurTrou < 40) {
        if (largeur <= aDroite)
            return Cote::droite;
        if (trou->left() - placeLaterale >= std::min<qreal>(largeur, 240))
            return Cote::gauche;
    }
    return trou->center().y() > 0.55 * ecran.height() ? Cote::dessus : Cote::dessous;
}

qreal largeurPourCote(qreal largeur, const std::optional<QRectF>& trou, Cote cote) {
    // With the hole's left edge at 300, a width of 360 becomes 300 - 28 = 272.
    if (cote == Cote::gauche && trou)
        return std::min(largeur, trou->left() - placeLaterale);
    return largeur;
}

qreal gaucheBulle(const QRectF& trou, QSizeF ecran, qreal largeur) {
    const qreal gauche = trou.center().x() - largeur / 2;
    // The inner maximum keeps the bounds in order, as qBound requires. For a 360 bubble in a 400
    // window they are 16 and 24.
    return qBound(margeFenetre, gauche,
                  std::max(margeFenetre, ecran.width() - largeur - margeFenetre));
}

qreal hauteurMaxBulle(qreal hauteurCouche) {
    return std::max<qreal>(0, hauteurCouche - 2 * margeFenetre);
}

QPointF positionBulle(const std::optional<QRectF>& trou, Cote cote, QSizeF bulle, QSizeF ecran,
                      const QMarginsF& marges) {
    const qreal bw = bulle.width();
    const qreal bh = bulle.height();
    // The centred corner serves when there is no hole.
    QPointF coin((ecran.width() - bw) / 2, (ecran.height() - bh) / 2);
    if (trou) {
        switch (cote) {
        case Cote::centre:
            break;
        case Cote::dessous:
            coin = {gaucheBulle(*trou, ecran, bw), trou->bottom() + ecartTrou};
            break;
        case Cote::dessus:
            coin = {gaucheBulle(*trou, ecran, bw), trou->top() - ecartTrou - bh};
            break;
        case Cote::droite:
            coin = {trou->right() + ecartTrou, trou->center().y() - bh / 2};
            break;
        case Cote::gauche:
            coin = {trou->left() - ecartTrou - bw, trou->center().y() - bh / 2};
            break;
        }
    }
    const qreal hautMin = marges.top() + margeFenetre;
    // A bubble too tall for the room keeps its top at the upper limit and overflows downwards.
    // Only the height is bounded here: the side chosen earlier has to leave enough width.
    const qreal hautMax = std::max(hautMin, ecran.height() - marges.bottom() - margeFenetre - bh);
    coin.setY(qBound(hautMin, coin.y(), hautMax));
    return coin;
}

QPolygonF pointsFleche(const std::optional<QRectF>& trou, Cote cote, QSizeF ecran, qreal largeur) {
    if (!trou)
        return {};
    const qreal cx = trou->center().x();
    const qreal cy = trou->center().y();
    const auto abscisse = [&] {
        const qreal gauche = gaucheBulle(*trou, ecran, largeur);
        // With the bubble's left edge at 16 and a hole centred on 30, the tip goes to 40. The
        // width must be at least 48 for the bounds to stay in order.
        return qBound(gauche + retraitFleche, cx, gauche + largeur - retraitFleche);
    };
    switch (cote) {
    case Cote::centre:
        return {};
    case Cote::droite: {
        const qreal r = trou->right();
        return QPolygonF({{r + base, cy - demiBase}, {r + pointe, cy}, {r + base, cy + demiBase}});
    }
    case Cote::gauche: {
        const qreal l = trou->left();
        return QPolygonF({{l - base, cy - demiBase}, {l - pointe, cy}, {l - base, cy + demiBase}});
    }
    case Cote::dessous: {
        const qreal x = abscisse();
        const qreal b = trou->bottom();
        return QPolygonF({{x - demiBase, b + base}, {x, b + pointe}, {x + demiBase, b + base}});
    }
    case Cote::dessus: {
        const qreal x = abscisse();
        const qreal t = trou->top();
        return QPolygonF({{x - demiBase, t - base}, {x, t - pointe}, {x + demiBase, t - base}});
    }
    }
    return {};
}

} // namespace visite
