#include "ecrans/commun/page_onglets_bas.h"

#include "donnees/generated/l10n.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/fond_tiroir.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>

namespace {

constexpr int hauteurBarre = 56;
constexpr int diametreAccueil = 48;
constexpr int taillePoliceItem = 12;
// The room left between the two halves of the bar for a home button in the middle.
constexpr int placeAccueilMilieu = 72;

// The bottom bar, filled with its colour; it places the home button whenever its size
// changes.
class BarreDuBas final : public QWidget {
public:
    BarreDuBas(QColor fond, std::function<void()> redimensionnee)
        : _fond(std::move(fond)), _redimensionnee(std::move(redimensionnee)) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _fond); }
    void resizeEvent(QResizeEvent* evenement) override {
        QWidget::resizeEvent(evenement);
        _redimensionnee();
    }

private:
    QColor _fond;
    std::function<void()> _redimensionnee;
};

} // namespace

PageOngletsBas::PageOngletsBas(Habillage habillage, QWidget* parent)
    : QWidget(parent), _habillage(std::move(habillage)), _pile(new QStackedLayout(this)),
      _onglets(new QWidget),
      _barre(new BarreDuBas(_habillage.fondBarre, [this] { placerAccueil(); })),
      _accueil(new QToolButton), _large(new QWidget) {
    for (int i = 0; i < nombreOnglets(); ++i)
        _navigateurs.append(nullptr);

    auto* colonne = new QVBoxLayout(_onglets);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto* corps = new QWidget;
    _pileOnglets = new QStackedLayout(corps);
    for (int i = 0; i < nombreOnglets(); ++i) {
        auto* emplacement = new QWidget;
        auto* disposition = new QVBoxLayout(emplacement);
        disposition->setContentsMargins(0, 0, 0, 0);
        _emplacements.append(emplacement);
        _pileOnglets->addWidget(emplacement);
    }
    colonne->addWidget(corps, 1);

    _barre->setObjectName(QStringLiteral("barreDuBas"));
    _barre->setFixedHeight(hauteurBarre);
    auto* ligne = new QHBoxLayout(_barre);
    ligne->setContentsMargins(8, 0, 8, 0);
    ligne->setSpacing(0);
    const bool milieu = _habillage.placeAccueil == PlaceAccueil::milieu;
    // At the end, a blank item lies under the home button.
    const int items = milieu ? nombreOnglets() : nombreOnglets() + 1;
    for (int i = 0; i < items; ++i) {
        if (milieu && i == (nombreOnglets() + 1) / 2)
            ligne->addSpacing(placeAccueilMilieu);
        auto* item = new QToolButton(_barre);
        item->setObjectName(QStringLiteral("item%1").arg(i));
        item->setAutoRaise(true);
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        item->setFont(Theme::police(item->font(), taillePoliceItem));
        connect(item, &QToolButton::clicked, this, [this, i] { _onItemTapped(i); });
        _items.append(item);
        ligne->addWidget(item, 1);
    }
    if (!milieu)
        _items.last()->setEnabled(false);
    _accueil->setObjectName(QStringLiteral("accueil"));
    _accueil->setParent(_barre);
    _accueil->setFixedSize(diametreAccueil, diametreAccueil);
    _accueil->setIcon(Icones::icone(Icones::material(u"home"), Qt::white));
    _accueil->setIconSize({24, 24});
    _accueil->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border-radius:%3px;border:"
                       "none;}QToolButton:hover{background:%2;}")
            .arg(_habillage.fondAccueil.name(), _habillage.fondAccueilSurvol.name())
            .arg(diametreAccueil / 2));
    connect(_accueil, &QToolButton::clicked, this, [this] { fermer(); });
    colonne->addWidget(_barre);

    auto* disposition = new QVBoxLayout(_large);
    disposition->setContentsMargins(0, 0, 0, 0);

    _pile->addWidget(_onglets);
    _pile->addWidget(_large);
    retranslate();
}

bool PageOngletsBas::event(QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::LanguageChange:
        retranslate();
        break;
    case QEvent::Show:
    case QEvent::ParentChange:
        disposer();
        break;
    default:
        if (evenement->type() == DemandeTiroir::type()) {
            // A menu button below the page (a tab's title bar, the wide browser's list
            // head), outside the shell.
            if (DansCoque::of(this))
                return false;
            FondTiroir* tiroir = drawer_menu::medDrawer(this);
            socle::sansAttendre(Tiroir::ouvrir(this, tiroir, tiroir->largeur()),
                                "Menu de la section");
            evenement->accept();
            return true;
        }
        break;
    }
    return QWidget::event(evenement);
}

void PageOngletsBas::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    disposer();
}

void PageOngletsBas::placerAccueil() {
    const int y = (_barre->height() - _accueil->height()) / 2;
    if (_habillage.placeAccueil == PlaceAccueil::milieu)
        _accueil->move((_barre->width() - _accueil->width()) / 2, y);
    else
        _accueil->move(_barre->width() - _accueil->width() - 12, y);
}

void PageOngletsBas::disposer() {
    const bool compacte = mise_en_page::largeurFenetre(this) == Largeur::compacte;
    if (_compacte == compacte)
        return;
    _compacte = compacte;
    if (compacte) {
        if (_vueLarge != nullptr) {
            _vueLarge->deleteLater();
            _vueLarge = nullptr;
        }
        _pile->setCurrentWidget(_onglets);
        montrerOnglets();
        return;
    }
    // Pages opened inside the tabs do not survive the switch; each tab starts again on its
    // first page.
    for (QPointer<Navigateur>& navigateur : _navigateurs) {
        if (navigateur)
            navigateur->deleteLater();
        navigateur = nullptr;
    }
    std::function<void()> accueil;
    if (!DansCoque::of(this))
        accueil = [this] { fermer(); };
    _vueLarge = creerVueLarge(std::move(accueil));
    _large->layout()->addWidget(_vueLarge);
    _pile->setCurrentWidget(_large);
}

void PageOngletsBas::montrerOnglets() {
    for (int i = 0; i < nombreOnglets(); ++i) {
        if (!_ongletsVus.contains(i) || _navigateurs[i])
            continue;
        auto* navigateur = new Navigateur;
        navigateur->setObjectName(QStringLiteral("navigateur%1").arg(i));
        navigateur->push(premierePage(i));
        _emplacements[i]->layout()->addWidget(navigateur);
        _navigateurs[i] = navigateur;
    }
    _pileOnglets->setCurrentIndex(_ongletCourant);
    actualiserItems();
}

void PageOngletsBas::_onItemTapped(int index) {
    if (index < 0 || index >= nombreOnglets())
        return;
    if (index == _ongletCourant) {
        if (_navigateurs[index])
            _navigateurs[index]->popJusquAuPremier();
        return;
    }
    _ongletCourant = index;
    _ongletsVus.insert(index);
    if (_compacte.value_or(true))
        montrerOnglets();
}

bool PageOngletsBas::demandeRetour() {
    if (_fermee)
        return false;
    Navigateur* courant = _compacte.value_or(false) ? _navigateurs[_ongletCourant] : nullptr;
    if (courant != nullptr && courant->peutPop())
        return courant->pop();
    if (DansCoque::of(this))
        return false;
    fermer();
    return _fermee;
}

void PageOngletsBas::fermer() {
    Navigateur* navigateur = Navigateur::le(parentWidget());
    if (navigateur != nullptr && navigateur->retirer(navigateur->pageContenant(this)))
        _fermee = true;
}

void PageOngletsBas::retranslate() {
    const S& s = S::of(this);
    for (int i = 0; i < nombreOnglets(); ++i) {
        const Onglet& onglet = _habillage.onglets[i];
        _items[i]->setText(s.choisir(onglet.fr, onglet.en, onglet.de));
    }
    _accueil->setToolTip(s.choisir(u"Accueil", u"Home", u"Startseite"));
    actualiserItems();
}

void PageOngletsBas::actualiserItems() {
    for (int i = 0; i < _items.size(); ++i) {
        const bool vide = i >= nombreOnglets();
        const bool choisi = i == _ongletCourant;
        // The blank item keeps an icon of the same size, drawn transparent, so that every
        // item stands at the same height.
        const QColor encre = vide     ? QColor(Qt::transparent)
                             : choisi ? _habillage.encreChoisie
                                      : _habillage.encre;
        const int taille = choisi ? _habillage.iconeChoisie : _habillage.iconeAutre;
        const Onglet& onglet = _habillage.onglets[vide ? nombreOnglets() - 1 : i];
        _items[i]->setIcon(Icones::icone(onglet.icone, encre));
        _items[i]->setIconSize({taille, taille});
        QPalette palette = _items[i]->palette();
        palette.setColor(QPalette::ButtonText, encre);
        _items[i]->setPalette(palette);
    }
}
