/*
 * Borrows the channel client's current messenger, or installs one from a private engine, and
 * undoes just that on destruction.
 */
#include "attache_canal.h"

#include "noyau/client_canal.h"

AttacheCanal::AttacheCanal(const char* canal, MoteurGestionnaireMethode gestionnaire, void* donnees)
    : _canal(canal) {
    _messager = socle::ClientCanal::messager();
    if (_messager == nullptr) {
        _moteurPropre = MoteurCreer(nullptr);
        _messager = MoteurObtenirMessager(_moteurPropre);
        socle::ClientCanal::definirMessager(_messager);
    }
    MoteurMessagerDefinirGestionnaire(_messager, _canal, gestionnaire, donnees);
}

AttacheCanal::~AttacheCanal() {
    if (_moteurPropre != nullptr) {
        // The client lets go of the messenger before its engine is destroyed, so it is not left
        // with a dangling one.
        socle::ClientCanal::definirMessager(nullptr);
        MoteurDetruire(_moteurPropre);
    } else {
        MoteurMessagerDefinirGestionnaire(_messager, _canal, nullptr, nullptr);
    }
}
