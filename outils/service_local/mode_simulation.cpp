/*
 * Converts a simulated service behaviour between its command-line text and a ModeSimulation value.
 * Reading tries the fixed names first, then the two forms that carry numbers, and yields no value
 * for anything else. Writing gives back a text that reading accepts for the modes it can produce.
 */
#include "mode_simulation.h"

#include <charconv>

std::optional<ModeSimulation> ModeSimulation::depuisTexte(const std::string& texte) {
    using enum Type;
    if (texte == "normal")
        return ModeSimulation{Normal};
    if (texte == "erreur500")
        return ModeSimulation{Erreur500};
    if (texte == "json_malforme")
        return ModeSimulation{JsonMalforme};
    if (texte == "bom")
        return ModeSimulation{Bom};
    if (texte == "double_encodage")
        return ModeSimulation{DoubleEncodage};
    if (texte == "bloque")
        return ModeSimulation{Bloque};

    constexpr std::string_view prefixeLent = "lent:";
    if (texte.starts_with(prefixeLent)) {
        const char* debut = texte.data() + prefixeLent.size();
        const char* fin = texte.data() + texte.size();
        long delai = 0;
        // The number must reach the end of the text: "lent:250" gives a delay of 250, while
        // "lent:250ms" falls through to the empty result.
        const auto [reste, erreur] = std::from_chars(debut, fin, delai);
        // An hour at most: a longer wait is a typing mistake, not a test.
        if (erreur == std::errc{} && reste == fin && debut != fin && delai >= 0 &&
            delai <= 3'600'000)
            return ModeSimulation{Lent, delai};
    }

    constexpr std::string_view prefixeFilet = "filet:";
    if (texte.starts_with(prefixeFilet)) {
        const char* debut = texte.data() + prefixeFilet.size();
        const char* fin = texte.data() + texte.size();
        long octets = 0;
        long delai = 0;
        const auto [barre, erreurOctets] = std::from_chars(debut, fin, octets);
        // The end must be tested before the character is read. For "filet:64/100" the first parse
        // stops at the slash with 64, and the second reads 100.
        if (erreurOctets != std::errc{} || barre == fin || *barre != '/')
            return std::nullopt;
        const auto [reste, erreurDelai] = std::from_chars(barre + 1, fin, delai);
        // A piece of 1 byte to 1 MB, every minute at most.
        if (erreurDelai == std::errc{} && reste == fin && barre + 1 != fin && octets >= 1 &&
            octets <= 1'048'576 && delai >= 0 && delai <= 60'000)
            return ModeSimulation{Filet, delai, octets};
    }
    return std::nullopt;
}

// Numbers come out in plain form, so "lent:0250" returns as "lent:250".
std::string ModeSimulation::texte() const {
    switch (type) {
    case Type::Normal:
        return "normal";
    case Type::Erreur500:
        return "erreur500";
    case Type::JsonMalforme:
        return "json_malforme";
    case Type::Bom:
        return "bom";
    case Type::DoubleEncodage:
        return "double_encodage";
    case Type::Bloque:
        return "bloque";
    case Type::Lent:
        return "lent:" + std::to_string(delaiMs);
    case Type::Filet:
        return "filet:" + std::to_string(octets) + "/" + std::to_string(delaiMs);
    }
    // Reached only if type holds a value outside the listed cases.
    return "normal";
}
