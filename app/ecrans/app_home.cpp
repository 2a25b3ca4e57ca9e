/*
 * Fills the home with one of two widgets and replaces it when the wanted layout changes.
 * Construction, resize and show events all go through actualiserDisposition, which either places
 * the present content again or discards it and builds another. The drawer is separate from that
 * content: its entries are built anew at each opening, a QPointer tracks it, and the planner
 * receives callbacks that close and open it.
 */
#include "ecrans/app_home.h"

#include "ecrans/accueil_etroit.h"
#include "ecrans/actualites/entree_menu_actualites.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/coque/coque_large.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/entree_menu_langue.h"
#include "ecrans/menu/entree_menu_sources.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"
#include "ecrans/planificateur_accueil.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/visite_guidee.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"

#include <QPushButton>

namespace {

constexpr double largeurCorpsDeuxPanneaux = 600;

// The callback holds a weak pointer, so calling it after the home is gone does nothing.
VisiteGuidee::ActionMenu actionMenu(QPointer<AppHome> accueil, bool ouvrir) {
    return [accueil, ouvrir] {
        if (accueil.isNull())
            return;
        if (ouvrir)
            accueil->_ouvrirMenu();
        else
            accueil->_fermerMenu();
    };
}

// The top page of navigateur that is not a modal route (dialog, drawer).
QWidget* pageVisibleSous(const Navigateur* navigateur) {
    // Walks down from the top: with the home at index 0 and a dialog at 1, the dialog is skipped
    // and the home returned. Null means that the stack is empty or holds nothing but modal routes.
    for (int index = navigateur->profondeur() - 1; index >= 0; --index) {
        QWidget* page = navigateur->page(index);
        if (qobject_cast<RouteModale*>(page) == nullptr)
            return page;
    }
    return nullptr;
}

} // namespace

AppHome::AppHome(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppHome"));
    const QPointer<AppHome> garde(this);
    // The closing action comes first, then the opening one; both have the same type, so a swap
    // would compile.
    _planificateur =
        new accueil::Planificateur(this, actionMenu(garde, false), actionMenu(garde, true));
    // This first choice rests on a provisional size; the resize and show events correct it.
    actualiserDisposition();
}

AppHome::~AppHome() = default;

// ---- Layout choice -------------------------------------------------------------------

AppHome::Disposition AppHome::dispositionVoulue() const {
    // The window's size class decides first; the home's own width then separates the other two:
    // 600 gives two panels, 599 one column.
    if (mise_en_page::largeurFenetre(this) == Largeur::grande)
        return Disposition::coque;
    return width() >= largeurCorpsDeuxPanneaux ? Disposition::deuxPanneaux : Disposition::colonne;
}

void AppHome::actualiserDisposition() {
    const Disposition voulue = dispositionVoulue();
    // _disposition starts as colonne, so without _construite a first choice of colonne would look
    // already done and nothing would be built.
    if (_construite && voulue == _disposition) {
        placer();
        return;
    }
    // The drawer belongs to the narrow home: it goes when the wide shell takes over.
    if (voulue == Disposition::coque)
        _fermerMenu();
    // Hiding and unparenting remove the old content at once, while deleteLater lets any of its
    // handlers still running finish first.
    if (QWidget* ancien = _contenu) {
        ancien->hide();
        ancien->setParent(nullptr);
        ancien->deleteLater();
    }
    // The old home is not destroyed yet, so this pointer would not have become null by itself. It
    // must be null under the shell, and is set again below for the narrow layouts.
    _etroite.clear();
    _disposition = voulue;
    _construite = true;
    if (voulue == Disposition::coque) {
        auto* coque = new CoqueLarge(this);
        coque->setGeometry(rect());
        _contenu = coque;
    } else {
        _etroite = new accueil::AccueilEtroit(
            voulue == Disposition::deuxPanneaux, [this] { _ouvrirMenu(); }, this);
        _contenu = _etroite.data();
    }
    _contenu->show();
    placer();
}

void AppHome::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    actualiserDisposition();
}

void AppHome::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // The window may have changed class while the home was covered.
    actualiserDisposition();
}

// The content is in no layout, so its geometry is set by hand at each pass; the narrow home then
// arranges its own parts for the new size.
void AppHome::placer() {
    if (_disposition == Disposition::coque) {
        if (_contenu)
            _contenu->setGeometry(rect());
        return;
    }
    if (!_etroite)
        return;
    _etroite->setGeometry(rect());
    _etroite->placer();
}

// ---- Drawer ----------------------------------------------------------------------------

FondTiroir* AppHome::fondTiroir() {
    auto* visite =
        drawer_menu::entree(Icones::material(u"tour"), QStringLiteral("Visite guidée"),
                            QStringLiteral("Guided tour"), QStringLiteral("Kurze Einführung"));
    visite->setObjectName(QStringLiteral("entreeVisite"));
    connect(visite, &QPushButton::clicked, this, [this] {
        _fermerMenu();
        _planificateur->revoirVisite();
    });
    auto* langue = new EntreeMenuLangue;
    // Attached to the entry of this opening, since each drawer gets new entries.
    CiblesVisite::langue().attacher(langue);
    const QList<QWidget*> entrees = {
        drawer_menu::enTete(),          new EntreeMenuActualites,      visite,
        drawer_menu::entreeSolutions(), new EntreeEspaceMedecin(true), drawer_menu::entreeMail(),
        drawer_menu::entreeSiteWeb(),   new EntreeMenuSources,         langue,
        drawer_menu::entreeAPropos(),
    };
    // Three quarters of the window's width at the time of opening: 300 for a window of 400.
    return new FondTiroir(0.75 * window()->width(), entrees);
}

void AppHome::_ouvrirMenu() {
    if (_disposition == Disposition::coque || !_etroite)
        return;
    // A drawer already on its way out does not prevent a new one from opening.
    if (!_tiroir.isNull() && !_tiroir->enSortie())
        return;
    // Only over the home itself, never on top of a page that covers it (a dialog or
    // overlay route above the home does not count: the drawer then opens above it).
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr || pageVisibleSous(navigateur) != navigateur->pageContenant(this))
        return;
    FondTiroir* fond = fondTiroir();
    socle::sansAttendre(Tiroir::ouvrir(this, fond, fond->largeur()), "Menu latéral");
    // Tiroir::ouvrir gives back a task and not the drawer, so the drawer is looked up afterwards;
    // _fermerMenu and the test above rely on it.
    _tiroir = Tiroir::ouvert(this);
}

void AppHome::_fermerMenu() {
    // The pointer is null once the drawer is destroyed, and a drawer that is already leaving is
    // not closed twice, so this may be called at any time.
    if (!_tiroir.isNull() && !_tiroir->enSortie())
        _tiroir->fermer();
}
