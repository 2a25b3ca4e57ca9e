#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class MedicamentsBureau;
#include "socle/navigateur.h"
class QAbstractButton;
class QStackedLayout;
class QToolButton;

// The medicine section, opened from the home screen and the wide shell. In a compact
// window: three tabs at the bottom (by name, by INN, favourites), each with a navigator of
// its own so that pages opened in a tab keep the bar in view; in any wider window the wide
// medicine browser alone. The layout follows the window's size class.
class MedicamentsPage final : public QWidget {
    Q_OBJECT
public:
    explicit MedicamentsPage(QWidget* parent = nullptr);

    int ongletCourant() const { return _ongletCourant; }
    const QSet<int>& ongletsVus() const { return _ongletsVus; }
    // The navigator of a tab, once it has been shown.
    Navigateur* navigateur(int onglet) const { return _navigateurs.value(onglet); }
    // A tap on the bottom bar's item.
    void _onItemTapped(int index);
    // A back request: the current tab's navigator goes back a page; otherwise, outside the
    // wide shell, the page closes. Answers whether something was closed.
    bool demandeRetour();

    // Null in a compact window.
    MedicamentsBureau* bureau() const { return _bureau; }
    QWidget* barreDuBas() const { return _barre; }
    QAbstractButton* item(int index) const { return _items.value(index); }
    QToolButton* boutonAccueil() const { return _accueil; }

protected:
    bool event(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void disposer();
    void montrerOnglets();
    void retranslate();
    void fermer();
    void actualiserItems();

    int _ongletCourant = 0;
    QSet<int> _ongletsVus{0};
    QList<QPointer<Navigateur>> _navigateurs{nullptr, nullptr, nullptr};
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
    MedicamentsBureau* _bureau = nullptr;
};
