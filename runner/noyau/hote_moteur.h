#pragma once

#include "geometrie.h"
#include "projet_moteur.h"

#include <moteur/moteur.h>
#include <span>
#include <string>

namespace noyau {

// A native plug-in: the name it is registered under with the engine and its library's
// registration function.
struct PluginNatif {
    const char* nom;
    void (*enregistrer)(MoteurRegistrarRef registrar);
};

// What the engine host needs of the window it lives in, whatever the window system.
class FenetreHote {
public:
    virtual ~FenetreHote() = default;

    // The client area's size in the monitor's physical pixels, as the engine measures.
    virtual Taille tailleClientPhysique() const = 0;
    // Embeds the view's native window so that it fills the client area.
    virtual void attacherVue(void* fenetreNative) = 0;
    // Shows the window in its normal state.
    virtual void reveler() = 0;
};

// Owns the engine for a window: makes the view controller when the window is opened,
// registers the native plug-ins, embeds the view and has the window shown once the first
// frame is drawn; destroys the controller (view and engine with it) when the window goes.
class HoteMoteur final {
public:
    HoteMoteur(ProjetMoteur projet, FenetreHote& fenetre, std::span<const PluginNatif> plugins);
    ~HoteMoteur();

    HoteMoteur(const HoteMoteur&) = delete;
    HoteMoteur& operator=(const HoteMoteur&) = delete;

    // Once the native window exists: false when the engine or its view cannot be made
    // (erreur() then says why); the window stays hidden.
    bool ouvrir();
    // The window is gone: the controller, when there is one, is destroyed.
    void detruire();
    // Asks the engine to pick up installed or removed fonts.
    void rechargerPolices();

    MoteurControleurVueRef controleur() const { return _viewController; }
    const ProjetMoteur& projet() const { return _project; }
    const std::string& erreur() const { return _erreur; }

private:
    void registerNativePlugins();

    ProjetMoteur _project;
    FenetreHote& _fenetre;
    std::span<const PluginNatif> _plugins;
    MoteurControleurVueRef _viewController = nullptr;
    std::string _erreur;
};

} // namespace noyau
