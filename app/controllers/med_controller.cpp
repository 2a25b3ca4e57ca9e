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
