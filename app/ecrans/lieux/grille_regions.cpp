/*
 * Lays equal cells out in rows and paints the region tiles. All grid geometry comes from
 * rectangles(): heightForWidth() reads the last rectangle for a proposed width, and placer()
 * applies the list at the current width after a cell is added, the spacing changes or the widget
 * is resized. A tile paints its own box and name, while its count is a child badge. Both are
 * positioned from zoneNom(), so a change of font, badge or size has to be followed by
 * placerPastille().
 */
#include "ecrans/lieux/grille_regions.h"

#include "donnees/commun/traduction.h"
#include "ecrans/lieux/pastille_nombre.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The space between the name and the badge.
constexpr int ecartPastille = 6;
// fromRgba keeps the alpha byte: 0x33 is 51 of 255, a black at 20% opacity.
const QColor ombre = QColor::fromRgba(0x33000000);

} // namespace

GrilleRegions::GrilleRegions(Colonnes colonnes, qreal ratio, QMargins marges, int ecart,
                             QWidget* parent)
    : QWidget(parent), _colonnes(std::move(colonnes)), _ratio(ratio), _marges(marges),
      _ecart(ecart) {
    setObjectName(QStringLiteral("GrilleRegions"));
    // The flag announces that the height depends on the width, so that a layout asks
    // heightForWidth() instead of relying on the hint's height.
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

// setParent() hides the widget, hence the explicit show(). The new cell may add a row, which
// updateGeometry() reports to the parent layout; placer() runs at once because no resize event
// comes when the grid's size stays the same.
void GrilleRegions::ajouter(QWidget* cellule) {
    cellule->setParent(this);
    _cellules.append(cellule);
    cellule->show();
    updateGeometry();
    placer();
}

void GrilleRegions::definirEcart(int ecart) {
    if (ecart == _ecart)
        return;
    _ecart = ecart;
    updateGeometry();
    placer();
}

// Works in fractions and rounds both edges of a cell, not its width, so rounding errors do not add
// up along a row. For a width of 320, margins and gaps of 10 and 3 columns, a cell is 93.33 wide;
// the cells span 10 to 103, 113 to 207 and 217 to 310, so one is a pixel wider and the last ends
// exactly at the margin. The height is rounded once and shared, which keeps the rows aligned.
QList<QRect> GrilleRegions::rectangles(int largeur) const {
    QList<QRect> resultat;
    const int interieur = std::max(0, largeur - _marges.left() - _marges.right());
    const int colonnes = std::max(1, _colonnes(interieur));
    const qreal largeurCellule =
        std::max<qreal>(0, (interieur - (colonnes - 1) * _ecart) / qreal(colonnes));
    const int hauteur = qRound(largeurCellule / _ratio);
    for (int i = 0; i < _cellules.size(); ++i) {
        const int colonne = i % colonnes;
        const int rangee = i / colonnes;
        const int x = _marges.left() + qRound(colonne * (largeurCellule + _ecart));
        const int droite =
            _marges.left() + qRound(colonne * (largeurCellule + _ecart) + largeurCellule);
        resultat.append(QRect(x, _marges.top() + rangee * (hauteur + _ecart), droite - x, hauteur));
    }
    return resultat;
}

// QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. Without cells,
// the height is that of the two margins.
int GrilleRegions::heightForWidth(int largeur) const {
    const QList<QRect> cellules = rectangles(largeur);
    const int bas = cellules.isEmpty() ? _marges.top() : cellules.last().bottom() + 1;
    return bas + _marges.bottom();
}

// The height is computed for the current width, taken as at least 200 so that a grid not yet laid
// out does not ask for the height of very narrow cells.
QSize GrilleRegions::sizeHint() const {
    const int largeur = std::max(width(), 200);
    return {largeur, heightForWidth(largeur)};
}

void GrilleRegions::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    placer();
}

void GrilleRegions::placer() {
    const QList<QRect> cellules = rectangles(width());
    for (int i = 0; i < _cellules.size(); ++i)
        _cellules[i]->setGeometry(cellules[i]);
}

TuileRegion::TuileRegion(QString region, Style style, const QColor& couleurPastille,
                         QWidget* parent)
    : QAbstractButton(parent), _region(std::move(region)), _style(style),
      _couleurPastille(couleurPastille), _police(font()) {
    setObjectName(QStringLiteral("TuileRegion"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(nomAffiche());
}

QString TuileRegion::nomAffiche() const {
    return traduction::regionAffichee(_region);
}

// A changed count replaces the badge instead of updating it, so its size is taken afresh from its
// hint. The badge lets mouse events through, otherwise a click on it would not reach the button.
// The repaint is needed because the name moves up or down when a badge comes or goes.
void TuileRegion::definirNombre(std::optional<int> nombre) {
    if (_pastille != nullptr && nombre == _pastille->nombre())
        return;
    delete _pastille;
    _pastille = nullptr;
    if (nombre) {
        _pastille = new PastilleNombre(*nombre, _couleurPastille, this);
        _pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
        _pastille->resize(_pastille->sizeHint());
        _pastille->show();
    }
    placerPastille();
    update();
}

void TuileRegion::definirPolice(qreal taillePixels, QFont::Weight graisse) {
    const QFont police = Theme::police(font(), taillePixels, graisse);
    if (police == _police)
        return;
    _police = police;
    placerPastille();
    update();
}

// Centres the name and the badge as one block. With a height of 100, a name of 20 and a badge of
// 24, the top is (100 - 20 - 6 - 24) / 2 = 25; placerPastille() then puts the badge at 51, ending
// 25 pixels above the bottom. Without a badge, the name alone is centred.
QRect TuileRegion::zoneNom() const {
    const int hauteurNom = QFontMetrics(_police).height();
    const int hauteurPastille =
        _pastille != nullptr ? ecartPastille + _pastille->sizeHint().height() : 0;
    const int haut = (height() - hauteurNom - hauteurPastille) / 2;
    return QRect(8, haut, std::max(0, width() - 16), hauteurNom);
}

void TuileRegion::placerPastille() {
    if (_pastille == nullptr)
        return;
    const QRect nom = zoneNom();
    _pastille->move((width() - _pastille->width()) / 2, nom.bottom() + 1 + ecartPastille);
}

void TuileRegion::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps its straight
    // sides sharp under antialiasing.
    const QRectF boite = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_style == Style::relief) {
        QPainterPath ombrePortee;
        // The shadow starts 2 pixels lower than the face, and the face stops 2 pixels short of the
        // bottom, so a strip of shadow stays visible beneath it. It has to be filled first, as the
        // face covers the rest.
        ombrePortee.addRoundedRect(boite.adjusted(1, 2, -1, 0), 6, 6);
        peintre.fillPath(ombrePortee, ombre);
        QPainterPath forme;
        forme.addRoundedRect(boite.adjusted(0, 0, 0, -2), 6, 6);
        peintre.fillPath(forme, isDown() ? Theme::grisClair : QColor(Qt::white));
    } else {
        QPainterPath forme;
        forme.addRoundedRect(boite, 12, 12);
        peintre.fillPath(forme, isDown() ? QColor::fromRgba(0xFFF5F5F5) : QColor(Qt::white));
        peintre.setPen(QPen(Theme::grisBordureClair, 1));
        peintre.drawPath(forme);
    }
    const QRect nom = zoneNom();
    peintre.setFont(_police);
    peintre.setPen(Theme::presqueNoir);
    peintre.drawText(nom, Qt::AlignCenter,
                     QFontMetrics(_police).elidedText(nomAffiche(), Qt::ElideRight, nom.width()));
}

void TuileRegion::resizeEvent(QResizeEvent* evenement) {
    QAbstractButton::resizeEvent(evenement);
    placerPastille();
}

// The painted name is translated at each paint and needs just a repaint, but the accessible name
// is a stored copy that has to be set again.
void TuileRegion::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange) {
        setAccessibleName(nomAffiche());
        update();
    }
    QAbstractButton::changeEvent(evenement);
}
