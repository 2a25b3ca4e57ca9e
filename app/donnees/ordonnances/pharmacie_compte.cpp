/*
 * Turns the service's JSON object for a pharmacy into an account, one member per field, after
 * exigerObjet has checked the value itself.
 */
#include "donnees/ordonnances/pharmacie_compte.h"

#include "donnees/ordonnances/lecture_ord.h"

using namespace lecture_ord;

ComptePharmacie ComptePharmacie::fromJson(const Json& objet) {
    exigerObjet(objet, "pharmacie");
    // Designated initialisers must follow the order in which Champs declares its members, so a
    // reordered or inserted field has to move here too.
    return ComptePharmacie({
        .email = texte(objet, "email"),
        .emailVerifie = booleen(objet, "email_verifie"),
        .nom = texte(objet, "nom"),
        .responsable = texte(objet, "responsable"),
        .numeroOrdre = texte(objet, "numero_ordre"),
        .telephone = texte(objet, "telephone"),
        .ville = texte(objet, "ville"),
        .adresse = texte(objet, "adresse"),
        .statut = texte(objet, "statut"),
        .motifStatut = texte(objet, "motif_statut"),
        .documents = liste<OrdDocument>(objet, "documents", &OrdDocument::fromJson),
        .identiteModifiable = booleen(objet, "identite_modifiable"),
        .peutDelivrer = booleen(objet, "peut_delivrer"),
    });
}
