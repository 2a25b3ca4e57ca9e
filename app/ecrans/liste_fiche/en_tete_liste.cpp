/*
 * Builds the head row of a list and lets its menu button ask for a drawer without knowing who owns
 * one: a click offers a DemandeTiroir to the ancestors in turn. The row holds both the buttons and
 * the gap from the start, and placer() shows one or the other by what DansCoque::of() answers. It
 * runs at construction and again on each show or change of parent, because a head built without
 * its final parent cannot know its place yet. Tooltips are set by retranslate(), at construction
 * and on a language change.
 */
#include "ecrans/liste_fiche/en_tete_liste.h"

#include "donnees/generated/l10n.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "noyau/textes.h"
#include "socle_ui/icones.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace elements_bureau;

namespace {

const QColor fondChamp = QColor::fromRgba(0xFFF1F3F4);
constexpr int hauteurChamp = 40;

QToolButton* bouton(QStringView icone, QWidget* parent) {
    auto* resultat = new QToolButton(parent);
    resultat->setAutoRaise(true);
    resultat->setIcon(Icones::icone(Icones::material(icone), grisSecondaire));
    resultat->setIconSize({24, 24});
    resultat->setFixedSize(40, 40);
    return resultat;
}

} // namespace

// A QEvent starts out accepted. Without clearing the flag, the first ancestor would seem to have
// taken the request even if it ignored it.
DemandeTiroir::DemandeTiroir() : QEvent(type()) {
    setAccepted(false);
}

// The number is registered with Qt on the first call and kept in the static, so later calls give
// the same one and receivers can compare an event's type with it.
QEvent::Type DemandeTiroir::type() {
    static const auto valeur = static_cast<QEvent::Type>(QEvent::registerEventType());
    return valeur;
}

// The search starts at the parent of depuis, so a null or parentless widget gives false.
// sendEvent() delivers before it returns, which is why the event can live on the stack and its
// flag be read straight after.
bool DemandeTiroir::envoyer(QWidget* depuis) {
    for (QWidget* page = depuis != nullptr ? depuis->parentWidget() : nullptr; page != nullptr;
         page = page->parentWidget()) {
        DemandeTiroir demande;
        QApplication::sendEvent(page, &demande);
        if (demande.isAccepted())
            return true;
    }
    return false;
}

EnTeteListe::EnTeteListe(const QString& indication, const QList<QWidget*>& actions,
                         std::function<void()> onAccueil, QWidget* parent)
    : QWidget(parent), _onAccueil(std::move(onAccueil)), _menu(bouton(u"menu", this)),
      _ecart(new QWidget(this)), _champ(new QLineEdit(this)) {
    setObjectName(QStringLiteral("EnTeteListe"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 8, 8, 8);
    ligne->setSpacing(4);

    _menu->setObjectName(QStringLiteral("menu"));
    connect(_menu, &QToolButton::clicked, this, [this] { DemandeTiroir::envoyer(this); });
    ligne->addWidget(_menu);
    // Without a callback no home button is made and _accueil stays null, so retranslate() and
    // placer() test it before use.
    if (_onAccueil) {
        _accueil = bouton(u"home", this);
        _accueil->setObjectName(QStringLiteral("accueil"));
        connect(_accueil, &QToolButton::clicked, this, [this] { _onAccueil(); });
        ligne->addWidget(_accueil);
    }
    // The layout adds its own 4 pixels of spacing after this widget, so the widget takes 4 - 4 = 0
    // and the gap seen is 4. A change of the spacing above changes this width too, and a spacing
    // over 4 would make it negative.
    _ecart->setFixedWidth(4 - ligne->spacing());
    ligne->addWidget(_ecart);

    _champ->setObjectName(QStringLiteral("recherche"));
    _champ->setPlaceholderText(indication);
    _champ->setFixedHeight(hauteurChamp);
    _champ->setFont(police(this, 15));
    // Half of the 40-pixel height gives a radius of 20, hence fully round ends. The border at rest
    // has the colour of the fill, so focus only recolours it and the text does not shift.
    _champ->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %1;"
                                         "border-radius:%2px;padding:0 8px;}"
                                         "QLineEdit:focus{border:1px solid %3;}")
                              .arg(fondChamp.name())
                              .arg(hauteurChamp / 2)
                              .arg(bleuAccent.name()));
    _champ->addAction(Icones::icone(Icones::material(u"search"), grisSecondaire),
                      QLineEdit::LeadingPosition);
    _effacer = _champ->addAction(Icones::icone(Icones::material(u"close"), grisSecondaire),
                                 QLineEdit::TrailingPosition);
    _effacer->setObjectName(QStringLiteral("effacer"));
    _effacer->setVisible(false);
    connect(_champ, &QLineEdit::textChanged, this,
            [this](const QString& texte) { _effacer->setVisible(!texte.isEmpty()); });
    // Clearing the text also hides this action through textChanged; the focus then goes to the
    // field so that typing can go on.
    connect(_effacer, &QAction::triggered, this, [this] {
        _champ->clear();
        _champ->setFocus(Qt::OtherFocusReason);
    });
    ligne->addWidget(_champ, 1);
    for (QWidget* action : actions)
        ligne->addWidget(action);
    // Both calls use the buttons, the gap and the clear action, so they come after the row is
    // complete.
    retranslate();
    placer();
}

bool EnTeteListe::event(QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::LanguageChange:
        retranslate();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
        placer();
        break;
    default:
        break;
    }
    // The base class still gets the events handled above, since it does its own work on them, such
    // as calling showEvent() and changeEvent().
    return QWidget::event(evenement);
}

void EnTeteListe::retranslate() {
    _menu->setToolTip(socle::textes::choisir(u"Ouvrir le menu de navigation",
                                             u"Open navigation menu", u"Navigationsmenü öffnen"));
    if (_accueil != nullptr)
        _accueil->setToolTip(S::of(this).choisir(u"Accueil", u"Home", u"Startseite"));
    _effacer->setToolTip(socle::textes::choisir(u"Supprimer", u"Delete", u"Löschen"));
}

void EnTeteListe::placer() {
    const bool dansCoque = DansCoque::of(this);
    _menu->setVisible(!dansCoque);
    if (_accueil != nullptr)
        _accueil->setVisible(!dansCoque);
    _ecart->setVisible(dansCoque);
}
