#pragma once

#include "donnees/commun/telechargement.h"
#include "donnees/infrastructures/infrastructure.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <memory>

// A published facility list, never changed afterwards; every screen shares the one list.
using ListeInfrastructures = std::shared_ptr<const QList<Infrastructure>>;

// The facility list of one state of the facilities section. Facilities have no local copy:
// each store downloads the whole list once, after its constructor has returned, and
// publishes it once, sorted by name. Nothing retries a failed download; a new store (the
// section opened again) downloads again. Lives on the UI thread.
class InfrastructuresBloc final : public QObject {
    Q_OBJECT
public:
    // `limites`: the download limits (shorter ones in tests).
    explicit InfrastructuresBloc(QObject* parent = nullptr, telechargement::Limites limites = {});

    // The facilities, sorted by the lower-case names in UTF-16 code-unit order. nullptr
    // until the download has ended; then the downloaded list, or the empty list when the
    // download failed (no network, a service error, a malformed document: one bad facility
    // fails them all). Emits once.
    const Observable<ListeInfrastructures>& infrastructures() const { return _infrastructures; }

private:
    QCoro::Task<void> _charger();

    telechargement::Limites _limites;
    Observable<ListeInfrastructures> _infrastructures;
};
