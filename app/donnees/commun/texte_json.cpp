#include "donnees/commun/texte_json.h"

#include <charconv>
#include <cmath>

namespace texte_json {

std::string_view utf8(const nlohmann::ordered_json* valeur, std::string& tampon) {
    using T = nlohmann::ordered_json::value_t;
    // Never a null pointer, even when empty: SQLite would bind a null pointer as NULL.
    static constexpr std::string_view vide("");
    if (valeur == nullptr)
        return vide;
    switch (valeur->type()) {
    case T::null:
    case T::discarded:
        return vide;
    case T::string:
        return valeur->get_ref<const std::string&>();
    case T::boolean:
        return valeur->get<bool>() ? std::string_view("true") : std::string_view("false");
    case T::number_integer:
    case T::number_unsigned: {
        char chiffres[24];
        const auto fin =
            valeur->type() == T::number_integer
                ? std::to_chars(chiffres, chiffres + sizeof chiffres, valeur->get<std::int64_t>())
                : std::to_chars(chiffres, chiffres + sizeof chiffres, valeur->get<std::uint64_t>());
        tampon.assign(chiffres, fin.ptr);
        return tampon;
    }
    case T::number_float:
        // A number beyond a double's range is decoded as an infinity, which JSON cannot
        // write (nlohmann would write null).
        if (std::isinf(valeur->get<double>()))
            return valeur->get<double>() > 0 ? std::string_view("Infinity")
                                             : std::string_view("-Infinity");
        [[fallthrough]];
    case T::object:
    case T::array:
    case T::binary:
        // nlohmann writes the shortest text that reads back as the same double, with ".0"
        // added to a whole value.
        tampon.clear();
        tampon = valeur->dump();
        return tampon;
    }
    return vide;
}

QString texte(const nlohmann::ordered_json* valeur) {
    if (valeur == nullptr)
        return {};
    std::string tampon;
    const std::string_view vue = utf8(valeur, tampon);
    return QString::fromUtf8(vue.data(), static_cast<qsizetype>(vue.size()));
}

const nlohmann::ordered_json* membre(const nlohmann::ordered_json& objet, std::string_view cle) {
    if (!objet.is_object())
        return nullptr;
    const auto& contenu = objet.get_ref<const nlohmann::ordered_json::object_t&>();
    for (const auto& [nom, valeur] : contenu) {
        if (nom == cle)
            return &valeur;
    }
    return nullptr;
}

} // namespace texte_json
