/*
 * Draws a grid of tiles in a single widget, with no child widget per tile, and does its own hit
 * testing. boite() derives a tile's rectangle from its index and the current width, and both
 * painting and tuileA() use it, so the area drawn is the area that reacts. definir() replaces the
 * tiles and their action together. A click starts in the press handler, which remembers the tile,
 * and ends in the release handler, which calls choisir() when the pointer is still on that tile.
 */
#include "ecrans/lieux/grille_tuiles_lieux.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace elements_bureau;

namespace {

constexpr int coteChevron = 22;

} // namespace

GrilleTuilesLieux::GrilleTuilesLieux(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrilleTuilesLieux"));
    // Without tracking, move events would arrive only while a button is held, and tiles would not
    // light up on hover.
    setMouseTracking(true);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

void GrilleTuilesLieux::definir(QList<TuileLieux> tuiles,
                                std::function<void(const QString&)> onChoisir) {
    _tuiles = std::move(tuiles);
    _onChoisir = std::move(onChoisir);
    // Both indexes are positions in the old list and could point at another tile, or past the end,
    // in the new one. The highlight comes back with the next mouse move.
    _survol = -1;
    _appui = -1;
    updateGeometry();
    update();
}

// Rounds up to the smallest number of columns whose tiles are no wider than largeurMax. If
// largeurMax were 300 and ecart 10, a usable width of 610 would give 929 / 310 = 2 columns of 300,
// and 611 would give 930 / 310 = 3 columns of 197. The outer max keeps one column when there is no
// usable width, so callers can divide by the result.
int GrilleTuilesLieux::colonnes(int largeur) const {
    const int utile = std::max(0, largeur - 2 * marge);
    return std::max(1, (utile + ecart + largeurMax + ecart - 1) / (largeurMax + ecart));
}

QRect GrilleTuilesLieux::boite(int index) const {
    const int n = colonnes(width());
    const int utile = std::max(0, width() - 2 * marge);
    // Integer division drops the remainder, so a few pixels may stay free at the right of a row.
    const int largeur = std::min(largeurMax, (utile - (n - 1) * ecart) / n);
    return {marge + (index % n) * (largeur + ecart), marge + (index / n) * (hauteur + ecart),
            largeur, hauteur};
}

// The row count is rounded up so that an incomplete last row gets its full height: 7 tiles in 3
// columns make (7 + 2) / 3 = 3 rows with 2 gaps. The empty case returns early, since zero rows
// would subtract a gap.
int GrilleTuilesLieux::heightForWidth(int largeur) const {
    if (_tuiles.isEmpty())
        return 2 * marge;
    const int n = colonnes(largeur);
    const auto lignes = static_cast<int>((_tuiles.size() + n - 1) / n);
    return 2 * marge + lignes * hauteur + (lignes - 1) * ecart;
}

// Asks for the width of one column at its widest, with the height that all the tiles take when
// stacked in it.
QSize GrilleTuilesLieux::sizeHint() const {
    return {2 * marge + largeurMax, heightForWidth(2 * marge + largeurMax)};
}

// Answers -1 for a point in a margin, in a gap or after the last tile; the mouse handlers treat
// that as no tile.
int GrilleTuilesLieux::tuileA(const QPoint& point) const {
    for (int i = 0; i < _tuiles.size(); ++i)
        if (boite(i).contains(point))
            return i;
    return -1;
}

void GrilleTuilesLieux::choisir(int index) {
    if (index < 0 || index >= _tuiles.size() || !_onChoisir)
        return;
    // The action rebuilds the tiles: keep the key and the action beyond it.
    const QString cle = _tuiles[index].cle;
    // A std::function replaced while it runs would destroy its own captures, and definir() assigns
    // _onChoisir, so the call goes through a local copy.
    const auto action = _onChoisir;
    action(cle);
}

void GrilleTuilesLieux::mouseMoveEvent(QMouseEvent* evenement) {
    const int survol = tuileA(evenement->position().toPoint());
    // Moves inside the same tile change nothing on screen, so the repaint is limited to actual
    // changes of tile.
    if (survol != _survol) {
        _survol = survol;
        setCursor(survol >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void GrilleTuilesLieux::mousePressEvent(QMouseEvent* evenement) {
    // Pressing another button forgets a left press in progress, so the release that follows
    // chooses nothing.
    _appui = evenement->button() == Qt::LeftButton ? tuileA(evenement->position().toPoint()) : -1;
}

void GrilleTuilesLieux::mouseReleaseEvent(QMouseEvent* evenement) {
    // The press is cleared before choisir() runs, whatever the outcome, so that one press leads to
    // at most one choice. Releasing on another tile or in a gap cancels the click.
    const int appui = std::exchange(_appui, -1);
    if (evenement->button() == Qt::LeftButton && appui >= 0 &&
        appui == tuileA(evenement->position().toPoint()))
        choisir(appui);
}

void GrilleTuilesLieux::leaveEvent(QEvent* evenement) {
    _survol = -1;
    update();
    QWidget::leaveEvent(evenement);
}

void GrilleTuilesLieux::paintEvent(QPaintEvent* evenement) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QFont policeTitre = police(this, 15, QFont::DemiBold);
    const QFont policeNombre = police(this, 13);
    const QFont policeVilles = police(this, 12);
    for (int i = 0; i < _tuiles.size(); ++i) {
        const QRect zone = boite(i);
        // Skips tiles outside the area to repaint.
        if (!zone.intersects(evenement->rect()))
            continue;
        const TuileLieux& tuile = _tuiles[i];
        QPainterPath forme;
        forme.addRoundedRect(QRectF(zone).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        peintre.fillPath(forme, i == _survol ? Theme::fondSurvol : QColor(Qt::white));
        peintre.setPen(QPen(coque_large::grisLigne, 1));
        peintre.drawPath(forme);

        // QRect::right() is the last pixel inside, hence the + 1: the glyph ends 12 pixels before
        // the tile's last column. For a tile 300 wide starting at 0, the chevron covers 266 to 287
        // and the text gets 266 - 8 - 14 = 244 pixels from 14.
        const QRect chevron(zone.right() - 12 - coteChevron + 1,
                            zone.top() + (zone.height() - coteChevron) / 2, coteChevron,
                            coteChevron);
        Icones::dessiner(peintre, chevron, Icones::material(u"chevron_right"), grisSecondaire);
        const int gauche = zone.left() + 14;
        const int largeur = std::max(0, chevron.left() - 8 - gauche);
        const QFontMetrics mesuresTitre(policeTitre);
        const QFontMetrics mesuresNombre(policeNombre);
        const QFontMetrics mesuresVilles(policeVilles);
        // The lines are centred as a block, so a tile without a towns line has its other two
        // lower. The test is on the optional itself: a present but empty text still takes its
        // line. The gaps of 4 and 2 have to match the steps added to haut below, or the block
        // would sit off centre.
        const int hauteurContenu = mesuresTitre.height() + 4 + mesuresNombre.height() +
                                   (tuile.villes ? 2 + mesuresVilles.height() : 0);
        int haut = zone.top() + (zone.height() - hauteurContenu) / 2;
        peintre.setFont(policeTitre);
        peintre.setPen(coque_large::presqueNoir);
        peintre.drawText(QRect(gauche, haut, largeur, mesuresTitre.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         mesuresTitre.elidedText(tuile.titre, Qt::ElideRight, largeur));
        haut += mesuresTitre.height() + 4;
        peintre.setFont(policeNombre);
        peintre.setPen(bleuAccent);
        peintre.drawText(QRect(gauche, haut, largeur, mesuresNombre.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         mesuresNombre.elidedText(tuile.nombre, Qt::ElideRight, largeur));
        haut += mesuresNombre.height() + 2;
        if (tuile.villes) {
            peintre.setFont(policeVilles);
            peintre.setPen(grisSecondaire);
            peintre.drawText(QRect(gauche, haut, largeur, mesuresVilles.height()),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             mesuresVilles.elidedText(*tuile.villes, Qt::ElideRight, largeur));
        }
    }
}
