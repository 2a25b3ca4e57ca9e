#pragma once

#include "donnees/medicaments/medicament.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <cstdint>
#include <memory>

class FavorisDBHelper;

// A published favourites list. Each publication is a new list object, never changed
// afterwards: a new pointer means new data.
using ListeFavoris = std::shared_ptr<const QList<Medicament>>;

// The favourites store: publishes the favourites as full, current records of the
// medicine base, flagging (horsListe) those that the base no longer holds. Created once;
// the constructor returns at once and the first load runs afterwards.
class FavorisBloc final : public QObject {
    Q_OBJECT
public:
    explicit FavorisBloc(QObject* parent = nullptr);

    // The latest list, in the favourites' name order (SQLite's byte-wise order). Holds
    // nullptr until the first load has finished; every publication emits, also when the
    // new list compares equal to the previous one.
    const Observable<ListeFavoris>& medicaments() const { return _medicaments; }

    // True when the first load failed (the favourites could not be opened or read) and no
    // list has been published since: the screens then show the failure instead of waiting,
    // and reessayer() loads again.
    const Observable<bool>& lectureEchouee() const { return _lectureEchouee; }
    // Loads again after the first load failed; does nothing otherwise.
    void reessayer();

    // Stores the medicine as a favourite, then reloads and publishes. Never throws: a
    // failed insertion is logged and the reload still runs; a failed reload is logged and
    // publishes nothing. The task ends once the list is published (or the reload failed).
    QCoro::Task<void> addNewFav(Medicament medicament);
    // Removes every favourite with the medicine's name (whatever its form and pack), then
    // reloads and publishes, with the same failure rules as addNewFav.
    QCoro::Task<void> deleteFromFav(Medicament medicament);

private:
    QCoro::Task<void> chargerPremiereFois();
    // Reads the favourites and looks each one up in the medicine base; publishes nothing.
    QCoro::Task<ListeFavoris> _getMedicamentsFromDB();
    // Reloads, then publishes unless a reload started later has already published.
    QCoro::Task<void> recharger();
    void publier(ListeFavoris liste, std::uint64_t generation);

    FavorisDBHelper& _db;
    Observable<ListeFavoris> _medicaments;
    Observable<bool> _lectureEchouee;
    ListeFavoris _liste;
    std::uint64_t _generation = 0;
    std::uint64_t _generationPubliee = 0;
};
