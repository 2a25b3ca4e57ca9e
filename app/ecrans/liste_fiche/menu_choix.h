#pragma once

#include <QFrame>
#include <QPointF>
#include <QStringList>

class QListView;
class QStandardItemModel;

// The pop-up menu of a filter chip: its entries in a column of rows 48 pixels high, a thin
// divider after the first, the chosen entry semi-bold. At least 200 pixels wide and at
// most 420 tall, it scrolls with a visible bar when its entries are taller, and it stays
// inside the screen's available area: under its anchor, or above it when there is more
// room there, cut to the room there is. The entry under the pointer and the keyboard's
// entry (arrows, Page Up, Page Down, Home, End) are one and the same, highlighted; a
// click, Enter or Space picks it. Escape or a click outside closes it without a choice.
class MenuChoix final : public QFrame {
    Q_OBJECT
public:
    static constexpr int largeurMin = 200;
    static constexpr int hauteurMax = 420;
    static constexpr int hauteurEntree = 48;

    // grasse: the index of the semi-bold entry, -1 for none. Closing deletes the menu.
    MenuChoix(const QStringList& entrees, int grasse, QWidget* parent);

    // Shows the menu under ancre (or above it), the chosen entry scrolled into view.
    void ouvrirSous(const QWidget* ancre);

    QStringList entrees() const;
    int grasse() const { return _grasse; }
    // The highlighted entry, -1 for none.
    int surlignee() const;
    // The entry's box in the view's viewport, scrolled as it is; empty for no such entry.
    QRect zoneEntree(int entree) const;
    QListView* vue() const { return _vue; }

Q_SIGNALS:
    // An entry was picked; the menu closes.
    void choisie(int entree);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    // The row of an entry in the view (the divider has a row too), and back.
    static int rangDe(int entree) { return entree == 0 ? 0 : entree + 1; }
    static int entreeDe(int rang) { return rang == 0 ? 0 : rang == 1 ? -1 : rang - 1; }
    void surligner(int entree);
    void choisir(int entree);
    int hauteurContenu() const;
    int largeurVoulue() const;

    QListView* _vue;
    QStandardItemModel* _modele;
    int _grasse;
    // Where the pointer last moved, globally.
    QPointF _dernierPointeur{-1, -1};
};
