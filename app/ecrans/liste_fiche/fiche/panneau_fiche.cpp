/*
 * Stacks the blocks of a card in one scrolling column and keeps that column centred, recomputing
 * its side margins from the viewport's width at construction and on resize.
 */
#include "ecrans/liste_fiche/fiche/panneau_fiche.h"

#include <QVBoxLayout>
#include <algorithm>

PanneauFiche::PanneauFiche(const QList<QWidget*>& enfants, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("PanneauFiche"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* colonne = new QWidget;
    colonne->setObjectName(QStringLiteral("colonne"));
    auto* disposition = new QVBoxLayout(colonne);
    disposition->setSpacing(0);
    for (QWidget* enfant : enfants)
        disposition->addWidget(enfant);
    // Takes up the spare height, so that a short card stays at the top.
    disposition->addStretch(1);
    setWidget(colonne);
    // Must follow setWidget(): the margins are set through widget(), null until then.
    actualiserMarges();
}

QMargins PanneauFiche::marges(int largeur) {
    // 1000 pixels give (1000 - 860) / 2 = 70 at each side; 900 give 20, raised to 24.
    const int cote = std::max(24, (largeur - largeurColonneMax) / 2);
    return {cote, 24, cote, 32};
}

void PanneauFiche::resizeEvent(QResizeEvent* evenement) {
    actualiserMarges();
    QScrollArea::resizeEvent(evenement);
}

void PanneauFiche::actualiserMarges() {
    widget()->layout()->setContentsMargins(marges(viewport()->width()));
}
