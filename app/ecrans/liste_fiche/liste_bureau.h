#pragma once

#include "ecrans/liste_fiche/modele_liste_bureau.h"

#include <QRect>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class ListeAvecDefilement;
class QListView;
class QPainter;
class QStackedLayout;
class QStyleOptionViewItem;

// The list of a wide browser: rows of fixed heights (group headers and items), groups
// that may collapse, a scroll bar always shown and a selection moved with the keyboard.
// Items are known by their index in the caller's list; rows are painted by a delegate,
// so only the visible rows cost anything, however long the list.
class ListeBureau final : public QWidget {
    Q_OBJECT
public:
    using Choisir = std::function<void(int element)>;
    // Paints the content of an item row inside option.rect.
    using PeindreLigne = std::function<void(QPainter* peintre, const QStyleOptionViewItem& option,
                                            int element, bool selectionne)>;
    using Basculer = std::function<void(const QString& groupe)>;

    // vide is shown instead of the list while it has no items.
    explicit ListeBureau(QWidget* vide, QWidget* parent = nullptr);

    // Rebuilds the rows. onBasculer empty: headers are plain and do not toggle.
    void definir(int nombreElements, int hauteurLigne, PeindreLigne ligne, Choisir onChoisir,
                 ModeleListeBureau::Groupe groupe = {}, bool repliesParDefaut = false,
                 QSet<QString> basculees = {}, Basculer onBasculer = {},
                 ModeleListeBureau::Texte texte = {});
    void definirSelection(std::optional<int> element);
    std::optional<int> selection() const { return _selection; }

    // Scrolls just enough to show the item's row (and its header when it heads a group).
    void montrer(int element);

    QListView* vue() const { return _vue; }
    const ModeleListeBureau* modele() const { return _modele; }
    // The box an item's row content is painted in, in the viewport's coordinates; empty
    // when the item has no row.
    QRect zoneContenu(int element) const;
    // The thumb of the scroll bar, in the window's coordinates.
    std::optional<QRect> curseur() const;

    // Handles the list's keys; true when the key moved the selection.
    bool touche(int cle);

private:
    // The content box inside a row's box.
    static QRect contenuDe(const QRect& rangee);

    ModeleListeBureau* _modele;
    QListView* _vue;
    ListeAvecDefilement* _defilement;
    QStackedLayout* _pile;
    PeindreLigne _ligne;
    Choisir _onChoisir;
    Basculer _onBasculer;
    std::optional<int> _selection;

    friend class DelegueListeBureau;
};
