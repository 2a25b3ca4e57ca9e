/*
 * Flattens the project into the engine's own structure, whose pointers borrow from the strings
 * here and the caller's vector.
 */
#include "projet_moteur.h"

namespace noyau {

MoteurProjet ProjetMoteur::versMoteur(std::vector<const char*>& pointeurs) const {
    pointeurs.clear();
    for (const std::string& argument : arguments)
        pointeurs.push_back(argument.c_str());
    MoteurProjet projet{};
    projet.dossierAssets = dossierAssets.c_str();
    projet.fichierIcu = fichierIcu.c_str();
    projet.module = module.c_str();
    projet.pointEntree = nullptr;
    // Two arguments give 2 and an array of two pointers; none gives 0 and null.
    projet.nombreArguments = static_cast<int>(pointeurs.size());
    projet.arguments = pointeurs.empty() ? nullptr : pointeurs.data();
    return projet;
}

ProjetMoteur projetDansData() {
    return {"data/assets", "data/icudtl.dat", "data/app.so", {}};
}

} // namespace noyau
