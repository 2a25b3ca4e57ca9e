/*
 * Switches one page between two layouts kept in a stacked layout: three tabs with a navigator
 * each, and a single wide browser. Show, parent-change and resize events lead to disposer(), which
 * compares the window's size class with the one last applied and, on a change, fills one side and
 * discards the contents of the other. The current tab and the set of visited tabs outlive the
 * switch, so montrerOnglets() can rebuild from them. A back request tries the current tab's
 * navigator first, then the navigator that holds this page.
 */
#include "pages/medicaments_page.h"

#include "bureau/elements_bureau/dans_coque.h"
#include "bureau/elements_bureau/en_tete_liste.h"
#include "bureau/medicaments_bureau/medicaments_bureau.h"
#include "generated/l10n.h"
#include "medicaments/medicament_page_body.h"
#include "socle/icones.h"
#include "socle/navigateur.h"
#include "socle/sans_attendre.h"
#include "socle/tiroir.h"
#include "ui/drawer_menu.h"
#include "ui/fond_tiroir.h"
#include "ui/mise_en_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>

namespace {

const QColor grisBarre = QColor::fromRgba(0xFFE0E0E0);
const QColor encreItem = QColor::fromRgba(0xFF212121);
const QColor encreChoisie = QColor::fromRgba(0xFF0D47A1);
constexpr int hauteurBarre = 56;

// The tabs: label and Font Awesome glyph; the fourth is the blank place under the home
// button.
struct OngletMedicaments {
    const char16_t* fr;
    const char16_t* en;
    const char16_t* de;
    char32_t glyphe;
};
constexpr OngletMedicaments ongletsMedicaments[] = {
    {u"Nom", u"Name", u"Name", 0xF15D},
    {u"D.C.I.", u"INN", u"Wirkstoff", 0xF5D2},
    {u"Favoris", u"Favorites", u"Favoriten", 0xF005},
};

// The grey bottom bar.
class BarreDuBas final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), grisBarre); }
};

} // namespace

MedicamentsPage::MedicamentsPage(QWidget* parent)
    : QWidget(parent), _pile(new QStackedLayout(this)), _onglets(new QWidget),
      _barre(new BarreDuBas), _accueil(new QToolButton), _large(new QWidget) {
    setObjectName(QStringLiteral("MedicamentsPage"));

    auto* colonne = new QVBoxLayout(_onglets);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto* corps = new QWidget;
    _pileOnglets = new QStackedLayout(corps);
    // These slots start empty; montrerOnglets() puts a navigator in each when its tab is first
    // needed. The order of the slots is the tab number.
    for (int i = 0; i < 3; ++i) {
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
    for (int i = 0; i < 4; ++i) {
        auto* item = new QToolButton(_barre);
        item->setObjectName(QStringLiteral("item%1").arg(i));
        item->setAutoRaise(true);
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(item, &QToolButton::clicked, this, [this, i] { _onItemTapped(i); });
        _items.append(item);
        ligne->addWidget(item, 1);
    }
    // The blank fourth place lies under the home button.
    _items[3]->setEnabled(false);
    _accueil->setObjectName(QStringLiteral("accueil"));
    // The button is a child of the bar but in no layout, so resizeEvent() has to place it by hand.
    _accueil->setParent(_barre);
    _accueil->setFixedSize(48, 48);
    _accueil->setIcon(Icones::icone(Icones::material(u"home"), Qt::white));
    _accueil->setIconSize({24, 24});
    _accueil->setStyleSheet(
        QStringLiteral("QToolButton{background:#0D47A1;border-radius:24px;border:none;}"
                       "QToolButton:hover{background:#1565C0;}"));
    connect(_accueil, &QToolButton::clicked, this, [this] { fermer(); });
    colonne->addWidget(_barre);

    auto* disposition = new QVBoxLayout(_large);
    disposition->setContentsMargins(0, 0, 0, 0);

    _pile->addWidget(_onglets);
    _pile->addWidget(_large);
    // Must come after the loops above: it indexes _items from 0 to 3.
    retranslate();
}

bool MedicamentsPage::event(QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::LanguageChange:
        retranslate();
        break;
    case QEvent::Show:
    // A new parent can bring a new window, and with it another size class.
    case QEvent::ParentChange:
        disposer();
        break;
    default:
        if (evenement->type() == DemandeTiroir::type()) {
            // The wide browser's menu button, outside the shell.
            if (DansCoque::of(this))
                return false;
            FondTiroir* tiroir = drawer_menu::medDrawer(this);
            socle::sansAttendre(Tiroir::ouvrir(this, tiroir, tiroir->largeur()),
                                "Menu des médicaments");
            evenement->accept();
            return true;
        }
        break;
    }
    return QWidget::event(evenement);
}

void MedicamentsPage::resizeEvent(QResizeEvent* evenement) {
    // The home button sits 12 pixels from the bar's right edge, centred in height: in a bar 400
    // wide and 56 high, x is 400 - 48 - 12 = 340 and y is (56 - 48) / 2 = 4.
    QWidget::resizeEvent(evenement);
    disposer();
    _accueil->move(_barre->width() - _accueil->width() - 12,
                   (_barre->height() - _accueil->height()) / 2);
}

void MedicamentsPage::disposer() {
    // _compacte is empty until the first call, and an empty optional equals neither true nor
    // false, so the first call goes on to lay the page out. Later calls stop here unless the size
    // class changed, which makes frequent resize events cheap.
    const bool compacte = mise_en_page::largeurFenetre(this) == Largeur::compacte;
    if (_compacte == compacte)
        return;
    _compacte = compacte;
    if (compacte) {
        if (_bureau != nullptr) {
            // Deletion waits for the event loop, but the pointer is cleared at once so that
            // bureau() answers null straight away.
            _bureau->deleteLater();
            _bureau = nullptr;
        }
        _pile->setCurrentWidget(_onglets);
        montrerOnglets();
        return;
    }
    // Pages opened inside the tabs do not survive the switch; each tab starts again on its
    // first page.
    for (QPointer<Navigateur>& navigateur : _navigateurs) {
        // Only the navigators go; _ongletsVus and _ongletCourant stay. If tabs 0 and 2 were
        // visited, going back to compact rebuilds those two and leaves tab 1 unbuilt.
        if (navigateur)
            navigateur->deleteLater();
        navigateur = nullptr;
    }
    // Inside the shell the function stays empty; outside, the browser receives a way to close this
    // page.
    std::function<void()> accueil;
    if (!DansCoque::of(this))
        accueil = [this] { fermer(); };
    _bureau = new MedicamentsBureau(std::move(accueil));
    _large->layout()->addWidget(_bureau);
    _pile->setCurrentWidget(_large);
}

// Builds a navigator for each visited tab that lacks one, then brings the current tab forward. It
// can be called again at no cost to existing tabs, whose open pages are kept.
void MedicamentsPage::montrerOnglets() {
    for (int i = 0; i < 3; ++i) {
        if (!_ongletsVus.contains(i) || _navigateurs[i])
            continue;
        auto* navigateur = new Navigateur;
        navigateur->setObjectName(QStringLiteral("navigateur%1").arg(i));
        navigateur->push(medicament_page_body::pageOnglet(i));
        _emplacements[i]->layout()->addWidget(navigateur);
        _navigateurs[i] = navigateur;
    }
    _pileOnglets->setCurrentIndex(_ongletCourant);
    actualiserItems();
}

void MedicamentsPage::_onItemTapped(int index) {
    if (index < 0 || index > 2)
        return;
    // A second tap on the current tab returns it to its first page.
    if (index == _ongletCourant) {
        if (_navigateurs[index])
            _navigateurs[index]->popJusquAuPremier();
        return;
    }
    _ongletCourant = index;
    _ongletsVus.insert(index);
    // In a wide window the tap is only recorded, and disposer() builds the tab on the return to
    // compact. Before the first layout, the empty value counts as compact here.
    if (_compacte.value_or(true))
        montrerOnglets();
}

bool MedicamentsPage::demandeRetour() {
    if (_fermee)
        return false;
    // Wide, or not laid out yet, there is no tab navigator to ask, so the request passes on to the
    // shell test.
    Navigateur* courant = _compacte.value_or(false) ? _navigateurs[_ongletCourant] : nullptr;
    if (courant != nullptr && courant->peutPop())
        return courant->pop();
    if (DansCoque::of(this))
        return false;
    fermer();
    // fermer() sets _fermee only if the navigator really removed the page, so a refused removal
    // answers false.
    return _fermee;
}

// The search starts at the parent, outside this page, so it cannot pick one of the tabs' own
// navigators.
void MedicamentsPage::fermer() {
    Navigateur* navigateur = Navigateur::le(parentWidget());
    if (navigateur != nullptr && navigateur->retirer(navigateur->pageContenant(this)))
        _fermee = true;
}

void MedicamentsPage::retranslate() {
    const S& s = S::of(this);
    for (int i = 0; i < 3; ++i) {
        const OngletMedicaments& onglet = ongletsMedicaments[i];
        _items[i]->setText(s.choisir(onglet.fr, onglet.en, onglet.de));
    }
    _accueil->setToolTip(s.choisir(u"Accueil", u"Home", u"Startseite"));
    actualiserItems();
}

void MedicamentsPage::actualiserItems() {
    for (int i = 0; i < 4; ++i) {
        const bool choisi = i == _ongletCourant;
        // The fourth item is drawn transparent, with the third tab's glyph. _ongletCourant stays
        // within 0 to 2, so it never takes the larger chosen size.
        const QColor encre = i == 3 ? QColor(Qt::transparent) : choisi ? encreChoisie : encreItem;
        const int taille = choisi ? 24 : 18;
        _items[i]->setIcon(Icones::icone(
            Icones::fontAwesome(i < 3 ? ongletsMedicaments[i].glyphe : 0xF005), encre));
        _items[i]->setIconSize({taille, taille});
        QPalette palette = _items[i]->palette();
        palette.setColor(QPalette::ButtonText, encre);
        _items[i]->setPalette(palette);
    }
}
