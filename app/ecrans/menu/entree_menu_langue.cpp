/*
 * Shows the current language in a drawer row and starts the choice of another one. The constructor
 * lays out a symbol and two stacked labels, then retranslate() fills them; it runs again on Qt's
 * LanguageChange event and when the stored preference reports a change. A click goes to ouvrir(),
 * which finds the navigator, closes the drawer and starts the dialog, in that order.
 */
#include "ecrans/menu/entree_menu_langue.h"

#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "ecrans/menu/choix_langue.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

EntreeMenuLangue::EntreeMenuLangue(QWidget* parent)
    : QPushButton(parent), _titre(new QLabel(this)), _sousTitre(new QLabel(this)) {
    setObjectName(QStringLiteral("EntreeMenuLangue"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 4, 16, 4);
    ligne->setSpacing(24);
    auto* symbole = new QLabel(this);
    Icones::montrer(symbole, Icones::material(u"translate"), 24, Qt::black);
    ligne->addWidget(symbole);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(0);
    _titre->setFont(Theme::police(_titre->font(), 16, QFont::DemiBold));
    _titre->setObjectName(QStringLiteral("titre"));
    _sousTitre->setObjectName(QStringLiteral("sousTitre"));
    textes->addWidget(_titre);
    textes->addWidget(_sousTitre);
    ligne->addLayout(textes, 1);
    connect(this, &QPushButton::clicked, this, &EntreeMenuLangue::ouvrir);
    // The subtitle names the stored preference, so it must follow that value itself and not only
    // the LanguageChange event.
    PreferencesAffichage::langue().ecouter(this, [this] { retranslate(); });
    retranslate();
}

QSize EntreeMenuLangue::sizeHint() const {
    // expandedTo() takes the larger of each dimension: a content height of 40 becomes 56, and the
    // 0 leaves the width alone.
    return layout()->sizeHint().expandedTo(QSize(0, minimumHeight()));
}

void EntreeMenuLangue::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(evenement);
}

void EntreeMenuLangue::retranslate() {
    _titre->setText(S::of(this).choisir(u"Langue", u"Language", u"Sprache"));
    _sousTitre->setText(choix_langue::nomLangue(PreferencesAffichage::langue().valeur()));
}

void EntreeMenuLangue::ouvrir() {
    // The drawer is the top route of the nearest navigator: it closes first, and the
    // dialog opens on that navigator, which outlives this entry.
    QPointer<Navigateur> navigateur = Navigateur::le(this);
    if (navigateur == nullptr)
        return;
    // The entry lives in the drawer being closed, so after the pop only the local navigateur is
    // used, no member.
    if (Tiroir::ouvert(this) != nullptr)
        navigateur->pop();
    socle::sansAttendre(choix_langue::choisirLangue(navigateur), "Choix de la langue");
}
