/*
 * Turns the service's JSON into immutable prescription records, and writes lines and patients back
 * to JSON. Ordonnance::fromJson drives the readers of the doctor, patient, lines and dispensing
 * state, and each reader first requires an object. The lecture_ord helpers convert the single
 * fields, while this code chooses the fallbacks: the current time for a missing date, one of two
 * fixed words for units and paper formats, -1 for a line without a number. List rows and templates
 * are read the same way but stand apart from the full record.
 */
#include "donnees/ordonnances/ordonnance.h"

#include "donnees/medicaments/medicament.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "noyau/horloge.h"

using namespace lecture_ord;

namespace {

// Closes a text to two values by an exact match: for "format_papier", "A4" stays "A4", while "a4",
// "Letter" or an empty text becomes "A5".
QString unParmi(const Json& objet, const char* cle, const char* attendu, const char* sinon) {
    return texte(objet, cle) == QLatin1String(attendu) ? QString::fromLatin1(attendu)
                                                       : QString::fromLatin1(sinon);
}

} // namespace

// ---- MedecinOrdonnance ----

MedecinOrdonnance MedecinOrdonnance::fromJson(const Json& objet) {
    exigerObjet(objet, "medecin");
    // Designated initialisers must follow the declaration order of Champs, here and in the other
    // records. A field left out compiles and silently takes its default, so a new field has to be
    // added here too.
    return MedecinOrdonnance({
        .nom = texte(objet, "nom"),
        .prenom = texte(objet, "prenom"),
        .specialite = texte(objet, "specialite"),
        .numeroOrdre = texte(objet, "numero_ordre"),
        .structure = texte(objet, "structure"),
        .compteActif = booleen(objet, "compte_actif"),
        .telephone = texte(objet, "telephone"),
        .ville = texte(objet, "ville"),
        .adresse = texte(objet, "adresse"),
    });
}

QString MedecinOrdonnance::nomComplet() const {
    // The qualification is required: inside the class the plain name finds this member, which
    // takes no arguments and hides the namespace function.
    return lecture_ord::nomComplet(_c.nom, _c.prenom);
}

// ---- LigneOrdonnance ----

LigneOrdonnance LigneOrdonnance::fromJson(const Json& objet) {
    exigerObjet(objet, "lignes");
    return LigneOrdonnance({
        .libelle = texte(objet, "libelle"),
        .dci = texte(objet, "dci"),
        .forme = texte(objet, "forme"),
        .conditionnement = texte(objet, "conditionnement"),
        .amm = texte(objet, "amm"),
        .codeAtc = texte(objet, "code_atc"),
        .posologie = texte(objet, "posologie"),
        .duree = texte(objet, "duree"),
        .quantite = texte(objet, "quantite"),
        .nonSubstituable = booleen(objet, "non_substituable"),
        .texteLibre = booleen(objet, "texte_libre"),
        .finAmm = texte(objet, "fin_amm"),
        .correspondanceDpml = texte(objet, "correspondance_dpml"),
        .ordre = entier(objet, "ordre", -1),
    });
}

// The prefix is compared in lower case, so any capitalisation of it empties the text. "#" counts
// only when it stands alone: "#12" is kept.
QString LigneOrdonnance::nettoyer(const QString& texte) {
    const QString propre = texte.trimmed();
    if (propre.isEmpty() || propre == u"#" ||
        propre.toLower().startsWith(QStringLiteral("pas d'information")))
        return {};
    return propre;
}

// finAmm and correspondanceDpml are copied along so that statutAmm can later judge the line
// without the catalogue entry. The order stays -1 because the line has no number on the service
// yet.
LigneOrdonnance LigneOrdonnance::depuisMedicament(const Medicament& m) {
    return LigneOrdonnance({
        .libelle = m.nom(),
        .dci = nettoyer(m.dci()),
        .forme = nettoyer(m.forme()),
        .conditionnement = nettoyer(m.conditionnement()),
        .amm = m.amm(),
        .codeAtc = m.codeAtc(),
        .posologie = {},
        .duree = {},
        .quantite = QStringLiteral("1"),
        .nonSubstituable = false,
        .texteLibre = false,
        .finAmm = m.finAmm(),
        .correspondanceDpml = m.correspondanceDpml(),
        .ordre = -1,
    });
}

// Leaves out finAmm, correspondanceDpml and ordre, so this JSON does not restore a full line: read
// back through fromJson, it loses its number and the texts statutAmm relies on. The ordered JSON
// type keeps the keys in insertion order, so moving an assignment changes the output.
Json LigneOrdonnance::versServeur() const {
    Json objet = Json::object();
    objet["libelle"] = json(_c.libelle);
    objet["dci"] = json(_c.dci);
    objet["forme"] = json(_c.forme);
    objet["conditionnement"] = json(_c.conditionnement);
    objet["amm"] = json(_c.amm);
    objet["code_atc"] = json(_c.codeAtc);
    objet["posologie"] = json(_c.posologie);
    objet["duree"] = json(_c.duree);
    objet["quantite"] = json(_c.quantite);
    objet["non_substituable"] = _c.nonSubstituable;
    objet["texte_libre"] = _c.texteLibre;
    return objet;
}

StatutAmm LigneOrdonnance::statutAmm() const {
    if (_c.texteLibre)
        return StatutAmm::inconnue;
    // A throwaway medicine lets the line go through the catalogue's own rule instead of a second
    // copy of it. A line does not store fabricantDifferent or horsListe, so both are passed as
    // false.
    const Medicament temporaire({
        .nom = _c.libelle,
        .dci = _c.dci,
        .forme = _c.forme,
        .conditionnement = _c.conditionnement,
        .amm = _c.amm,
        .finAmm = _c.finAmm,
        .fabricantDifferent = false,
        .correspondanceDpml = _c.correspondanceDpml,
        .horsListe = false,
    });
    return statut_amm::infoAmm(temporaire).statut();
}

// ---- PatientOrdonnance ----

PatientOrdonnance PatientOrdonnance::fromJson(const Json& objet) {
    exigerObjet(objet, "patient");
    // An unexpected value such as "f" or "X" is dropped rather than refused, so callers can rely
    // on "F", "M" or none.
    std::optional<QString> sexe = texteOuRien(objet, "sexe");
    if (sexe && *sexe != u"F" && *sexe != u"M")
        sexe.reset();
    return PatientOrdonnance({
        .nom = texte(objet, "nom"),
        .age = entierOuRien(objet, "age"),
        .ageUnite = unParmi(objet, "age_unite", "mois", "ans"),
        .poidsKg = reelOuRien(objet, "poids_kg"),
        .sexe = std::move(sexe),
    });
}

Json PatientOrdonnance::toJson() const {
    Json objet = Json::object();
    objet["nom"] = json(_c.nom);
    // Wrapping both branches in Json gives the conditional a single type and keeps the key present
    // when there is no value.
    objet["age"] = _c.age ? Json(*_c.age) : Json(nullptr);
    objet["age_unite"] = json(_c.ageUnite);
    objet["poids_kg"] = _c.poidsKg ? Json(*_c.poidsKg) : Json(nullptr);
    objet["sexe"] = _c.sexe ? json(*_c.sexe) : Json(nullptr);
    return objet;
}

// ---- Dispensing ----

LigneDelivree LigneDelivree::fromJson(const Json& objet) {
    exigerObjet(objet, "lignes");
    // -1 means an unknown number here as it does in LigneOrdonnance, so two values of -1 do not
    // show that they concern the same line.
    return LigneDelivree(entier(objet, "ordre", -1), texte(objet, "substitue_par"));
}

Delivrance Delivrance::fromJson(const Json& objet) {
    exigerObjet(objet, "historique");
    const Json* pharmacie = objetOuRien(objet, "pharmacie");
    // Stands in for a missing pharmacy, so both names are read as if their keys were absent. It
    // must be a named local because p may refer to it until the record is built.
    const Json vide = Json::object();
    const Json& p = pharmacie != nullptr ? *pharmacie : vide;
    // A missing date becomes the moment of reading, so reading the same JSON twice can give
    // different values.
    return Delivrance({
        .quand = dateHeureOuRien(objet, "quand").value_or(maintenantUtc()),
        .tour = entier(objet, "tour", 0),
        .pharmacieNom = texte(p, "nom"),
        .pharmacieVille = texte(p, "ville"),
        .lignes = liste<LigneDelivree>(objet, "lignes", &LigneDelivree::fromJson),
    });
}

EtatDelivrance EtatDelivrance::fromJson(const Json& objet) {
    exigerObjet(objet, "delivrance");
    // The set removes repeats and sorts: [3, 1, 3] becomes {1, 3}. Entries for which entierDe
    // returns nothing are skipped.
    std::set<int> delivrees;
    if (const Json* valeurs = listeOuRien(objet, "lignes_delivrees")) {
        for (const Json& valeur : *valeurs) {
            if (const std::optional<int> ordre = entierDe(valeur, "lignes_delivrees"))
                delivrees.insert(*ordre);
        }
    }
    return EtatDelivrance({
        .tourCourant = entier(objet, "tour_courant", 0),
        .renouvellements = entier(objet, "renouvellements", 0),
        .prochainePossible = dateHeureOuRien(objet, "prochaine_possible"),
        .lignesDelivrees = std::move(delivrees),
        .historique = liste<Delivrance>(objet, "historique", &Delivrance::fromJson),
    });
}

// ---- Ordonnance ----

Ordonnance Ordonnance::fromJson(const Json& objet) {
    exigerObjet(objet, "ordonnance");
    MedecinOrdonnance medecin;
    // A prescription always has a doctor record, unlike the optional patient and dispensing state.
    // Passing an empty object through fromJson gives an absent or null doctor the same fallbacks
    // as one whose keys are all missing.
    if (const Json* valeur = membre(objet, "medecin"); valeur == nullptr || valeur->is_null())
        medecin = MedecinOrdonnance::fromJson(Json::object());
    else
        medecin = MedecinOrdonnance::fromJson(*valeur); // anything but an object fails
    // Stays empty when there is no patient object, which keeps "not disclosed" distinct from a
    // patient whose fields are blank.
    std::optional<PatientOrdonnance> patient;
    if (const Json* valeur = objetOuRien(objet, "patient"))
        patient = PatientOrdonnance::fromJson(*valeur);
    std::optional<EtatDelivrance> delivrance;
    if (const Json* valeur = objetOuRien(objet, "delivrance"))
        delivrance = EtatDelivrance::fromJson(*valeur);
    // A missing expiry becomes the current time, so the prescription reads as ending now rather
    // than as having no end. The moved locals must not be used after this point.
    return Ordonnance({
        .id = texte(objet, "id"),
        .url = texte(objet, "url"),
        .dateEmission = dateHeureOuRien(objet, "date_emission").value_or(maintenantUtc()),
        .expireLe = dateHeureOuRien(objet, "expire_le").value_or(socle::Horloge::maintenant()),
        .statut = texte(objet, "statut"),
        .motifAnnulation = texte(objet, "motif_annulation"),
        .renouvellements = entier(objet, "renouvellements", 0),
        .formatPapier = unParmi(objet, "format_papier", "A4", "A5"),
        .medecin = std::move(medecin),
        .patient = std::move(patient),
        .lignes = liste<LigneOrdonnance>(objet, "lignes", &LigneOrdonnance::fromJson),
        .pin = texteOuRien(objet, "pin"),
        .delivrance = std::move(delivrance),
        .qr = texteOuRien(objet, "qr"),
        .enAttente = booleen(objet, "en_attente"),
        .erreurEnvoi = texte(objet, "erreur_envoi"),
    });
}

// Looks at the status text alone, not at expireLe, so a caller that cares about the date must
// compare it itself. A status unknown to this code gives false.
bool Ordonnance::delivrable() const {
    return _c.statut == u"valide" || _c.statut == u"partielle";
}

// An offline issue still waiting to be sent is excluded, since the service has not accepted it:
// with "valide" it is delivrable but not annulable.
bool Ordonnance::annulable() const {
    return !_c.enAttente && delivrable();
}

// ---- History rows ----

OrdonnanceResume OrdonnanceResume::fromJson(const Json& objet) {
    exigerObjet(objet, "ordonnances");
    // The row is flat: the patient's name and age are keys of the row itself, not of a nested
    // object. A missing last dispensing stays empty, whereas a missing issue date becomes the
    // current time.
    return OrdonnanceResume({
        .id = texte(objet, "id"),
        .dateEmission = dateHeureOuRien(objet, "date_emission").value_or(maintenantUtc()),
        .statut = texte(objet, "statut"),
        .patientNom = texte(objet, "patient_nom"),
        .patientAge = entierOuRien(objet, "patient_age"),
        .patientAgeUnite = unParmi(objet, "patient_age_unite", "mois", "ans"),
        .nbLignes = entier(objet, "nb_lignes", 0),
        .premiereLigne = texte(objet, "premiere_ligne"),
        .renouvellements = entier(objet, "renouvellements", 0),
        .tourCourant = entier(objet, "tour_courant", 0),
        .derniereDelivrance = dateHeureOuRien(objet, "derniere_delivrance"),
    });
}

// Here "ordonnance" and "medecin" are plain texts, whereas Ordonnance::fromJson expects "medecin"
// to be an object; the two JSON shapes are not interchangeable.
DelivranceResume DelivranceResume::fromJson(const Json& objet) {
    exigerObjet(objet, "delivrances");
    return DelivranceResume({
        .quand = dateHeureOuRien(objet, "quand").value_or(maintenantUtc()),
        .tour = entier(objet, "tour", 0),
        .renouvellements = entier(objet, "renouvellements", 0),
        .ordonnance = texte(objet, "ordonnance"),
        .statut = texte(objet, "statut"),
        .medecin = texte(objet, "medecin"),
        .nbLignes = entier(objet, "nb_lignes", 0),
    });
}

// The lines use the same reader as those of a prescription, so a change to
// LigneOrdonnance::fromJson affects templates too. The identifier is read on 64 bits, with 0 as
// the fallback.
ModeleOrdonnance ModeleOrdonnance::fromJson(const Json& objet) {
    exigerObjet(objet, "modeles");
    return ModeleOrdonnance(entier64(objet, "id", 0), texte(objet, "nom"),
                            liste<LigneOrdonnance>(objet, "lignes", &LigneOrdonnance::fromJson));
}
