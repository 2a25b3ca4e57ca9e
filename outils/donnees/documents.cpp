/*
 * Lays JSON out with one record per line, replaces files through a rename, and derives version
 * numbers from a hash of the content. The three jobs share no state, so a caller serialises first
 * and then passes the text on to be hashed or written.
 */
#include "documents.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace documents {

namespace {

using json = nlohmann::ordered_json;

std::string compact(const json& valeur) {
    // Strict handling throws on invalid UTF-8 instead of replacing bytes.
    return valeur.dump(-1, ' ', false, json::error_handler_t::strict);
}

bool estListeDeRecords(const json& valeur) {
    // The first element decides for the whole list; an empty list stays on one line.
    return valeur.is_array() && !valeur.empty() && valeur.front().is_object();
}

bool estTableDeRecords(const json& valeur) {
    return valeur.is_object() && !valeur.empty() && valeur.begin()->is_object();
}

std::string valeurParLignes(const json& valeur) {
    std::string sortie;
    if (estListeDeRecords(valeur)) {
        sortie += "[\n";
        bool premier = true;
        for (const json& element : valeur) {
            if (!premier)
                sortie += ",\n";
            sortie += compact(element);
            premier = false;
        }
        sortie += "\n]";
    } else if (estTableDeRecords(valeur)) {
        sortie += "{\n";
        bool premier = true;
        for (const auto& [cle, element] : valeur.items()) {
            if (!premier)
                sortie += ",\n";
            sortie += compact(json(cle)) + ":" + compact(element);
            premier = false;
        }
        sortie += "\n}";
    } else {
        sortie += compact(valeur);
    }
    return sortie;
}

} // namespace

std::string serialiser(const json& document) {
    // An object whose first value is an object is itself the map of records; otherwise the line
    // layout applies to the value of each member.
    if (!document.is_object() || estTableDeRecords(document))
        return valeurParLignes(document) + "\n";
    std::string sortie = "{";
    bool premier = true;
    for (const auto& [cle, valeur] : document.items()) {
        if (!premier)
            sortie += ",";
        sortie += compact(json(cle)) + ":" + valeurParLignes(valeur);
        premier = false;
    }
    return sortie + "}\n";
}

void ecrire(const std::filesystem::path& chemin, std::string_view contenu) {
    namespace fs = std::filesystem;
    if (chemin.has_parent_path())
        fs::create_directories(chemin.parent_path());
    fs::path temporaire = chemin;
    temporaire += ".tmp";
    {
        std::ofstream flux(temporaire, std::ios::binary | std::ios::trunc);
        flux.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        // Closing before the test lets a failed flush show in the stream state.
        flux.close();
        if (!flux)
            throw std::runtime_error("écriture impossible : " + temporaire.string());
    }
    std::error_code erreur;
    fs::rename(temporaire, chemin, erreur);
    if (erreur) {
        fs::remove(temporaire, erreur);
        throw std::runtime_error("écriture impossible : " + chemin.string());
    }
}

std::uint32_t empreinte(std::string_view octets) {
    std::uint32_t h = 2166136261u;
    for (const char c : octets) {
        // Without the cast, a byte above 127 could be sign-extended and alter the upper bits of
        // the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

int version(std::string_view contenu) {
    return 1000 + static_cast<int>(empreinte(contenu) % 99000u);
}

} // namespace documents
