/*
 * Runs the engine's life inside a window known only through FenetreHote. ouvrir() builds the
 * controller, registers the plug-ins, embeds the view and asks for a frame whose callback shows
 * the window; detruire() ends it and may be called repeatedly.
 */
#include "hote_moteur.h"

#include <utility>

namespace noyau {

HoteMoteur::HoteMoteur(ProjetMoteur projet, FenetreHote& fenetre,
                       std::span<const PluginNatif> plugins)
    : _project(std::move(projet)), _fenetre(fenetre), _plugins(plugins) {}

HoteMoteur::~HoteMoteur() {
    detruire();
}

bool HoteMoteur::ouvrir() {
    const Taille taille = _fenetre.tailleClientPhysique();
    std::vector<const char*> pointeurs;
    const MoteurProjet projet = _project.versMoteur(pointeurs);
    // A previous controller goes first: never two engines at once. The engine copies the
    // project, so the pointers need not outlive this call.
    detruire();
    _viewController =
        MoteurControleurVueCreer(taille.largeur, taille.hauteur, MoteurCreer(&projet));
    if (_viewController == nullptr) {
        _erreur = "moteur indisponible";
        return false;
    }
    if (MoteurControleurVueMoteur(_viewController) == nullptr ||
        MoteurControleurVueVue(_viewController) == nullptr) {
        // The controller is kept after this failure, so a later detruire() still has to release
        // it.
        _erreur = MoteurControleurVueErreur(_viewController);
        return false;
    }
    _erreur.clear();

    registerNativePlugins();
    _fenetre.attacherVue(MoteurVueFenetreNative(MoteurControleurVueVue(_viewController)));
    // The window travels as the callback's user data, so it must still exist when the frame
    // arrives.
    MoteurDefinirRappelProchaineImage(
        MoteurControleurVueMoteur(_viewController),
        [](void* donnees) { static_cast<FenetreHote*>(donnees)->reveler(); }, &_fenetre);
    // Comes after the callback is set, so the requested redraw can lead to reveler().
    MoteurControleurVueForcerRedessin(_viewController);
    return true;
}

void HoteMoteur::registerNativePlugins() {
    MoteurMoteurRef moteur = MoteurControleurVueMoteur(_viewController);
    for (const PluginNatif& plugin : _plugins)
        plugin.enregistrer(MoteurObtenirRegistrar(moteur, plugin.nom));
}

void HoteMoteur::detruire() {
    if (_viewController == nullptr)
        return;
    // The member is null before the destruction starts, so an event arriving meanwhile finds no
    // controller and a nested detruire() returns at once.
    MoteurControleurVueDetruire(std::exchange(_viewController, nullptr));
}

void HoteMoteur::rechargerPolices() {
    if (_viewController != nullptr)
        MoteurRechargerPolicesSysteme(MoteurControleurVueMoteur(_viewController));
}

} // namespace noyau
