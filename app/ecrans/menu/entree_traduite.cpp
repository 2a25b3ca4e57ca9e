/*
 * Keeps a title in three languages and rewrites the label from them at construction and on each
 * LanguageChange event.
 */
#include "ecrans/menu/entree_traduite.h"

#include "donnees/generated/l10n.h"
#include "ecrans/menu/drawer_menu.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>

EntreeTraduite::EntreeTraduite(const Icones::Glyphe& symbole, QString fr, QString en, QString de,
                               QWidget* parent)
    : QPushButton(parent), _titre(new QLabel(this)), _fr(std::move(fr)), _en(std::move(en)),
      _de(std::move(de)) {
    drawer_menu::habillerEntree(this, symbole, _titre);
    retranslate();
}

QSize EntreeTraduite::sizeHint() const {
    // Relies on the layout installed by habillerEntree(); the height never falls below the
    // button's minimum.
    return layout()->sizeHint().expandedTo(QSize(0, minimumHeight()));
}

void EntreeTraduite::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(evenement);
}

void EntreeTraduite::retranslate() {
    const QString texte = S::of(this).choisir(_fr, _en, _de);
    _titre->setText(texte);
    // The button's own text stays empty, so its accessible name must be set apart.
    setAccessibleName(texte);
}
