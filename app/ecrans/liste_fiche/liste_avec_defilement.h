#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractScrollArea;
class QScrollBar;

namespace liste_defilement {

// Width of the thumb and least length it is drawn at (logical pixels).
inline constexpr int epaisseurCurseur = 8;
inline constexpr int longueurCurseurMin = 48;

// Where the thumb of a scroll bar driven by controleur stands when its track runs down
// the right edge of boite, in the coordinates of boite's window. bord is the distance of
// the thumb from the right edge of boite, marge the insets of the track inside boite.
// Nothing when boite is not shown, when the track has no length or when there is
// nothing to scroll.
std::optional<QRect> rectangleCurseur(const QWidget* boite, const QScrollBar* controleur,
                                      int bord = 0, QMargins marge = {});

} // namespace liste_defilement

// Wraps a scroll view with a scroll bar that is always shown while there is something to
// scroll, and can be dragged. Under a pinned header (a page head and tabs that stay at the
// top while the list passes beneath them), the bar's track starts below the part of the
// list the header covers.
class ListeAvecDefilement final : public QWidget {
    Q_OBJECT
public:
    // constructeur makes the scroll view; its vertical scroll bar becomes the controller
    // of the visible bar, for the life of this widget. enTete, when given, is the pinned
    // header lying over the top of the list.
    explicit ListeAvecDefilement(const std::function<QAbstractScrollArea*()>& constructeur,
                                 QWidget* enTete = nullptr, QWidget* parent = nullptr);

    QAbstractScrollArea* vue() const { return _vue; }
    // The visible bar (drawn over the right edge of the view).
    QScrollBar* barre() const { return _barre; }
    QWidget* enTete() const { return _enTete; }
    void definirEnTete(QWidget* enTete);
    // The height of the list the header was last seen to cover (0 without a header).
    int hauteurEnTete() const { return _hauteurEnTete; }

    // The thumb of this list, in its window's coordinates.
    std::optional<QRect> curseur() const;
    // The thumb of the nearest ListeAvecDefilement holding widget (or being it).
    static std::optional<QRect> curseurDepuis(const QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void lireEnTeteApresAffichage();
    void lireEnTete();
    void placerBarre();

    QAbstractScrollArea* _vue;
    QScrollBar* _barre;
    QPointer<QWidget> _enTete;
    int _hauteurEnTete = 0;
};
