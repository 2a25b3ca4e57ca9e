#pragma once

// Small pieces shared by the prescription service's route files.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>
#include <string>

namespace ord_locales {

// The text without the white space around it.
inline std::string rogner(const std::string& texte) {
    const auto debut = texte.find_first_not_of(" \t\r\n\f\v");
    if (debut == std::string::npos)
        return {};
    const auto fin = texte.find_last_not_of(" \t\r\n\f\v");
    return texte.substr(debut, fin - debut + 1);
}

// The text with its ASCII letters in lower case.
inline std::string minuscules(std::string texte) {
    std::transform(texte.begin(), texte.end(), texte.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return texte;
}

using json = nlohmann::ordered_json;

inline constexpr const char* typeJson = "application/json; charset=utf-8";
inline constexpr const char* dossier = "ordonnances/";

inline std::string hexadecimal(const unsigned char* octets, std::size_t taille) {
    static constexpr char chiffres[] = "0123456789abcdef";
    std::string texte;
    texte.reserve(taille * 2);
    for (std::size_t i = 0; i < taille; ++i) {
        texte.push_back(chiffres[octets[i] >> 4]);
        texte.push_back(chiffres[octets[i] & 0x0F]);
    }
    return texte;
}

inline std::string sha256Hex(const std::string& texte) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> empreinte{};
    crypto_hash_sha256(empreinte.data(), reinterpret_cast<const unsigned char*>(texte.data()),
                       texte.size());
    return hexadecimal(empreinte.data(), empreinte.size());
}

inline std::string nouveauJeton() {
    std::array<unsigned char, 32> octets{};
    randombytes_buf(octets.data(), octets.size());
    return hexadecimal(octets.data(), octets.size());
}

// The bytes of standard Base64 text, or nothing when it is not.
inline std::optional<std::string> base64(const std::string& texte) {
    std::string octets(texte.size(), '\0');
    std::size_t taille = 0;
    const char* fin = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(octets.data()), octets.size(),
                          texte.data(), texte.size(), nullptr, &taille, &fin,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        fin != texte.data() + texte.size())
        return std::nullopt;
    octets.resize(taille);
    return octets;
}

// The text of a member, or "" when it is missing or not a text.
inline std::string texte(const json& objet, const char* cle) {
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? valeur->get<std::string>() : "";
}

inline json echec(httplib::Response& reponse, int statut, const std::string& code,
                  const std::string& champ = {}) {
    reponse.status = statut;
    json corps{{"ok", false}, {"erreur", code}};
    if (!champ.empty())
        corps["champ"] = champ;
    return corps;
}

inline json corpsJson(const std::string& corps) {
    json valeur = json::parse(corps, nullptr, false);
    return valeur.is_object() ? valeur : json::object();
}

inline bool estImage(const std::string& octets) {
    return octets.starts_with("\x89PNG\r\n\x1a\n") || octets.starts_with("\xff\xd8\xff");
}

// Each byte taken as a Latin-1 character and written again in UTF-8: "é" (C3 A9)
// becomes "Ã©" (C3 83 C2 A9).
inline std::string doublementEncode(const std::string& octets) {
    std::string sortie;
    for (const char c : octets) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 0x80) {
            sortie.push_back(c);
        } else {
            sortie.push_back(static_cast<char>(0xC0 | (octet >> 6)));
            sortie.push_back(static_cast<char>(0x80 | (octet & 0x3F)));
        }
    }
    return sortie;
}

// The bytes of base64url text without padding, or nothing when it is not.
inline std::optional<std::string> base64Url(const std::string& texte) {
    std::string octets(texte.size(), '\0');
    std::size_t taille = 0;
    const char* fin = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(octets.data()), octets.size(),
                          texte.data(), texte.size(), nullptr, &taille, &fin,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        fin != texte.data() + texte.size())
        return std::nullopt;
    octets.resize(taille);
    return octets;
}

inline std::string versBase64Url(const std::string& octets) {
    std::string texte(
        sodium_base64_ENCODED_LEN(octets.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(texte.data(), texte.size(),
                      reinterpret_cast<const unsigned char*>(octets.data()), octets.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    texte.resize(std::char_traits<char>::length(texte.c_str()));
    return texte;
}

// The doctor's fingerprint that a registered PC carries: the first 32 hexadecimal digits of
// the SHA-256 of name, given name and council number joined by "|".
inline std::string empreinteMedecin(const std::string& nom, const std::string& prenom,
                                    const std::string& numero) {
    return sha256Hex(nom + "|" + prenom + "|" + numero).substr(0, 32);
}

// "2026-01-31T10:00:00Z" of seconds since the epoch.
inline std::string isoUtc(std::int64_t secondes) {
    const std::time_t t = static_cast<std::time_t>(secondes);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char texte[32];
    std::strftime(texte, sizeof texte, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return texte;
}

// Seconds since the epoch of "2026-01-31T10:00:00Z", or of the start of "2026-01-31" (UTC).
inline std::optional<std::int64_t> lireIsoUtc(const std::string& texte) {
    std::tm tm{};
    char reste = 0;
    int lus = 0;
    if (texte.size() == 10)
        lus = std::sscanf(texte.c_str(), "%4d-%2d-%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                          &reste);
    else if (texte.size() == 20 && texte.back() == 'Z')
        lus = std::sscanf(texte.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &tm.tm_year, &tm.tm_mon,
                          &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &reste);
    if ((texte.size() == 10 && lus != 3) || (texte.size() == 20 && lus != 6) ||
        (texte.size() != 10 && texte.size() != 20))
        return std::nullopt;
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&tm));
}

// The public verification address of a prescription is this followed by its code.
inline constexpr const char* adresseVerification = "https://www.sorvane.example/o/";

} // namespace ord_locales
