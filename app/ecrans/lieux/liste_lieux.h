#pragma once

#include "donnees/lieux/lieu.h"
#include "ecrans/liste_fiche/texte_surligne.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QListView;

// The narrow place lists: rounded rows (icon, name, location, region and town), optionally
// grouped under titles with counts, with the searched text highlighted. They read places
// only through Lieu, so pharmacies and facilities share them.

using LieuPartage = std::shared_ptr<const Lieu>;
using Lieux = QList<LieuPartage>;
// The icon shown at the left of a row.
using IconeLieu = std::function<QIcon(const Lieu&)>;
// Run when a row is tapped, with the list as context.
using OuvrirLieu = std::function<void(QWidget* contexte, const LieuPartage& lieu)>;
// The title of the group a place belongs to.
using GroupeLieu = std::function<QString(const Lieu&)>;

// Shares copies of places of any concrete type.
template <typename T> Lieux enLieux(const QList<T>& lieux) {
    Lieux resultat;
    resultat.reserve(lieux.size());
    for (const T& lieu : lieux)
        resultat.append(std::make_shared<const T>(lieu));
    return resultat;
}

// One line of a list: a group title, or a place.
struct LigneLieux {
    QString titre;
    LieuPartage lieu;
};

// The lines of a list: the places in their order without a grouping; with one, per group
// (exact title, groups ordered by folded title) a title "name (count)" followed by the
// group's places ordered by folded name.
QList<LigneLieux> lignesLieux(const Lieux& lieux, const GroupeLieu& groupe);

// Exact heights in logical pixels, so that long lists never measure rows.
int hauteurTitreLieux();
int hauteurEntreeLieu();

// The lines of a list as a model: one row per line, then a blank row (the margin below
// the last line). Display role: the title or the place's name.
class ModeleLignesLieux final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RoleTitre = Qt::UserRole + 1 };

    explicit ModeleLignesLieux(QList<LigneLieux> lignes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The line of a row; nullptr for the blank row.
    const LigneLieux* ligne(int rang) const;

private:
    QList<LigneLieux> _lignes;
};

// The list view (ListeLieux): every line at its exact height, rows tapped with the open
// action.
class ListeLieux final : public QWidget {
    Q_OBJECT
public:
    ListeLieux(Lieux lieux, IconeLieu icone, OuvrirLieu ouvrir, QString requete,
               GroupeLieu groupe = {}, QWidget* parent = nullptr);

    QListView* vue() const { return _vue; }
    const ModeleLignesLieux* modele() const { return _modele; }

private:
    QListView* _vue;
    ModeleLignesLieux* _modele;
};
