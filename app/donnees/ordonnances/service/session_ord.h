#pragma once

#include "noyau/memo.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// Who is signed in on one side of the prescription service: the token the requests carry,
// kept in the secure store between runs, and the account as an observable value. The
// account is never stored; it comes back from the service.
//
// Shared by OrdSession (a doctor, Medecin) and PharmaSession (a pharmacy,
// ComptePharmacie). Secure-store failures never reach the caller: a failed read leaves
// no token, a failed write or deletion is logged and ignored. Used on the UI thread.
template <typename Compte> class SessionOrd {
public:
    using PtrCompte = std::shared_ptr<const Compte>;

    // The token as received from the service, or none.
    const std::optional<QString>& jeton() const { return _jeton; }
    // The signed-in account: none at first and after effacer(). Each new record counts
    // as a change; none after none does not.
    const Observable<PtrCompte>& compte() const { return _compte; }

    // Reads the stored token, once per run: every call answers the same reading, pending
    // or finished. The account is not touched.
    QCoro::Task<void> charger();

    // Sets the token (a reading not started yet will not run, so it cannot bring back the
    // stored one), publishes the account, then stores the token.
    QCoro::Task<void> ouvrir(QString jeton, PtrCompte compte);

    // No token, no account, then the stored token removed.
    QCoro::Task<void> effacer();

    // A new account from a profile answer.
    void publier(PtrCompte compte) { _compte.definir(std::move(compte)); }

    // The secure-store key of the token.
    const QString& entree() const { return _entree; }

    explicit SessionOrd(QString entree);
    SessionOrd(const SessionOrd&) = delete;
    SessionOrd& operator=(const SessionOrd&) = delete;

private:
    QCoro::Task<bool> lire();

    QString _entree;
    std::optional<QString> _jeton;
    socle::Memo<bool> _chargement;
    bool _chargementDemande = false;
    bool _marqueLu = false;
    // Counts sign-ins and sign-outs: a reading that one overtook keeps its result to
    // itself.
    std::uint64_t _generation = 0;
    Observable<PtrCompte> _compte;
};
