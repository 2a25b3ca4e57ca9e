#pragma once

#include "socle_ui/demande_retour.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QStackedLayout;
class QToolButton;

// A section page (medicines, pharmacies, facilities), opened from the home screen and the
// wide shell. In a compact window: tabs at the bottom, each with a navigator of its own
// built on the tab's first visit, so that pages opened in a tab keep the bar in view, and
// a round home button that closes the page; in any wider window the section's wide browser
// alone. The layout follows the window's size class. The drawer opens on the page itself,
// above the bar, when a menu button below it asks for it (DemandeTiroir), outside the wide
// shell. The page never pops by itself: the desktop's back request (RetourPlateforme) comes
// to demandeRetour().
class PageOngletsBas : public QWidget, public PrendRetour {
    Q_OBJECT
    Q_INTERFACES(PrendRetour)
public:
    // One tab of the bar: its label in the three languages and its symbol.
    struct Onglet {
        QString fr;
        QString en;
        QString de;
        Icones::Glyphe icone;
    };

    // Where the home button sits on the bar.
    enum class PlaceAccueil {
        // At the end of the bar, over a blank item that follows the tabs.
        fin,
        // In the middle of the bar, between the two halves of the tabs.
        milieu,
    };

    // What sets one section's bar apart from another's.
    struct Habillage {
        QList<Onglet> onglets;
        QColor fondBarre;
        QColor encre;
        QColor encreChoisie;
        // Icon sizes of the current item and of the others, logical pixels.
        int iconeChoisie = 24;
        int iconeAutre = 18;
        QColor fondAccueil;
        QColor fondAccueilSurvol;
        PlaceAccueil placeAccueil = PlaceAccueil::fin;
    };

    int ongletCourant() const { return _ongletCourant; }
    const QSet<int>& ongletsVus() const { return _ongletsVus; }
    // The navigator of a tab, once it has been shown.
    Navigateur* navigateur(int onglet) const { return _navigateurs.value(onglet); }
    // A tap on the bottom bar's item: another tab becomes current (built on its first
    // visit); the current one goes back to its first page. The blank item does nothing.
    void _onItemTapped(int index);
    // A back request: the current tab's navigator goes back a page; otherwise, outside the
    // wide shell, the page closes. Answers whether something was closed.
    bool demandeRetour() override;

    // The wide browser; null in a compact window.
    QWidget* vueLarge() const { return _vueLarge; }
    QWidget* barreDuBas() const { return _barre; }
    QAbstractButton* item(int index) const { return _items.value(index); }
    QToolButton* boutonAccueil() const { return _accueil; }

protected:
    PageOngletsBas(Habillage habillage, QWidget* parent);

    // The first page of tab `onglet`, made on the tab's first visit (and again after a
    // stay in a wider window).
    virtual QWidget* premierePage(int onglet) = 0;
    // The wide browser. `accueil` closes the page; empty inside the wide shell.
    virtual QWidget* creerVueLarge(std::function<void()> accueil) = 0;

    // Closes the page on the navigator that holds it.
    void fermer();

    bool event(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void disposer();
    void montrerOnglets();
    void placerAccueil();
    void retranslate();
    void actualiserItems();
    int nombreOnglets() const { return static_cast<int>(_habillage.onglets.size()); }

    Habillage _habillage;
    int _ongletCourant = 0;
    QSet<int> _ongletsVus{0};
    QList<QPointer<Navigateur>> _navigateurs;
    std::optional<bool> _compacte;
    bool _fermee = false;

    QStackedLayout* _pile;
    QWidget* _onglets;
    QStackedLayout* _pileOnglets;
    QList<QWidget*> _emplacements;
    QWidget* _barre;
    QList<QAbstractButton*> _items;
    QToolButton* _accueil;
    QWidget* _large;
    QWidget* _vueLarge = nullptr;
};
