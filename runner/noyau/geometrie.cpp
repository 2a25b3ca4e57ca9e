#include "geometrie.h"

#include <algorithm>

namespace noyau {

namespace {

int echelle(int valeur, unsigned dpi) {
    // In 64 bits, so that a large size at a high DPI does not overflow before dividing.
    return static_cast<int>(static_cast<long long>(valeur) * dpi / 96);
}

// One side: the length that fits in the area's, and the start that keeps it inside.
void ajuster(int& debut, int& longueur, int debutZone, int longueurZone) {
    longueur = std::min(longueur, longueurZone);
    debut = std::clamp(debut, debutZone, debutZone + longueurZone - longueur);
}

} // namespace

Rectangle rectanglePourDpi(Point origine, Taille taille, unsigned dpi) {
    return {echelle(origine.x, dpi), echelle(origine.y, dpi), echelle(taille.largeur, dpi),
            echelle(taille.hauteur, dpi)};
}

Taille taillePourDpi(Taille taille, unsigned dpi) {
    return {echelle(taille.largeur, dpi), echelle(taille.hauteur, dpi)};
}

Rectangle dansLaZone(Rectangle voulu, Rectangle zone) {
    if (zone.largeur <= 0 || zone.hauteur <= 0)
        return voulu;
    ajuster(voulu.x, voulu.largeur, zone.x, zone.largeur);
    ajuster(voulu.y, voulu.hauteur, zone.y, zone.hauteur);
    return voulu;
}

ChoixBarreTitre choixBarreTitre(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return ChoixBarreTitre::aucunAppel;
    return *appsUseLightTheme == 0 ? ChoixBarreTitre::sombre : ChoixBarreTitre::claire;
}

} // namespace noyau
