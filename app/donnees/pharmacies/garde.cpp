/*
 * Turns one rota day from the document's keys into the table's, "Date" becoming "dates", with each
 * text carried over unchanged.
 */
#include "donnees/pharmacies/garde.h"

#include "donnees/lieux/champ_texte.h"

Garde::Garde(Champs champs) : _c(std::move(champs)) {}

Garde Garde::fromJson(const nlohmann::ordered_json& objet) {
    using champ_texte::texteOuVide;
    champ_texte::exigerObjet(objet, "un jour de garde");
    return Garde({
        .theDate = texteOuVide(objet, "Date"),
        .groupe = texteOuVide(objet, "Groupe"),
        .pharmacies = texteOuVide(objet, "Pharmacies"),
    });
}

nlohmann::ordered_json Garde::toMap() const {
    nlohmann::ordered_json ligne = nlohmann::ordered_json::object();
    // An empty text is stored as "", not null, so the row has all three keys.
    ligne["dates"] = _c.theDate.toStdString();
    ligne["groupes"] = _c.groupe.toStdString();
    ligne["pharmacies"] = _c.pharmacies.toStdString();
    return ligne;
}
