#pragma once

#include "donnees/commun/base_chiffree.h"
#include "noyau/base_donnees.h"
#include "noyau/vol_unique.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <type_traits>

// The connection of one keyed database file, opened on first use and kept for the rest
// of the run. Opening is single-flight: callers that arrive while the file is being
// opened wait for that opening instead of starting another one. A failed opening is not
// kept: the next use tries again. Used on the UI thread.
class ConnexionCachee final {
public:
    ConnexionCachee(
        QString nomFichier, base_chiffree::EtapeCreation creation, int version,
        base_chiffree::EtapeMiseANiveau miseANiveau = {},
        base_chiffree::SiEndommagee siEndommagee = base_chiffree::SiEndommagee::recreer);

    // The connection; opens "<databases folder>/<nomFichier>" on first use. Opening errors
    // reach the caller.
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> connexion();

    // Runs f(base) on the database worker and gives its result back; the worker holds its
    // own reference to the connection while f runs.
    template <typename F>
    static auto avec(std::shared_ptr<socle::BaseDonnees> base, F f)
        -> QCoro::Task<std::invoke_result_t<F&, socle::BaseDonnees&>> {
        return socle::TravailleurBase::instance().executer(
            [base = std::move(base), f = std::move(f)]() mutable { return f(*base); });
    }

    // Closes the connection once the worker has run what was queued before; the next use
    // opens the file again (a new databases folder, tests).
    QCoro::Task<void> fermer();

    // How many times the file was opened in this run (each fermer() allows one more).
    int ouvertures() const { return _ouvertures; }

private:
    QCoro::Task<std::shared_ptr<socle::BaseDonnees>> ouvrir();

    QString _nomFichier;
    base_chiffree::EtapeCreation _creation;
    int _version;
    base_chiffree::EtapeMiseANiveau _miseANiveau;
    base_chiffree::SiEndommagee _siEndommagee;
    std::shared_ptr<socle::BaseDonnees> _base;
    int _ouvertures = 0;
    // Counts fermer() calls, so that an opening that a close overtook is not kept.
    int _fermetures = 0;
    socle::VolUnique<std::shared_ptr<socle::BaseDonnees>> _ouverture;
};
