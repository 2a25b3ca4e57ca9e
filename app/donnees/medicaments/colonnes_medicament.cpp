/*
 * Turns one JSON object into a table row. A single pass files a pointer to each recognised value
 * under its column index. The flag readers and the text conversion then work from those pointers,
 * without searching the object again.
 */
#include "donnees/medicaments/colonnes_medicament.h"

#include "donnees/commun/texte_json.h"

namespace colonnes_medicament {

std::size_t indexCle(std::string_view cle) {
    for (std::size_t i = 0; i < nombre; ++i) {
        if (colonnes[i].cleDocument == cle)
            return i;
    }
    static constexpr std::string_view prixIndicatif = "PrixIndicatif";
    // An unknown key gives 21, one past the last slot, so the bounds test in valeursDocument drops
    // it.
    return cle == prixIndicatif ? indexPrixIndicatif : indexPrixIndicatif + 1;
}

void valeursDocument(const nlohmann::ordered_json& objet, ValeursDocument& valeurs) {
    // The array is reused: without this, a missing key would keep the previous object's pointer.
    valeurs.fill(nullptr);
    if (!objet.is_object())
        return;
    for (const auto& [cle, valeur] : objet.get_ref<const nlohmann::ordered_json::object_t&>()) {
        if (const std::size_t index = indexCle(cle); index < valeurs.size())
            valeurs[index] = &valeur;
    }
}

bool fabricantDifferent(const ValeursDocument& valeurs) {
    const auto* valeur = valeurs[indexFabricantDifferent];
    return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

bool prixIndicatif(const ValeursDocument& valeurs) {
    const auto* valeur = valeurs[indexPrixIndicatif];
    return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

void ligneDocument(const nlohmann::ordered_json& objet, ValeursDocument& valeurs,
                   std::array<std::string, nombre>& tampons, LigneDocument& ligne) {
    valeursDocument(objet, valeurs);
    for (std::size_t i = 0; i < nombre; ++i) {
        ligne.textes[i] = i == indexFabricantDifferent ? std::string_view("")
                                                       : texte_json::utf8(valeurs[i], tampons[i]);
    }
    ligne.fabricantDifferent = fabricantDifferent(valeurs);
    // Comes after the loop, to replace whatever PrixSource text it stored.
    if (prixIndicatif(valeurs))
        ligne.textes[indexPrixSource] = prixSourceIndicatif;
}

} // namespace colonnes_medicament
