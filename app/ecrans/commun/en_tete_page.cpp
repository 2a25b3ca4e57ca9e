#include "ecrans/commun/en_tete_page.h"

#include "donnees/generated/l10n.h"
#include "ecrans/commun/barre_titre.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

EnTetePage::EnTetePage(Titre titre, qreal tailleTitre, QWidget* parent)
    : QWidget(parent), _texte(std::move(titre)),
      _retour(boutonGlyphe(this, u"arrow_back", QStringLiteral("retour"), Theme::presqueNoir)),
      _titre(new QLabel(this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::primaire);
    setPalette(palette);
    setFixedHeight(56);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(4, 0, 16, 0);
    ligne->setSpacing(8);

    // Shown once the head knows a page lies below its own.
    _retour->hide();
    connect(_retour, &QToolButton::clicked, this, [this] { Navigateur::revenirDepuis(this); });
    ligne->addWidget(_retour);

    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setFont(Theme::police(_titre->font(), tailleTitre, QFont::Medium));
    Theme::colorer(_titre, Theme::presqueNoir);
    ligne->addSpacing(12);
    ligne->addWidget(_titre, 1);
    retranslate();
}

void EnTetePage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void EnTetePage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // The stack may change under a shown page (a replacement, a page below removed).
    if (Navigateur* navigateur = Navigateur::le(this))
        connect(navigateur, &Navigateur::routesChangees, this, &EnTetePage::actualiserRetour,
                Qt::UniqueConnection);
    actualiserRetour();
}

void EnTetePage::actualiserRetour() {
    _retour->setVisible(Navigateur::aUnePageDessous(this));
}

void EnTetePage::retranslate() {
    const S& s = S::of(this);
    _titre->setText(_texte(s));
    _retour->setAccessibleName(s.choisir(u"Retour", u"Back", u"Zurück"));
}
