#include "controllers/med_controller.h"

MedController::MedController(QObject* parent) : QObject(parent) {}

void MedController::auDemarrage() {}

QCoro::Task<bool> MedController::checkIfFirstInstall() {
    ++_demandesVerification;
    return _verification.executer([this] { return _verifier(); });
}

QCoro::Task<bool> MedController::_verifier() {
    // The reference data arrive with their own stores; until then there is nothing to
    // install or compare.
    co_return false;
}

QCoro::Task<void> MedController::updateAllOutdatedNow() {
    _newDataUpdateAvailable.definir(false);
    _dataUpdating.definir(true);
    _dataUpdating.definir(false);
    co_return;
}
