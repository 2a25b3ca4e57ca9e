/*
 * Stacks the given entries in a vertically scrolling column on a coloured background, and settles
 * once, at construction, the width that callers read back to open the drawer.
 */
#include "ecrans/menu/fond_tiroir.h"

#include "donnees/commun/plateforme.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Bounds, then rounds to the nearest pixel: -5 gives 0, 270.4 gives 270, and 500 gives 400 on a
// computer but stays 500 elsewhere.
int largeurRetenue(double demandee) {
    double largeur = std::max(0.0, demandee);
    if (plateforme::estOrdinateur)
        largeur = std::min<double>(largeur, FondTiroir::largeurMaxOrdinateur);
    return static_cast<int>(std::lround(largeur));
}

} // namespace

FondTiroir::FondTiroir(double largeurDemandee, const QList<QWidget*>& entrees, const QColor& fond,
                       QWidget* parent)
    : QWidget(parent), _largeur(largeurRetenue(largeurDemandee)), _entrees(entrees) {
    setObjectName(QStringLiteral("FondTiroir"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, fond);
    setPalette(palette);

    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilementTiroir"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* colonne = new QWidget;
    colonne->setObjectName(QStringLiteral("colonneTiroir"));
    colonne->setAutoFillBackground(true);
    // The column covers the frame's own background, so it needs the same palette.
    colonne->setPalette(palette);
    auto* disposition = new QVBoxLayout(colonne);
    disposition->setContentsMargins(0, 0, 0, 8);
    disposition->setSpacing(0);
    // addWidget() makes each entry a child of colonne, which is how the drawer comes to own them.
    for (QWidget* entree : _entrees)
        disposition->addWidget(entree);
    // Takes the spare height, so that a short list stays at the top instead of spreading out.
    disposition->addStretch(1);
    defilement->setWidget(colonne);

    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement);
}
