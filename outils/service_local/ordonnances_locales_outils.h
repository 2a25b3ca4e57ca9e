#pragma once

// Small pieces shared by the prescription service's route files.

#include <array>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>
#include <string>

namespace ord_locales {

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

// Each byte taken as a Latin-1 character and written again in UTF-8.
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

} // namespace ord_locales
