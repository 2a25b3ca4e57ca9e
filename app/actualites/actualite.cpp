/*
 * Turns one JSON object into an Actualite: a missing or non-numeric id rejects the whole item, a
 * missing or non-boolean important only counts as false.
 */
#include "actualites/actualite.h"

#include <cmath>

std::optional<Actualite> Actualite::fromJson(const nlohmann::ordered_json& objet) {
    if (!objet.is_object())
        return std::nullopt;
    const auto id = objet.find("id");
    if (id == objet.end() || !id->is_number())
        return std::nullopt;
    Actualite actualite;
    // Decimals are cut: 12.9 gives 12.
    actualite._id =
        id->is_number_float() ? static_cast<int>(std::trunc(id->get<double>())) : id->get<int>();
    const auto important = objet.find("important");
    actualite._important =
        important != objet.end() && important->is_boolean() && important->get<bool>();
    return actualite;
}
