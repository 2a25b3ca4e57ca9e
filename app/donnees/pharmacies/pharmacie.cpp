/*
 * Converts a pharmacy between the downloaded JSON object with capitalised keys, the record in
 * memory and the database row with lower-case column names. Reading the document accepts absent
 * values as empty texts, while reading a row insists on each of the six texts.
 */
#include "donnees/pharmacies/pharmacie.h"

#include "donnees/lieux/champ_texte.h"

#include <QHashFunctions>

namespace {

nlohmann::ordered_json enJson(const QString& texte) {
    return texte.toStdString();
}

} // namespace

Pharmacie::Pharmacie(Champs champs) : _c(std::move(champs)) {}

Pharmacie Pharmacie::fromJson(const nlohmann::ordered_json& objet) {
    using champ_texte::texteOuVide;
    champ_texte::exigerObjet(objet, "une pharmacie");
    return Pharmacie({
        .nom = texteOuVide(objet, "Nom"),
        .region = texteOuVide(objet, "Region"),
        .ville = texteOuVide(objet, "Ville"),
        .emplacement = texteOuVide(objet, "Emplacement"),
        .contact = texteOuVide(objet, "Contact"),
        .coordonnees = texteOuVide(objet, "Coordonnees"),
    });
}

Pharmacie Pharmacie::fromDbRow(const nlohmann::ordered_json& ligne) {
    using champ_texte::texteExige;
    return Pharmacie({
        .nom = texteExige(ligne, "nom"),
        .region = texteExige(ligne, "region"),
        .ville = texteExige(ligne, "ville"),
        .emplacement = texteExige(ligne, "emplacement"),
        .contact = texteExige(ligne, "contact"),
        .coordonnees = texteExige(ligne, "coordonnees"),
    });
}

// These keys have to match both the table's column names and those fromDbRow() reads; renaming one
// here alone breaks the round trip.
nlohmann::ordered_json Pharmacie::toMap() const {
    nlohmann::ordered_json ligne = nlohmann::ordered_json::object();
    ligne["nom"] = enJson(_c.nom);
    ligne["region"] = enJson(_c.region);
    ligne["ville"] = enJson(_c.ville);
    ligne["emplacement"] = enJson(_c.emplacement);
    ligne["contact"] = enJson(_c.contact);
    ligne["coordonnees"] = enJson(_c.coordonnees);
    return ligne;
}

// Uses the same three fields as operator==, so equal records hash alike. Exclusive-or ignores
// order: swapping region and town gives the same hash, and operator== then tells the two records
// apart.
size_t qHash(const Pharmacie& pharmacie, size_t graine) noexcept {
    return qHash(pharmacie.nom(), graine) ^ qHash(pharmacie.region(), graine) ^
           qHash(pharmacie.ville(), graine);
}
