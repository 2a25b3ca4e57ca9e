#include "donnees/commun/json_utils.h"

#include "noyau/client_http.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <utility>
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

bool estHexa(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The code unit of the four hexadecimal digits at p (all checked by the caller).
unsigned uniteHexa(const char* p) {
    unsigned valeur = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        valeur =
            valeur * 16 + unsigned(c <= '9' ? c - '0' : (c <= 'F' ? c - 'A' + 10 : c - 'a' + 10));
    }
    return valeur;
}

// Whether an escaped code unit (a backslash, "u", four hexadecimal digits, six characters
// before fin) starts at p, and its value.
bool echappementU(const char* p, const char* fin, unsigned& unite) {
    if (fin - p < 6 || p[0] != '\\' || p[1] != 'u')
        return false;
    for (int i = 2; i < 6; ++i)
        if (!estHexa(p[i]))
            return false;
    unite = uniteHexa(p + 2);
    return true;
}

// Whether a JSON number token (checked by nlohmann afterwards) lies beyond a double's
// range on the large side: a double cannot hold it, and its leading digit stands at a
// power of ten of at least 0. A token beyond the range on the small side reads as 0 or a
// subnormal, which nlohmann already takes.
bool depasseUnDouble(std::string_view jeton) {
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(jeton.data(), jeton.data() + jeton.size(), valeur);
    if (erreur != std::errc::result_out_of_range)
        return false;
    std::size_t i = jeton.front() == '-' ? 1 : 0;
    // The power of ten of the first non-zero digit, before the exponent.
    std::int64_t puissance = 0;
    bool trouve = false;
    std::int64_t chiffresEntiers = 0;
    for (; i < jeton.size() && jeton[i] >= '0' && jeton[i] <= '9'; ++i) {
        if (!trouve && jeton[i] != '0') {
            trouve = true;
            puissance = -chiffresEntiers;
        }
        ++chiffresEntiers;
    }
    if (trouve)
        puissance += chiffresEntiers - 1;
    if (i < jeton.size() && jeton[i] == '.') {
        std::int64_t rang = 0;
        for (++i; i < jeton.size() && jeton[i] >= '0' && jeton[i] <= '9'; ++i) {
            ++rang;
            if (!trouve && jeton[i] != '0') {
                trouve = true;
                puissance = -rang;
            }
        }
    }
    if (!trouve)
        return false;
    std::int64_t exposant = 0;
    if (i < jeton.size() && (jeton[i] == 'e' || jeton[i] == 'E')) {
        ++i;
        const bool negatif = i < jeton.size() && jeton[i] == '-';
        if (i < jeton.size() && (jeton[i] == '-' || jeton[i] == '+'))
            ++i;
        // Far beyond any double either way: the sign is all that counts then.
        for (; i < jeton.size() && jeton[i] >= '0' && jeton[i] <= '9'; ++i)
            exposant = std::min<std::int64_t>(exposant * 10 + (jeton[i] - '0'), 1'000'000'000);
        if (negatif)
            exposant = -exposant;
    }
    return puissance + exposant >= 0;
}

// What standard JSON holds but nlohmann refuses, rewritten without changing the text's
// length (so that the positions of a later error stay those of the document):
//  - an escaped surrogate that is not half of a pair (the escape of U+D800 alone) becomes
//    the escape of U+FFFD, the replacement character a lenient decoder gives for it;
//  - a number beyond a double's range becomes "0e0…" (a number of the same length), and
//    its rank among the document's numbers is kept with its sign, so that the tree gets
//    the infinity of that sign in its place.
struct Reecriture {
    std::string texte;
    // Rank (from 0, in document order, among every number) and sign of each rewritten
    // number.
    std::vector<std::pair<std::size_t, bool>> infinis;
    bool modifie = false;
};

Reecriture reecrire(std::string_view source) {
    Reecriture r;
    r.texte.assign(source);
    char* p = r.texte.data();
    char* const fin = p + r.texte.size();
    std::size_t rangNombre = 0;
    while (p < fin) {
        if (*p == '"') {
            for (++p; p < fin && *p != '"'; ++p) {
                if (*p != '\\')
                    continue;
                unsigned unite = 0;
                if (!echappementU(p, fin, unite)) {
                    ++p; // the escaped character
                    continue;
                }
                unsigned suivante = 0;
                if (unite >= 0xD800 && unite <= 0xDBFF && echappementU(p + 6, fin, suivante) &&
                    suivante >= 0xDC00 && suivante <= 0xDFFF) {
                    p += 11;
                    continue;
                }
                if (unite >= 0xD800 && unite <= 0xDFFF) {
                    std::memcpy(p + 2, "FFFD", 4);
                    r.modifie = true;
                }
                p += 5;
            }
            ++p;
        } else if (*p == '-' || (*p >= '0' && *p <= '9')) {
            char* const debut = p;
            while (p < fin && (*p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E' ||
                               (*p >= '0' && *p <= '9')))
                ++p;
            const std::string_view jeton(debut, std::size_t(p - debut));
            if (jeton.size() >= 3 && depasseUnDouble(jeton)) {
                r.infinis.emplace_back(rangNombre, jeton.front() == '-');
                debut[0] = '0';
                debut[1] = 'e';
                std::memset(debut + 2, '0', jeton.size() - 2);
                r.modifie = true;
            }
            ++rangNombre;
        } else {
            ++p;
        }
    }
    return r;
}

// nlohmann's own tree builder, with the rewritten numbers made infinities again. Every
// number of the document reaches one of the three number events, in document order.
class ArbreAvecInfinis final
    : public nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;

    ArbreAvecInfinis(nlohmann::ordered_json& racine,
                     const std::vector<std::pair<std::size_t, bool>>& infinis)
        : Base(racine), _infinis(infinis) {}

    bool number_integer(number_integer_t valeur) {
        return infini() || Base::number_integer(valeur);
    }
    bool number_unsigned(number_unsigned_t valeur) {
        return infini() || Base::number_unsigned(valeur);
    }
    bool number_float(number_float_t valeur, const string_t& texte) {
        return infini() || Base::number_float(valeur, texte);
    }

private:
    // Puts the infinity in place of the current number when it is a rewritten one.
    bool infini() {
        const std::size_t rang = _rang++;
        if (_suivant >= _infinis.size() || _infinis[_suivant].first != rang)
            return false;
        const bool negatif = _infinis[_suivant++].second;
        const double valeur = std::numeric_limits<double>::infinity();
        return Base::number_float(negatif ? -valeur : valeur, string_t());
    }

    const std::vector<std::pair<std::size_t, bool>>& _infinis;
    std::size_t _rang = 0;
    std::size_t _suivant = 0;
};

nlohmann::ordered_json analyserStrict(std::string_view texte) {
    return nlohmann::ordered_json::parse(texte.begin(), texte.end());
}

// The document nlohmann refused, once rewritten (see Reecriture); the first refusal when
// nothing was rewritten.
nlohmann::ordered_json analyserReecrit(std::string_view texte, std::exception_ptr refus) {
    const Reecriture reecriture = reecrire(texte);
    if (!reecriture.modifie)
        std::rethrow_exception(refus);
    if (reecriture.infinis.empty())
        return analyserStrict(reecriture.texte);
    nlohmann::ordered_json resultat;
    ArbreAvecInfinis arbre(resultat, reecriture.infinis);
    nlohmann::ordered_json::sax_parse(reecriture.texte.begin(), reecriture.texte.end(), &arbre);
    return resultat;
}

nlohmann::ordered_json analyser(std::string_view texte) {
    try {
        std::exception_ptr refus;
        try {
            return analyserStrict(texte);
        } catch (const nlohmann::json::exception&) {
            // Rare: a lone surrogate or a number beyond a double's range, which standard
            // JSON allows and nlohmann refuses, or a document that is not JSON.
            refus = std::current_exception();
        }
        return analyserReecrit(texte, refus);
    } catch (const nlohmann::json::parse_error& erreur) {
        throw ErreurFormat(erreur.what(), erreur.byte);
    } catch (const nlohmann::json::exception& erreur) {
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
