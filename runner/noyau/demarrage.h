#pragma once

#include "geometrie.h"
#include "projet_moteur.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace noyau {

// The main window's title, origin and size in logical pixels.
inline constexpr std::string_view kTitreFenetre = "Sorvane";
inline constexpr Point kOrigineFenetre{10, 10};
inline constexpr Taille kTailleFenetre{1280, 760};

// Exit codes of the program.
inline constexpr int kCodeFermee = 0;
inline constexpr int kCodeEchec = 1;

// The main window as the start sequence sees it.
class FenetreDemarree {
public:
    virtual ~FenetreDemarree() = default;
    // Makes the native window and the engine in it; false when either failed.
    virtual bool ouvrir(std::string_view titre, Point origine, Taille taille) = 0;
    virtual void setQuitOnDestroy(bool quitOnDestroy) = 0;
    // Why opening failed, for the log.
    virtual std::string erreur() const { return {}; }
};

// What the start sequence asks of the window system.
class Plateforme {
public:
    virtual ~Plateforme() = default;
    // The command-line arguments after the program name, in UTF-8.
    virtual std::vector<std::string> arguments() = 0;
    virtual std::unique_ptr<FenetreDemarree> creerFenetre(ProjetMoteur projet) = 0;
    // Runs the message loop until the window's destruction ends it.
    virtual void boucle(FenetreDemarree& fenetre) = 0;
    // The window could not be opened; no loop runs.
    virtual void echec(const FenetreDemarree& fenetre) { (void)fenetre; }
};

// Describes the project, collects the arguments, makes and opens the main window and
// runs the loop: kCodeFermee once the window was closed, kCodeEchec when it could not
// be opened. The window, the arguments and the project are then destroyed, in that
// order.
int demarrer(Plateforme& plateforme);

} // namespace noyau
