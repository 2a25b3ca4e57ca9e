#pragma once

#include "socle/observable.h"
#include "socle/vol_unique.h"

#include <QCoro/QCoroTask>
#include <QObject>

// The one owner of the reference data (medicine base, leaflets, pharmacies, rota),
// registered in the service locator at start-up and found there by type.
class MedController final : public QObject {
    Q_OBJECT
public:
    explicit MedController(QObject* parent = nullptr);

    // Start hook, run once by the service locator.
    void auDemarrage();

    // First install or version check. Single-flight: a call made while one runs (a
    // language change during an install) joins it instead of starting a second one.
    QCoro::Task<bool> checkIfFirstInstall();

    // The update the version check found: offered, running, failed. The data-update
    // overlay shows them.
    const Observable<bool>& newDataUpdateAvailable() const { return _newDataUpdateAvailable; }
    const Observable<bool>& dataUpdating() const { return _dataUpdating; }
    const Observable<bool>& dataUpdateFailed() const { return _dataUpdateFailed; }

    // Updates every outdated data set; never fails (a failure raises dataUpdateFailed).
    QCoro::Task<void> updateAllOutdatedNow();
    void postponeDataUpdate() { _newDataUpdateAvailable.definir(false); }
    void dismissUpdateError() { _dataUpdateFailed.definir(false); }

    // How many times checkIfFirstInstall was asked for, joined calls included.
    int demandesVerification() const { return _demandesVerification; }

private:
    QCoro::Task<bool> _verifier();

    socle::VolUnique<bool> _verification;
    Observable<bool> _newDataUpdateAvailable{false};
    Observable<bool> _dataUpdating{false};
    Observable<bool> _dataUpdateFailed{false};
    int _demandesVerification = 0;
};
