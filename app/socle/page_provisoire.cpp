/*
 * Shows a centred title in the current language, below a head with a back button. The head starts
 * hidden; on each show, and whenever the navigator's routes change, actualiserRetour() displays it
 * only if another page lies beneath. A language change sets the title again from the three stored
 * texts.
 */
#include "socle/page_provisoire.h"

#include "socle/icones.h"
#include "socle/navigateur.h"
#include "socle/textes.h"
#include "socle/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them; _tete has to come before _retour,
// which takes it as parent.
PageProvisoire::PageProvisoire(QString fr, QString en, QString de, QWidget* parent)
    : QWidget(parent), _fr(std::move(fr)), _en(std::move(en)), _de(std::move(de)),
      _tete(new QWidget(this)), _retour(new QToolButton(_tete)), _titre(new QLabel(this)) {
    setAutoFillBackground(true);
    // Head: the back button, in the bar colour of the other pages.
    _tete->setObjectName(QStringLiteral("tetePageProvisoire"));
    // Without this the head would not paint the palette's window colour set below.
    _tete->setAutoFillBackground(true);
    QPalette paletteTete = _tete->palette();
    paletteTete.setColor(QPalette::Window, Theme::primaire);
    _tete->setPalette(paletteTete);
    _tete->setFixedHeight(56);
    auto* ligneTete = new QHBoxLayout(_tete);
    ligneTete->setContentsMargins(4, 0, 16, 0);
    _retour->setObjectName(QStringLiteral("retour"));
    _retour->setAutoRaise(true);
    _retour->setIcon(Icones::icone(Icones::material(u"arrow_back"), QColor::fromRgba(0xDD000000)));
    _retour->setIconSize(QSize(24, 24));
    _retour->setFixedSize(48, 48);
    connect(_retour, &QToolButton::clicked, this, [this] { Navigateur::revenirDepuis(this); });
    ligneTete->addWidget(_retour);
    ligneTete->addStretch(1);
    _tete->hide();

    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setAlignment(Qt::AlignCenter);
    _titre->setWordWrap(true);
    _titre->setFont(Theme::police(_titre->font(), 20, QFont::DemiBold));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_tete);
    disposition->addWidget(_titre, 1);
    _titre->setContentsMargins(16, 0, 16, 0);
    retranslate();
}

QString PageProvisoire::titre() const {
    return _titre->text();
}

void PageProvisoire::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void PageProvisoire::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // Done on show because the page may be placed in a navigator only after construction. The
    // unique connection keeps repeated shows from adding duplicates.
    if (Navigateur* navigateur = Navigateur::le(parentWidget()))
        connect(navigateur, &Navigateur::routesChangees, this, &PageProvisoire::actualiserRetour,
                Qt::UniqueConnection);
    // Routes may have changed before the connection existed, so the state is read once now.
    actualiserRetour();
}

void PageProvisoire::actualiserRetour() {
    _tete->setVisible(Navigateur::aUnePageDessous(this));
}

void PageProvisoire::retranslate() {
    _titre->setText(socle::textes::choisir(_fr, _en, _de));
}
