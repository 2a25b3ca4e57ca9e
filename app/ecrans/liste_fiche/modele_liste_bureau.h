#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

// Height of a group header row (logical pixels).
inline constexpr int hauteurEnTeteGroupe = 34;

// One row of a wide list: a group header (element < 0) or the item at index element.
struct LigneListeBureau {
    int element = -1;
    QString nom;    // group title (headers)
    int nombre = 0; // number of items of the group (headers)
    bool replie = false;
};

// The rows of a wide list, derived from its items: neighbours with the same group title
// fall under one header; a collapsed group shows its header only. Items are known by
// their index, so that the model holds no widget and no item type.
class ModeleListeBureau final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RoleEnTete = Qt::UserRole + 1, RoleElement, RoleReplie, RoleNombre };

    using Groupe = std::function<QString(int element)>;
    using Texte = std::function<QString(int element)>;

    explicit ModeleListeBureau(QObject* parent = nullptr);

    // Rebuilds every row. groupe empty: no headers. A group is collapsed when
    // repliesParDefaut differs from whether basculees holds its title.
    void definir(int nombreElements, int hauteurLigne, Groupe groupe = {},
                 bool repliesParDefaut = false, QSet<QString> basculees = {}, Texte texte = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const LigneListeBureau* ligne(int rang) const;
    int nombreElements() const { return _nombreElements; }
    int hauteurLigne() const { return _hauteurLigne; }
    int hauteurRang(int rang) const;
    // Items that have a row, in display order.
    const QList<int>& visibles() const { return _visibles; }
    // Offset of an item's row from the top of the list; -1 when it has none.
    int position(int element) const { return valeur(_positions, element); }
    // Row of an item; -1 when it has none.
    int rangDe(int element) const { return valeur(_rangs, element); }
    // Position of an item in visibles(); -1 when it has none.
    int ordreVisible(int element) const { return valeur(_ordres, element); }
    // Total height of the rows.
    int hauteurTotale() const { return _hauteurTotale; }

private:
    static int valeur(const QList<int>& parElement, int element) {
        return element >= 0 && element < parElement.size() ? parElement[element] : -1;
    }

    QList<LigneListeBureau> _lignes;
    QList<int> _visibles;
    // Per item (index = item), -1 for the items of collapsed groups.
    QList<int> _positions;
    QList<int> _rangs;
    QList<int> _ordres;
    Texte _texte;
    int _nombreElements = 0;
    int _hauteurLigne = 0;
    int _hauteurTotale = 0;
};
