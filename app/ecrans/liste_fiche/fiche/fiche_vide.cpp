/*
 * Shows a glyph above a text in the interface language, both centred. The three versions are kept
 * because retranslate() has to pick again after a language change; the constructor calls it too,
 * which fills the label first made empty.
 */
#include "ecrans/liste_fiche/fiche/fiche_vide.h"

#include "donnees/generated/l10n.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace elements_bureau;

FicheVide::FicheVide(const Icones::Glyphe& icone, Texte texte, QWidget* parent)
    : QWidget(parent), _textes(std::move(texte)) {
    setObjectName(QStringLiteral("FicheVide"));
    // Without this a child widget lets its parent's background show, and the colour set in the
    // palette below would not appear.
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Theme::fondSecondaire);
    setPalette(fond);

    auto* colonne = new QVBoxLayout(this);
    colonne->setSpacing(0);
    // This stretch and the equal one after the text share the spare height, which keeps the glyph
    // and text in the middle.
    colonne->addStretch(1);
    auto* glyphe = new QLabel(this);
    glyphe->setObjectName(QStringLiteral("icone"));
    glyphe->setAlignment(Qt::AlignCenter);
    Icones::montrer(glyphe, icone, 56, grisPale);
    colonne->addWidget(glyphe, 0, Qt::AlignHCenter);
    colonne->addSpacing(12);
    _texte = etiquette(QString(), 16, QFont::Normal, grisMoyen);
    _texte->setObjectName(QStringLiteral("texte"));
    _texte->setAlignment(Qt::AlignCenter);
    _texte->setParent(this);
    colonne->addWidget(_texte);
    colonne->addStretch(1);
    retranslate();
}

void FicheVide::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void FicheVide::retranslate() {
    _texte->setText(S::of(this).choisir(_textes.fr, _textes.en, _textes.de));
}
