/*
 * Places the filter widgets and a count in one row: the filters sit in a wrapping flow that takes
 * all the spare width, while the count keeps its own width at the right.
 */
#include "ecrans/liste_fiche/barre_filtres.h"

#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/disposition_flux.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace elements_bureau;

BarreFiltres::BarreFiltres(const QList<QWidget*>& filtres, const QString& compte, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("BarreFiltres"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(12, 8, 12, 8);
    ligne->setSpacing(8);
    auto* puces = new QWidget(this);
    puces->setObjectName(QStringLiteral("filtres"));
    auto* flux = new DispositionFlux(puces, 8, 6);
    flux->setContentsMargins(0, 0, 0, 0);
    for (QWidget* filtre : filtres)
        flux->addWidget(filtre);
    ligne->addWidget(puces, 1);
    _compte = etiquette(compte, 12.5, QFont::Normal, grisSecondaire);
    _compte->setObjectName(QStringLiteral("compte"));
    // etiquette() returns a label without a parent, so the bar takes it over here.
    _compte->setParent(this);
    ligne->addWidget(_compte, 0, Qt::AlignRight | Qt::AlignVCenter);
}
