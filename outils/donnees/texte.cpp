/*
 * Changes case, strips accents, makes slugs, re-encodes, splits and joins UTF-8 strings. The case
 * and accent functions share one path: a loop decodes a code point, hands it to a small function
 * that maps it through a common letter table, and that function encodes the result into the
 * output. Characters outside ASCII and the table pass through these mappings unchanged. The only
 * shared data is this constant table.
 */
#include "texte.h"

#include <array>
#include <cstdint>

namespace texte {

namespace {

// Accented letters as (lower case, upper case, plain letter) code points.
struct Lettre {
    char32_t minuscule;
    char32_t majuscule;
    // A single character, so œ is listed with 'o' and æ with 'a'; sansAccents adds the missing e
    // itself.
    char simple;
};

// Keep the size equal to the number of rows: a larger size would add zero rows, which match
// U+0000.
constexpr std::array<Lettre, 27> lettres{{
    {U'à', U'À', 'a'}, {U'â', U'Â', 'a'}, {U'ä', U'Ä', 'a'}, {U'á', U'Á', 'a'}, {U'ç', U'Ç', 'c'},
    {U'é', U'É', 'e'}, {U'è', U'È', 'e'}, {U'ê', U'Ê', 'e'}, {U'ë', U'Ë', 'e'}, {U'î', U'Î', 'i'},
    {U'ï', U'Ï', 'i'}, {U'í', U'Í', 'i'}, {U'ô', U'Ô', 'o'}, {U'ö', U'Ö', 'o'}, {U'ó', U'Ó', 'o'},
    {U'ù', U'Ù', 'u'}, {U'û', U'Û', 'u'}, {U'ü', U'Ü', 'u'}, {U'ú', U'Ú', 'u'}, {U'ÿ', U'Ÿ', 'y'},
    {U'ñ', U'Ñ', 'n'}, {U'œ', U'Œ', 'o'}, {U'æ', U'Æ', 'a'}, {U'ã', U'Ã', 'a'}, {U'õ', U'Õ', 'o'},
    {U'ý', U'Ý', 'y'}, {U'å', U'Å', 'a'},
}};

// Reads one code point; malformed bytes are taken one by one as they are.
char32_t lire(std::string_view texte, std::size_t& i) {
    // Without the cast, a byte above 0x7F could be negative where char is signed, and the range
    // tests below would fail.
    const auto octet = static_cast<unsigned char>(texte[i]);
    int suite = 0;
    char32_t point = octet;
    if (octet >= 0xF0 && octet < 0xF8) {
        suite = 3;
        point = octet & 0x07;
    } else if (octet >= 0xE0) {
        suite = 2;
        point = octet & 0x0F;
    } else if (octet >= 0xC0) {
        suite = 1;
        point = octet & 0x1F;
    }
    // The sequence would run past the end of the text, so the lead byte is returned alone and the
    // index moves by one. A final C3 gives U+00C3.
    if (i + suite >= texte.size() && suite > 0) {
        ++i;
        return octet;
    }
    // Each following byte adds its low six bits. For é (C3 A9), 0x03 shifted by six, with 0x29
    // added, gives 0xE9.
    for (int k = 1; k <= suite; ++k)
        point = (point << 6) | (static_cast<unsigned char>(texte[i + k]) & 0x3F);
    i += 1 + suite;
    return point;
}

// Chooses one to four bytes by the size of the code point. For 0xE9 the two-byte form gives C3,
// then A9.
void ecrire(std::string& sortie, char32_t point) {
    if (point < 0x80) {
        sortie.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        sortie.push_back(static_cast<char>(0xC0 | (point >> 6)));
        sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        sortie.push_back(static_cast<char>(0xE0 | (point >> 12)));
        sortie.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        sortie.push_back(static_cast<char>(0xF0 | (point >> 18)));
        sortie.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

// The loop has no step of its own because lire advances the index by at least one byte. The
// function f may append several characters for one code point, so the reserved size is only an
// estimate.
template <typename F> std::string transformer(std::string_view texte, F f) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();)
        f(sortie, lire(texte, i));
    return sortie;
}

} // namespace

std::string majuscules(std::string_view texte) {
    return transformer(texte, [](std::string& sortie, char32_t c) {
        if (c >= U'a' && c <= U'z')
            c = c - U'a' + U'A';
        // The search goes on after a match, which is harmless: no capital in the table is also
        // listed as a small letter.
        for (const Lettre& l : lettres)
            if (c == l.minuscule)
                c = l.majuscule;
        ecrire(sortie, c);
    });
}

std::string minuscules(std::string_view texte) {
    return transformer(texte, [](std::string& sortie, char32_t c) {
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        for (const Lettre& l : lettres)
            if (c == l.majuscule)
                c = l.minuscule;
        ecrire(sortie, c);
    });
}

std::string capitaliser(std::string_view texte) {
    if (texte.empty())
        return {};
    std::size_t i = 0;
    // Called only to move the index past the first character, so that both bytes of a leading é go
    // to majuscules together.
    lire(texte, i);
    return majuscules(texte.substr(0, i)) + std::string(texte.substr(i));
}

std::string sansAccents(std::string_view texte) {
    return transformer(texte, [](std::string& sortie, char32_t c) {
        for (const Lettre& l : lettres) {
            if (c == l.minuscule) {
                sortie.push_back(l.simple);
                // Ligatures become two letters: "œdème" gives "oedeme", and "Œdème" gives
                // "OEdeme".
                if (c == U'œ' || c == U'æ')
                    sortie.push_back('e');
                return;
            }
            if (c == l.majuscule) {
                sortie.push_back(static_cast<char>(l.simple - 'a' + 'A'));
                if (c == U'Œ' || c == U'Æ')
                    sortie.push_back('E');
                return;
            }
        }
        ecrire(sortie, c);
    });
}

std::string doublementEncode(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size() * 2);
    // The cast keeps each byte within 0 to 255, so ecrire produces at most two bytes for it, as
    // reserved above.
    for (const char c : texte)
        ecrire(sortie, static_cast<unsigned char>(c));
    return sortie;
}

bool toutEnLatin1(std::string_view texte) {
    for (std::size_t i = 0; i < texte.size();)
        if (lire(texte, i) > 0xFF)
            return false;
    return true;
}

// Accents go first so that é becomes a letter and not a dash. Any run of other bytes gives one
// dash, with none at either end: "L'Eau (2)" gives "l-eau-2".
std::string identifiant(std::string_view texte) {
    const std::string simple = minuscules(sansAccents(texte));
    std::string sortie;
    for (const char c : simple) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            sortie.push_back(c);
        else if (!sortie.empty() && sortie.back() != '-')
            sortie.push_back('-');
    }
    while (!sortie.empty() && sortie.back() == '-')
        sortie.pop_back();
    return sortie;
}

// Gives one part more than there are separators, empty ones included: "a##b" split at '#' gives
// "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> decouper(std::string_view texte, char separateur) {
    std::vector<std::string> parties;
    std::size_t debut = 0;
    while (true) {
        const std::size_t fin = texte.find(separateur, debut);
        if (fin == std::string_view::npos) {
            parties.emplace_back(texte.substr(debut));
            return parties;
        }
        parties.emplace_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
}

// Rebuilds what decouper split when given the same separator; an empty list gives an empty string.
std::string joindre(const std::vector<std::string>& parties, std::string_view separateur) {
    std::string sortie;
    for (std::size_t i = 0; i < parties.size(); ++i) {
        if (i > 0)
            sortie += separateur;
        sortie += parties[i];
    }
    return sortie;
}

} // namespace texte
