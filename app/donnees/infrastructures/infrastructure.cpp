/*
 * Builds facility records from the JSON document and hashes them. fromJson() checks the shape of
 * the object before it reads a field, and the braced list is evaluated in written order, so the
 * exception names the first bad key in that order.
 */
#include "donnees/infrastructures/infrastructure.h"

#include "donnees/lieux/champ_texte.h"

#include <QHashFunctions>

Infrastructure::Infrastructure(Champs champs) : _c(std::move(champs)) {}

Infrastructure Infrastructure::fromJson(const nlohmann::ordered_json& objet) {
    using champ_texte::texteExige;
    champ_texte::exigerObjet(objet, "un établissement");
    // Not kept, but part of the document's shape: a facility without it is malformed.
    texteExige(objet, "FichierImage");
    return Infrastructure({
        .nom = texteExige(objet, "Nom"),
        .region = texteExige(objet, "Region"),
        .ville = texteExige(objet, "Ville"),
        .type = texteExige(objet, "Type"),
        .emplacement = texteExige(objet, "Emplacement"),
        .contact = texteExige(objet, "Contact"),
        .coordonnees = texteExige(objet, "Coordonnees"),
        .services = texteExige(objet, "Services"),
        .eMail = texteExige(objet, "EMail"),
        .siteWeb = texteExige(objet, "SiteWeb"),
        .responsable = texteExige(objet, "Responsable"),
        .infoComp = texteExige(objet, "InfoComp"),
        .heures = texteExige(objet, "Heures"),
        .logo = texteExige(objet, "Logo"),
    });
}

// Reads the same four fields as operator==, so equal facilities hash equally; a field used here
// but not compared there would break lookups in hashed containers.
size_t qHash(const Infrastructure& infrastructure, size_t graine) noexcept {
    return qHash(infrastructure.nom(), graine) ^ qHash(infrastructure.region(), graine) ^
           qHash(infrastructure.ville(), graine) ^ qHash(infrastructure.coordonnees(), graine);
}
