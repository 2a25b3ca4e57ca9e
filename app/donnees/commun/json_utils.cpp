#include "donnees/commun/json_utils.h"

#include "noyau/client_http.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <vector>

namespace json_utils {

namespace {

using Octet = unsigned char;

constexpr std::string_view marqueBom = "\xEF\xBB\xBF";
constexpr std::string_view caractereRemplacement = "\xEF\xBF\xBD"; // U+FFFD

// Length (1 to 4) of the well-formed UTF-8 sequence at p, or, when it is malformed, minus
// the length of its maximal subpart: the bytes that one U+FFFD replaces.
int sequenceUtf8(const Octet* p, const Octet* fin) {
    const Octet tete = *p;
    if (tete < 0x80)
        return 1;
    int longueur = 0;
    Octet bas = 0x80;
    Octet haut = 0xBF;
    if (tete >= 0xC2 && tete <= 0xDF) {
        longueur = 2;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
        longueur = 3;
        if (tete == 0xE0)
            bas = 0xA0; // overlong
        else if (tete == 0xED)
            haut = 0x9F; // surrogates
    } else if (tete >= 0xF0 && tete <= 0xF4) {
        longueur = 4;
        if (tete == 0xF0)
            bas = 0x90; // overlong
        else if (tete == 0xF4)
            haut = 0x8F; // above U+10FFFF
    } else {
        return -1; // continuation byte, C0, C1, F5..FF
    }
    for (int i = 1; i < longueur; ++i) {
        if (fin - p <= i || p[i] < bas || p[i] > haut)
            return -i;
        bas = 0x80;
        haut = 0xBF;
    }
    return longueur;
}

// Offset of the first malformed sequence, or npos when the bytes are strict UTF-8.
std::size_t premierDefaut(std::string_view texte) {
    // Almost every text is valid: simdjson says so at several gigabytes per second, and
    // only a text with a fault is walked here to find where.
    if (simdjson::validate_utf8(texte.data(), texte.size()))
        return std::string_view::npos;
    const auto* debut = reinterpret_cast<const Octet*>(texte.data());
    const auto* fin = debut + texte.size();
    const auto* p = debut;
    while (p < fin) {
        // Documents are mostly ASCII: skip it eight bytes at a time.
        while (fin - p >= 8) {
            std::uint64_t bloc;
            std::memcpy(&bloc, p, sizeof bloc);
            if ((bloc & 0x8080808080808080ULL) != 0)
                break;
            p += 8;
        }
        if (p == fin)
            break;
        const int longueur = sequenceUtf8(p, fin);
        if (longueur < 0)
            return std::size_t(p - debut);
        p += longueur;
    }
    return std::string_view::npos;
}

// The text with each malformed sequence replaced by U+FFFD; `defaut` is the first one.
std::string remplacerDefauts(std::string_view texte, std::size_t defaut) {
    std::string sortie;
    sortie.reserve(texte.size() + 16);
    while (defaut != std::string_view::npos) {
        sortie.append(texte.substr(0, defaut));
        sortie.append(caractereRemplacement);
        const auto* p = reinterpret_cast<const Octet*>(texte.data()) + defaut;
        const int longueur = sequenceUtf8(p, p + (texte.size() - defaut));
        texte.remove_prefix(defaut + std::size_t(-longueur));
        defaut = premierDefaut(texte);
    }
    sortie.append(texte);
    return sortie;
}

// "Ã" is C3 83 in UTF-8 and "Â" is C3 82.
bool contientMarque(std::string_view texte) {
    const char* p = texte.data();
    const char* fin = p + texte.size();
    while ((p = static_cast<const char*>(std::memchr(p, 0xC3, std::size_t(fin - p)))) != nullptr) {
        if (++p == fin)
            return false;
        if (*p == '\x82' || *p == '\x83')
            return true;
    }
    return false;
}

// The UTF-8 text's characters as Latin-1 bytes; nullopt when one is above U+00FF.
std::optional<std::string> versLatin1(std::string_view texte) {
    std::string octets;
    octets.reserve(texte.size());
    const auto* p = reinterpret_cast<const Octet*>(texte.data());
    const auto* fin = p + texte.size();
    while (p < fin) {
        if (*p < 0x80) {
            octets.push_back(char(*p++));
        } else if ((*p == 0xC2 || *p == 0xC3) && fin - p >= 2 && (p[1] & 0xC0) == 0x80) {
            octets.push_back(char(((*p & 0x03) << 6) | (p[1] & 0x3F)));
            p += 2;
        } else {
            return std::nullopt;
        }
    }
    return octets;
}

// The repaired text (see _fixDoubleEncodedString), or nullopt when it stays as it is.
std::optional<std::string> reparation(std::string_view texte) {
    if (!contientMarque(texte))
        return std::nullopt;
    std::optional<std::string> octets = versLatin1(texte);
    if (!octets || premierDefaut(*octets) != std::string_view::npos)
        return std::nullopt;
    return octets;
}

nlohmann::ordered_json analyser(std::string_view texte) {
    try {
        return nlohmann::ordered_json::parse(texte.begin(), texte.end());
    } catch (const nlohmann::json::parse_error& erreur) {
        throw ErreurFormat(erreur.what(), erreur.byte);
    } catch (const nlohmann::json::exception& erreur) {
        // A number too large for a double ("1e999") is refused the same way.
        throw ErreurFormat(erreur.what(), 0);
    }
}

} // namespace

ErreurFormat::ErreurFormat(const std::string& message, std::size_t position)
    : std::runtime_error(message), _position(position) {}

std::string_view texteADecoder(QByteArrayView octets, std::string& remplace) {
    std::string_view texte(octets.data(), std::size_t(octets.size()));
    if (const std::size_t defaut = premierDefaut(texte); defaut != std::string_view::npos) {
        remplace = remplacerDefauts(texte, defaut);
        texte = remplace;
    }
    if (texte.starts_with(marqueBom))
        texte.remove_prefix(marqueBom.size());
    // nlohmann would skip a second mark silently; U+FEFF is not JSON whitespace.
    if (texte.starts_with(marqueBom))
        throw ErreurFormat("syntax error at byte 1: U+FEFF before the value", 1);
    // nlohmann reads a NUL byte as the end of the input, so that whatever follows it would
    // go unseen. JSON text never holds one (inside a string it must be escaped).
    if (const std::size_t nul = texte.find('\0'); nul != std::string_view::npos)
        throw ErreurFormat("syntax error at byte " + std::to_string(nul + 1) + ": NUL byte",
                           nul + 1);
    return texte;
}

nlohmann::ordered_json decoderTexte(std::string_view texte) {
    nlohmann::ordered_json valeur = analyser(texte);
    _fixMojibake(valeur);
    return valeur;
}

nlohmann::ordered_json decodeJsonBytes(QByteArrayView octets) {
    std::string remplace;
    return decoderTexte(texteADecoder(octets, remplace));
}

nlohmann::ordered_json decodeJsonResponse(const socle::ReponseHttp& reponse) {
    return decodeJsonBytes(reponse.corps);
}

void _fixMojibake(nlohmann::ordered_json& valeur) {
    // A stack of its own rather than recursion: a deeply nested document must not exhaust
    // the thread's stack.
    std::vector<nlohmann::ordered_json*> aVisiter{&valeur};
    while (!aVisiter.empty()) {
        nlohmann::ordered_json* courant = aVisiter.back();
        aVisiter.pop_back();
        if (courant->is_string()) {
            auto& texte = courant->get_ref<std::string&>();
            if (contientMarque(texte))
                texte = _fixDoubleEncodedString(std::move(texte));
        } else if (courant->is_structured()) {
            // Over an object this walks the values; keys are left as they are.
            for (auto& element : *courant)
                aVisiter.push_back(&element);
        }
    }
}

std::string _fixDoubleEncodedString(std::string texte) {
    if (std::optional<std::string> repare = reparation(texte))
        return std::move(*repare);
    return texte;
}

std::string_view reparerTexte(std::string_view texte, std::string& tampon) {
    std::optional<std::string> repare = reparation(texte);
    if (!repare)
        return texte;
    tampon = std::move(*repare);
    return tampon;
}

} // namespace json_utils
