/*
 * Declares the offline issuing and checking of prescriptions as operations that all throw
 * std::logic_error when called.
 */
#include "ordonnances/ord_hors_ligne.h"

#include <stdexcept>

// --- Still to build: each fails at once.
namespace {
// The task-returning functions below are not coroutines, so they throw at the call, before there
// is anything to await.
[[noreturn]] void aConstruire() {
    throw std::logic_error("operation not built yet");
}
} // namespace

QString VerificationHorsLigne::id() const {
    aConstruire();
}
int VerificationHorsLigne::nombreLignes() const {
    aConstruire();
}
QString VerificationHorsLigne::numeroOrdre() const {
    aConstruire();
}
QString VerificationHorsLigne::medecin() const {
    aConstruire();
}
std::optional<QDate> VerificationHorsLigne::expire() const {
    aConstruire();
}
std::optional<QDateTime> VerificationHorsLigne::date() const {
    aConstruire();
}

QCoro::Task<Ordonnance> emettreHorsLigne(Medecin, nlohmann::ordered_json) {
    aConstruire();
}
QCoro::Task<std::optional<VerificationHorsLigne>> verifierQrHorsLigne(QString) {
    aConstruire();
}
QCoro::Task<QString> empreinteMedecin(QString, QString, QString) {
    aConstruire();
}
QCoro::Task<QString> sha256Hex(QString) {
    aConstruire();
}
// Callers of these two converters get the exception as well, even from `base64UrlLire`, whose
// optional result is not used to report it.
QString base64UrlSansRemplissage(const QByteArray&) {
    aConstruire();
}
std::optional<QByteArray> base64UrlLire(const QString&) {
    aConstruire();
}
