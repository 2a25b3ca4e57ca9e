#pragma once

#include "donnees/commun/telechargement.h"
#include "donnees/pharmacies/pharmacie.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

class PharmaDBHelper;

// A published directory. Each publication is a new list object, never changed afterwards:
// a new pointer means new data, and every screen shares the one list.
using ListePharmacies = std::shared_ptr<const QList<Pharmacie>>;

// The one store of the pharmacy directory for the run (owned by the reference-data
// controller). Publishes the directory sorted by name; at its start it reads the stored
// directory, or downloads it when none is stored; later updates come through
// updatePharmaciesNow(). The constructor returns at once and the first load runs
// afterwards. Lives on the UI thread.
class PharmaciesBloc final : public QObject {
    Q_OBJECT
public:
    // `limites`: the download limits (shorter ones in tests).
    explicit PharmaciesBloc(QObject* parent = nullptr, telechargement::Limites limites = {});

    // The directory, sorted by the lower-case names in UTF-16 code-unit order. nullptr
    // until the first load has ended (from the table, or after the first download, the
    // empty list when that failed); then always a list. Each new list emits.
    const Observable<ListePharmacies>& pharmacies() const { return _pharmacies; }

    // True when the first load failed before anything was published (the stored directory
    // could not be opened or read): the screens then show the failure instead of waiting,
    // and reessayer() runs the first load again.
    const Observable<bool>& lectureEchouee() const { return _lectureEchouee; }
    // Runs the first load again after it failed; does nothing otherwise.
    void reessayer();

    // Downloads the directory again. True when a non-empty directory was downloaded,
    // published and stored; false when none was downloaded (no network, time-out, a
    // document that is not an array of pharmacy objects, an empty array), in which case the
    // published and stored directories stay as they were. When storing the downloaded
    // directory fails, the database's error goes on to the caller (the update stops and
    // shows its failure); the stored directory stays as it was, the new one published for
    // this run. The download belongs to `sequence` (its ceiling; once it is interrupted,
    // nothing is asked for).
    QCoro::Task<bool> updatePharmaciesNow(telechargement::Sequence sequence = {});

private:
    QCoro::Task<void> _charger();
    // Downloads a directory and sorts it by name; nullptr on any failure and for an empty
    // document (the failure is logged).
    static QCoro::Task<ListePharmacies> _getPharmacies(telechargement::Limites limites,
                                                       telechargement::Sequence sequence);
    // The version the service announces, or 1 when it cannot be read.
    static QCoro::Task<std::int64_t> _versionServeur(telechargement::Limites limites,
                                                     telechargement::Sequence sequence);
    void publier(ListePharmacies liste);

    PharmaDBHelper& _db;
    telechargement::Limites _limites;
    // The current directory: the list last read or downloaded.
    ListePharmacies _courante;
    Observable<ListePharmacies> _pharmacies;
    Observable<bool> _lectureEchouee;
};
