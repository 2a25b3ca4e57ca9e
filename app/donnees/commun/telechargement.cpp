/*
 * Runs one HTTP download under two limits: a minimal rate per time window and, if the sequence has
 * one, a deadline shared by its downloads. telecharger() first refuses a sequence that is
 * interrupted or out of time, then passes the remaining time to the HTTP client as the total
 * delay. A cancellation reported by the client marks the shared state, so the following downloads
 * of that sequence stop before any request.
 */
#include "donnees/commun/telechargement.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace telechargement {

struct Sequence::Etat {
    std::optional<QDeadlineTimer> echeance;
    bool interrompue = false;
};

Sequence::Sequence() : _etat(std::make_shared<Etat>()) {}

Sequence Sequence::avecPlafond(std::chrono::milliseconds plafond) {
    Sequence sequence;
    // The deadline is fixed here, once: time spent between two downloads counts against it as
    // well.
    sequence._etat->echeance = QDeadlineTimer(plafond, Qt::PreciseTimer);
    return sequence;
}

bool Sequence::interrompue() const {
    return _etat->interrompue;
}

void Sequence::interrompre() {
    _etat->interrompue = true;
}

std::optional<std::chrono::milliseconds> Sequence::tempsRestant() const {
    // An expired timer is clamped to 0, and rounding up keeps 0 for that case alone: 0.3 ms left
    // gives 1 ms, so telecharger() still tries.
    if (!_etat->echeance)
        return std::nullopt;
    // Rounded up, so that a time-out set from it never comes before the ceiling.
    return std::chrono::ceil<std::chrono::milliseconds>(
        std::max(std::chrono::nanoseconds(0), _etat->echeance->remainingTimeAsDuration()));
}

// Parameters are taken by value because the coroutine may outlive the caller's arguments. The
// plafondMiseAJour of limites is not read here: the ceiling comes from the sequence only.
QCoro::Task<socle::ReponseHttp> telecharger(Methode methode, QUrl url, Limites limites,
                                            Sequence sequence) {
    // Used in error messages, so credentials, query and fragment are left out. It must be computed
    // before url is moved into the request.
    const QString adresse =
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    if (sequence.interrompue())
        throw socle::ErreurHttp(socle::TypeErreurHttp::annule, 0,
                                u"séquence interrompue par la fermeture : "_s + adresse);

    socle::OptionsHttp options;
    options.debitMinimal = socle::DebitMinimal{limites.octetsParFenetre, limites.fenetre};
    if (const std::optional<std::chrono::milliseconds> reste = sequence.tempsRestant()) {
        if (*reste <= 0ms)
            throw socle::ErreurHttp(socle::TypeErreurHttp::delai_depasse, 0,
                                    u"plafond de la mise à jour atteint : "_s + adresse);
        options.delaiTotal = *reste;
    }

    socle::ClientHttp& client = socle::ClientHttp::instance();
    QCoro::Task<socle::ReponseHttp> requete =
        methode == Methode::post
            ? client.post(std::move(url), QByteArray(), QByteArray(), std::move(options))
            : client.get(std::move(url), std::move(options));
    try {
        socle::ReponseHttp reponse = co_await requete;
        co_return reponse;
    } catch (const socle::ErreurHttp& erreur) {
        // Only a cancellation ends the sequence; after any other failure the caller may go on with
        // it. The local copy shares its state, so the caller sees the mark.
        if (erreur.type() == socle::TypeErreurHttp::annule)
            sequence.interrompre();
        throw;
    }
}

} // namespace telechargement
