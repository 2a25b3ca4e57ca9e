/*
 * Runs the program from project to exit code; the platform supplies the arguments, window and
 * loop, so no window system is named here.
 */
#include "demarrage.h"

#include <utility>

namespace noyau {

int demarrer(Plateforme& plateforme) {
    ProjetMoteur projet = projetDansData();
    std::vector<std::string> arguments = plateforme.arguments();
    projet.arguments = arguments;
    std::unique_ptr<FenetreDemarree> fenetre = plateforme.creerFenetre(projet);

    int code = kCodeFermee;
    if (fenetre == nullptr || !fenetre->ouvrir(kTitreFenetre, kOrigineFenetre, kTailleFenetre)) {
        // The window is still alive here, so echec() can read its erreur().
        if (fenetre != nullptr)
            plateforme.echec(*fenetre);
        code = kCodeEchec;
    } else {
        fenetre->setQuitOnDestroy(true);
        plateforme.boucle(*fenetre);
    }

    fenetre.reset();
    arguments = {};
    projet = {};
    return code;
}

} // namespace noyau
