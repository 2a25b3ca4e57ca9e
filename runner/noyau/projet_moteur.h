#pragma once

#include <moteur/moteur.h>
#include <string>
#include <vector>

namespace noyau {

// The engine's start parameters, owned by the runner: paths relative to the program's
// folder and the arguments (UTF-8) for the module's entry point.
struct ProjetMoteur {
    std::string dossierAssets;
    std::string fichierIcu;
    std::string module;
    std::vector<std::string> arguments;

    // A view of this project for the engine, valid while the project and the pointers
    // live and are left unchanged.
    MoteurProjet versMoteur(std::vector<const char*>& pointeurs) const;
};

// The project of the engine's files in the folder "data" beside the program, with the
// module's default entry point.
ProjetMoteur projetDansData();

} // namespace noyau
