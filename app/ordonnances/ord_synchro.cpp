#include "ordonnances/ord_synchro.h"

#include <stdexcept>

// --- Still to build: the upload fails at once; nothing is pending.
void OrdSynchro::demarrer() {}

QCoro::Task<int> OrdSynchro::lancer() {
    throw std::logic_error("operation not built yet");
}

const Observable<int>& OrdSynchro::enAttente() {
    static Observable<int> valeur(0);
    return valeur;
}
