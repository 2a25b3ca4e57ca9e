/*
 * Stacks an optional progress indicator and a wrapped text in one column, both built once from the
 * constructor's arguments.
 */
#include "ecrans/liste_fiche/message_liste.h"

#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/indicateur_progression.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace elements_bureau;

MessageListe::MessageListe(const QString& texte, bool chargement, QWidget* parent)
    : QWidget(parent), _chargement(chargement) {
    setObjectName(QStringLiteral("MessageListe"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(0);
    // Equal stretches here and after the text share the spare height and keep the block in the
    // middle. The gap of 14 exists only with the indicator, so a lone text stays centred.
    colonne->addStretch(1);
    if (chargement) {
        auto* indicateur = new IndicateurProgression(this);
        indicateur->setObjectName(QStringLiteral("chargement"));
        colonne->addWidget(indicateur, 0, Qt::AlignHCenter);
        colonne->addSpacing(14);
    }
    _texte = etiquette(texte, 14.5, QFont::Normal, grisSecondaire);
    _texte->setObjectName(QStringLiteral("texte"));
    _texte->setParent(this);
    _texte->setAlignment(Qt::AlignCenter);
    _texte->setWordWrap(true);
    colonne->addWidget(_texte);
    colonne->addStretch(1);
}
