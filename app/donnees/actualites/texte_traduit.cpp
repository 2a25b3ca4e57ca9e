/*
 * Turns loosely typed JSON into per-language texts: depuis() stores what texteDe() makes of each
 * member, untrimmed, and pour() trims at lookup.
 */
#include "donnees/actualites/texte_traduit.h"

namespace actualites {

QString texteDe(const nlohmann::ordered_json& valeur) {
    if (valeur.is_null())
        return {};
    if (valeur.is_string())
        return QString::fromStdString(valeur.get_ref<const std::string&>());
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    return QString::fromStdString(
        valeur.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

TexteTraduit TexteTraduit::depuis(const nlohmann::ordered_json& valeur) {
    TexteTraduit texte;
    if (!valeur.is_object())
        return texte;
    for (const auto& [cle, contenu] : valeur.items())
        texte._textes.insert(QString::fromStdString(cle), texteDe(contenu));
    return texte;
}

QString TexteTraduit::pour(QStringView langue) const {
    const QString propre = _textes.value(langue.toString()).trimmed();
    // Blanks count as missing: "en" holding "  " gives way to the "fr" text.
    if (!propre.isEmpty())
        return propre;
    return _textes.value(QStringLiteral("fr")).trimmed();
}

} // namespace actualites
