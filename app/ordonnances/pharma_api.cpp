/*
 * Forwards the pharmacy's requests to `OrdApi`, fixing the last argument to true so that the token
 * and the session handling are the pharmacy's. Each operation built on top should go through these
 * three functions; calling `OrdApi` directly would leave that choice to the caller.
 */
#include "ordonnances/pharma_api.h"

#include <stdexcept>

QCoro::Task<PharmaApi::Json> PharmaApi::_get(QString chemin) {
    // Not a coroutine: the task of `OrdApi` is handed back as it is, and the arguments are moved
    // into it.
    return OrdApi::_get(std::move(chemin), true);
}

QCoro::Task<PharmaApi::Json> PharmaApi::_post(QString chemin, Json corps) {
    return OrdApi::_post(std::move(chemin), std::move(corps), true);
}

// Keeps the upload time limit and the multipart form of `OrdApi`.
QCoro::Task<PharmaApi::Json> PharmaApi::_envoyerFichier(QString chemin, QString type,
                                                        QByteArray octets, QString nomFichier) {
    return OrdApi::_envoyerFichier(std::move(chemin), std::move(type), std::move(octets),
                                   std::move(nomFichier), true);
}

// --- Operations still to build: each fails at once.
namespace {
// Thrown at the call itself, before a task is returned, since none of the functions below is a
// coroutine.
[[noreturn]] void aConstruire() {
    throw std::logic_error("operation not built yet");
}
} // namespace

ComptePharmacie PharmaApi::_profil(const Json&) {
    aConstruire();
}
QCoro::Task<ComptePharmacie> PharmaApi::connexion(QString, QString) {
    aConstruire();
}
QCoro::Task<ComptePharmacie> PharmaApi::inscription(Json) {
    aConstruire();
}
QCoro::Task<void> PharmaApi::deconnexion() {
    aConstruire();
}
QCoro::Task<ComptePharmacie> PharmaApi::profil() {
    aConstruire();
}
QCoro::Task<ComptePharmacie> PharmaApi::modifierProfil(Json) {
    aConstruire();
}
QCoro::Task<PharmaApi::Json> PharmaApi::changerMotDePasse(QString, QString) {
    aConstruire();
}
QCoro::Task<PharmaApi::Json> PharmaApi::renvoyerConfirmation() {
    aConstruire();
}
QCoro::Task<void> PharmaApi::supprimerCompte(QString) {
    aConstruire();
}
QCoro::Task<ComptePharmacie> PharmaApi::envoyerDocument(QString, QByteArray, QString) {
    aConstruire();
}
QCoro::Task<ComptePharmacie> PharmaApi::supprimerDocument(std::int64_t) {
    aConstruire();
}
QCoro::Task<std::pair<std::vector<DelivranceResume>, bool>> PharmaApi::delivrances(int) {
    aConstruire();
}
QCoro::Task<Ordonnance> PharmaApi::delivrer(QString, QString, Json, QString) {
    aConstruire();
}
