#pragma once

#include <moteur/moteur.h>

// The hold of a fake on one channel of the messenger the module's channel client already
// uses, or of an engine of its own when there is none: the handler answers on the channel
// from construction to destruction. A fake declares it last, so that the handler is gone
// before the fake's other members.
class AttacheCanal final {
public:
    AttacheCanal(const char* canal, MoteurGestionnaireMethode gestionnaire, void* donnees);
    ~AttacheCanal();
    AttacheCanal(const AttacheCanal&) = delete;
    AttacheCanal& operator=(const AttacheCanal&) = delete;

private:
    const char* _canal;
    MoteurMoteurRef _moteurPropre = nullptr;
    MoteurMessagerRef _messager = nullptr;
};
