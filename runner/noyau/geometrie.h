#pragma once

#include <cstdint>
#include <optional>

namespace noyau {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Taille {
    int largeur = 0;
    int hauteur = 0;
    friend bool operator==(const Taille&, const Taille&) = default;
};

struct Rectangle {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// A rectangle given in logical pixels, in the physical pixels of a monitor of that DPI
// (96 is 100 %): every value times dpi / 96, truncated towards zero.
Rectangle rectanglePourDpi(Point origine, Taille taille, unsigned dpi);
Taille taillePourDpi(Taille taille, unsigned dpi);

// The window's rectangle on a screen whose available area (the screen less its task bars)
// is zone, both in the same pixels: on each side the wanted length where it fits, else the
// area's; the wanted origin, moved just enough for the window to stand inside the area. An
// empty area (not known) leaves the rectangle as wanted.
Rectangle dansLaZone(Rectangle voulu, Rectangle zone);

// What the title bar does for the user's "apps use the light theme" setting: the setting
// read as a DWORD, or nothing when it is missing or of another type.
enum class ChoixBarreTitre {
    aucunAppel, // left as the system draws it
    sombre,
    claire,
};
ChoixBarreTitre choixBarreTitre(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace noyau
