/*
 * Sorts the members of a JSON document into a table indexed by column, in one pass, so that the
 * flag readers need no key lookup. The table holds pointers into the document, which must
 * therefore outlive it unchanged.
 */
#include "medicaments/colonnes_medicament.h"

namespace colonnes_medicament {

void valeursDocument(const nlohmann::ordered_json& objet, ValeursDocument& valeurs) {
    // Columns without a member keep this null, as does the whole table when the document is not an
    // object.
    valeurs.fill(nullptr);
    if (!objet.is_object())
        return;
    static constexpr std::string_view prixIndicatif = "PrixIndicatif";
    for (const auto& [cle, valeur] : objet.get_ref<const nlohmann::ordered_json::object_t&>()) {
        if (cle == prixIndicatif) {
            valeurs[indexPrixIndicatif] = &valeur;
            continue;
        }
        for (std::size_t i = 0; i < nombre; ++i) {
            if (colonnes[i].cleDocument == cle) {
                valeurs[i] = &valeur;
                break;
            }
        }
    }
}

bool fabricantDifferent(const ValeursDocument& valeurs) {
    const auto* valeur = valeurs[indexFabricantDifferent];
    // The type test comes first because get<bool>() throws on a value that is not a boolean.
    return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

bool prixIndicatif(const ValeursDocument& valeurs) {
    const auto* valeur = valeurs[indexPrixIndicatif];
    return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

} // namespace colonnes_medicament
