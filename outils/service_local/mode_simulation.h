#pragma once

#include <optional>
#include <string>

// How the stand-in answers one document: as it is, or with one of the faults the
// application must survive.
struct ModeSimulation final {
    enum class Type {
        Normal,         // the file's bytes, unchanged
        Erreur500,      // status 500, short text body
        JsonMalforme,   // status 200, a body that is not JSON
        Bom,            // the file's bytes behind EF BB BF
        DoubleEncodage, // every UTF-8 byte read as Latin-1 and encoded again
        Bloque,         // no answer until the mode changes or the server stops
        Lent,           // the normal answer, after delaiMs
        Filet,          // the normal answer (its length announced), `octets` bytes at a time,
                        // one piece every delaiMs
    };

    Type type = Type::Normal;
    long delaiMs = 0;
    long octets = 0;

    // "normal", "erreur500", "json_malforme", "bom", "double_encodage", "bloque", "lent:<ms>",
    // "filet:<octets>/<ms>".
    static std::optional<ModeSimulation> depuisTexte(const std::string& texte);
    std::string texte() const;

    bool operator==(const ModeSimulation&) const = default;
};
