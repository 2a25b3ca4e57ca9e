/*
 * Stacks a turning indicator over a wrapped message, between two equal stretches that keep the
 * pair centred vertically, and refreshes the message on each language change.
 */
#include "ecrans/commun/vue_chargement.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/indicateur_progression.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

VueChargement::VueChargement(QWidget* parent) : QWidget(parent), _texte(new QLabel(this)) {
    setObjectName(QStringLiteral("chargement"));
    auto* colonne = new QVBoxLayout(this);
    colonne->addStretch(1);
    colonne->addWidget(new IndicateurProgression(this), 0, Qt::AlignHCenter);
    colonne->addSpacing(16);
    _texte->setObjectName(QStringLiteral("texteChargement"));
    _texte->setAlignment(Qt::AlignCenter);
    _texte->setWordWrap(true);
    colonne->addWidget(_texte);
    colonne->addStretch(1);
    // Sets the first text: a view built once the language is settled gets no LanguageChange event
    // to do it.
    retranslate();
}

void VueChargement::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void VueChargement::retranslate() {
    _texte->setText(S::of(this).choisir(u"Chargement des données…", u"Loading data…",
                                        u"Daten werden geladen …"));
}
