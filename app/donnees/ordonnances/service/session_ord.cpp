/*
 * Keeps the token in memory in step with the secure store. Memory changes first and the store
 * follows, so requests see the new state while a write is pending. A generation counter settles
 * races between a slow reading and a sign-in or sign-out.
 */
#include "donnees/ordonnances/service/session_ord.h"

#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/pharmacie_compte.h"
#include "noyau/stockage_securise.h"

template <typename Compte>
SessionOrd<Compte>::SessionOrd(QString entree) : _entree(std::move(entree)) {}

template <typename Compte> QCoro::Task<void> SessionOrd<Compte>::charger() {
    // True only when a sign-in came before any reading was asked for.
    if (_marqueLu)
        co_return;
    _chargementDemande = true;
    auto lancer = [this] { return lire(); };
    (void)co_await _chargement.obtenir(lancer);
}

template <typename Compte> QCoro::Task<bool> SessionOrd<Compte>::lire() {
    const std::uint64_t generation = _generation;
    std::optional<QString> stocke;
    try {
        stocke = co_await socle::StockageSecurise::lire(_entree);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Lecture du jeton de session",
                                              std::current_exception());
    }
    // A reading begun at generation 0 and overtaken by ouvrir finds 1 here and drops its result,
    // so the new token survives.
    if (generation == _generation)
        _jeton = std::move(stocke);
    co_return true;
}

template <typename Compte>
QCoro::Task<void> SessionOrd<Compte>::ouvrir(QString jeton, PtrCompte compte) {
    ++_generation;
    _jeton = jeton;
    // A reading already asked for is left to the generation check.
    if (!_chargementDemande)
        _marqueLu = true;
    _compte.definir(std::move(compte));
    try {
        co_await socle::StockageSecurise::ecrire(_entree, jeton);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Enregistrement du jeton de session",
                                              std::current_exception());
    }
}

template <typename Compte> QCoro::Task<void> SessionOrd<Compte>::effacer() {
    ++_generation;
    _jeton.reset();
    _compte.definir(nullptr);
    const QString entree = _entree;
    try {
        co_await socle::StockageSecurise::supprimer(entree);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Suppression du jeton de session",
                                              std::current_exception());
    }
}

// The template bodies live in this source file, so each account type needs its instantiation here
// to link.
template class SessionOrd<Medecin>;
template class SessionOrd<ComptePharmacie>;
