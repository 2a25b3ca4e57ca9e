#pragma once

#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/statut_amm.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <memory>

class S;

// A list of medicines shared between the views that show it. Each new list is a new
// object, never changed afterwards: views keep values derived from a list per object.
using ListeMedicaments = std::shared_ptr<const QList<Medicament>>;

// The rows of a medicine list, in the list's order, with whether each is a favourite.
// Display role: the trade name as shown (nomAffiche); accessible description: the label of
// the authorisation mark, in the current language.
class ModeleMedicaments final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // int: the StatutAmm of statut_amm::infoAmm, worked out at each read.
        RoleStatut = Qt::UserRole + 1,
        // bool: whether the latest favourites list holds the medicine.
        RoleFavori,
    };

    // Only this many rows are looked at for the first one with a known authorisation.
    static constexpr int rangsPremierAvecAmm = 30;

    explicit ModeleMedicaments(QObject* parent = nullptr);

    // The trade name as stored; a blank one shows the no-information text instead, so that
    // no row or head is left without a name.
    static QString nomAffiche(const Medicament& medicament);
    // The label of an authorisation mark for assistive technology, in the language of s;
    // empty while the status is unknown (no mark).
    static QString libelleStatut(StatutAmm statut, const S& s);

    // Shows another list; the same object changes nothing.
    void definir(ListeMedicaments medicaments);
    const ListeMedicaments& liste() const { return _liste; }

    // The latest favourites (none before the first list).
    void definirFavoris(const std::shared_ptr<const QList<Medicament>>& favoris);
    bool estFavori(const Medicament& medicament) const { return _favoris.contains(medicament); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The medicine of a row; nullptr outside the list.
    const Medicament* medicament(int rang) const;

    // The first of the first rangsPremierAvecAmm rows whose authorisation status is known,
    // or -1; worked out once per list object.
    int premierAvecAmm();

private:
    ListeMedicaments _liste;
    QSet<Medicament> _favoris;
    const QList<Medicament>* _listePremier = nullptr;
    int _premierAvecAmm = -1;
};
