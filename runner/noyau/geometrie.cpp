#include "geometrie.h"

namespace noyau {

namespace {

int echelle(int valeur, unsigned dpi) {
    // In 64 bits, so that a large size at a high DPI does not overflow before dividing.
    return static_cast<int>(static_cast<long long>(valeur) * dpi / 96);
}

} // namespace

Rectangle rectanglePourDpi(Point origine, Taille taille, unsigned dpi) {
    return {echelle(origine.x, dpi), echelle(origine.y, dpi), echelle(taille.largeur, dpi),
            echelle(taille.hauteur, dpi)};
}

Taille taillePourDpi(Taille taille, unsigned dpi) {
    return {echelle(taille.largeur, dpi), echelle(taille.hauteur, dpi)};
}

ChoixBarreTitre choixBarreTitre(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return ChoixBarreTitre::aucunAppel;
    return *appsUseLightTheme == 0 ? ChoixBarreTitre::sombre : ChoixBarreTitre::claire;
}

} // namespace noyau
