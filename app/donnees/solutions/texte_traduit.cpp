/*
 * Reads a text given as one string or as an object of languages into an ordered list of pairs,
 * then finds a language in it with fallbacks.
 */
#include "donnees/solutions/texte_traduit.h"

namespace solutions {

TexteTraduit TexteTraduit::fromJson(const nlohmann::ordered_json& valeur) {
    TexteTraduit texte;
    if (valeur.is_string()) {
        texte._textes.append(
            {QStringLiteral("fr"), QString::fromStdString(valeur.get_ref<const std::string&>())});
    } else if (valeur.is_object()) {
        for (const auto& [cle, element] : valeur.items()) {
            if (element.is_string())
                texte._textes.append(
                    {QString::fromStdString(cle),
                     QString::fromStdString(element.get_ref<const std::string&>())});
        }
    }
    return texte;
}

QString TexteTraduit::pour(const QString& langue) const {
    const QString* francais = nullptr;
    for (const auto& [code, texte] : _textes) {
        // An empty translation counts as missing: with "en" empty and "fr" holding "Santé", asking
        // for "en" gives "Santé".
        if (code == langue && !texte.isEmpty())
            return texte;
        // Only remembered: the requested language may still come later in the list.
        if (code == u"fr" && francais == nullptr)
            francais = &texte;
    }
    if (francais != nullptr)
        return *francais;
    return _textes.isEmpty() ? QString() : _textes.first().second;
}

} // namespace solutions
