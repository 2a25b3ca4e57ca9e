/*
 * Turns the service's JSON into immutable doctor accounts and their documents, using the shared
 * lecture_ord readers. Absent fields mostly get a neutral value such as 0, an empty text or false,
 * while a mistyped number, in a nested document too, fails the whole account.
 */
#include "donnees/ordonnances/medecin.h"

#include "donnees/medicaments/statut_amm.h"
#include "donnees/ordonnances/lecture_ord.h"

using namespace lecture_ord;

OrdDocument OrdDocument::fromJson(const Json& objet) {
    exigerObjet(objet, "documents");
    std::optional<QDateTime> creeLe;
    if (const std::optional<QString> texteDate = texteOuRien(objet, "cree_le")) {
        // The zone is added because a time without one would be read as local: "2024-05-01
        // 10:30:00" becomes "2024-05-01T10:30:00Z".
        QString iso = *texteDate + u'Z';
        if (const qsizetype espace = iso.indexOf(u' '); espace >= 0)
            iso[espace] = u'T';
        creeLe = statut_amm::dateDe(iso);
    }
    return OrdDocument(entier64(objet, "id", 0), texte(objet, "type"), std::move(creeLe));
}

Medecin Medecin::fromJson(const Json& objet) {
    exigerObjet(objet, "medecin");
    const Json* structure = objetOuRien(objet, "structure");
    // The linked institution's fields stay empty when "structure" is not an object. The paper
    // format is "A4" only on an exact match; any other text, or none, gives "A5".
    return Medecin({
        .id = entier64(objet, "id", 0),
        .email = texte(objet, "email"),
        .emailVerifie = booleen(objet, "email_verifie"),
        .nom = texte(objet, "nom"),
        .prenom = texte(objet, "prenom"),
        .specialite = texte(objet, "specialite"),
        .numeroOrdre = texte(objet, "numero_ordre"),
        .telephone = texte(objet, "telephone"),
        .pays = texte(objet, "pays"),
        .ville = texte(objet, "ville"),
        .adresse = texte(objet, "adresse"),
        .structureNom = texte(objet, "structure_nom"),
        .structureLieeNom =
            structure != nullptr ? texteOuRien(*structure, "nom") : std::optional<QString>(),
        .structureLieeLogo = structure != nullptr && booleen(*structure, "a_logo"),
        .statut = texte(objet, "statut"),
        .motifStatut = texte(objet, "motif_statut"),
        .formatPapier =
            texte(objet, "format_papier") == u"A4" ? QStringLiteral("A4") : QStringLiteral("A5"),
        .aSignature = booleen(objet, "a_signature"),
        .aCachet = booleen(objet, "a_cachet"),
        .aLogo = booleen(objet, "a_logo"),
        .documents = liste<OrdDocument>(objet, "documents", &OrdDocument::fromJson),
        .identiteModifiable = booleen(objet, "identite_modifiable"),
        .peutEmettre = booleen(objet, "peut_emettre"),
    });
}

// The qualification is needed: inside the class, the bare name finds this member and hides the
// two-argument function.
QString Medecin::nomComplet() const {
    return lecture_ord::nomComplet(_c.nom, _c.prenom);
}
