#pragma once

#include <span>
#include <vector>

// The country's regions and, for each, some of its towns with their approximate
// coordinates, their districts and how many pharmacies the sample directory gives them.
namespace geographie {

struct Ville {
    const char* nom;
    // Centre of the town, in millionths of a degree.
    int latitude;
    int longitude;
    // Spread of the places around the centre, in millionths of a degree.
    int rayon;
    int pharmacies;
    std::vector<const char*> quartiers;
};

struct Region {
    // As the service spells it (see constantes::listeDesRegion).
    const char* nom;
    // Fixed-line prefix of the region ("222" or "233").
    const char* prefixeFixe;
    bool anglophone;
    std::vector<Ville> villes;
};

// The ten regions in the order of the application's region list; the first town of each
// region is its chief town.
std::span<const Region> regions();

} // namespace geographie
