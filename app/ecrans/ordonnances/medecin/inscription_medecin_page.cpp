/*
 * Describes the doctor's registration form to the shared base and turns its answers into a
 * request. The constructor adds the fields section by section, each under a key, and _requete()
 * reads them back by those keys. The same keys are the names in the JSON object, so a field, its
 * lookup and the request have to be renamed together. _inscrire() then sends the finished object.
 */
#include "ecrans/ordonnances/medecin/inscription_medecin_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/service/ord_api.h"

#include <QVBoxLayout>

InscriptionMedecinPage::InscriptionMedecinPage(QWidget* parent)
    : FormulaireInscription(FormulaireInscription::texte(u"Créer un compte médecin",
                                                         u"Create a doctor account",
                                                         u"Arztkonto erstellen"),
                            parent) {
    setObjectName(QStringLiteral("InscriptionMedecinPage"));

    QVBoxLayout* identite = _section(texte(u"Identité", u"Identity", u"Identität"));
    identite->addWidget(_champ(QStringLiteral("nom"), texte(u"Nom", u"Last name", u"Nachname"),
                               {.obligatoire = true}));
    identite->addWidget(
        _champ(QStringLiteral("prenom"), texte(u"Prénom(s)", u"First name(s)", u"Vorname(n)")));
    identite->addWidget(
        _champ(QStringLiteral("specialite"), texte(u"Spécialité", u"Specialty", u"Fachrichtung")));
    // The example is a number such as 6554/2013; regleNumeroOrdre() receives the message for a
    // value that breaks its rule. Only this field and "nom" are marked as required in this
    // constructor.
    identite->addWidget(_champ(
        QStringLiteral("numero_ordre"),
        texte(u"N° d'inscription à l'Ordre", u"Medical council number",
              u"Nummer bei der Ärztekammer"),
        {.aide = texte(u"Exemple\u00a0: 6554/2013", u"Example: 6554/2013", u"Beispiel: 6554/2013"),
         .autre = regleNumeroOrdre(texte(u"Numéro d'Ordre non valable.",
                                         u"Invalid medical council number.",
                                         u"Ungültige Kammernummer.")),
         .clavier = Clavier::texte,
         .obligatoire = true}));

    QVBoxLayout* lieu = _section(texte(u"Lieu d'exercice", u"Place of practice", u"Praxis"));
    lieu->addWidget(_champ(QStringLiteral("structure_nom"),
                           texte(u"Cabinet, clinique ou hôpital", u"Practice, clinic or hospital",
                                 u"Praxis, Klinik oder Krankenhaus")));
    _champsLieu(lieu);

    _sectionCompte();
    _boutonPrincipal(texte(u"Créer un compte", u"Create an account", u"Konto erstellen"));
    // Comes last, once the sections, fields and button exist.
    retranslate();
}

FormulaireInscription::Json InscriptionMedecinPage::_requete() const {
    Json requete = Json::object();
    // One key serves both as the field's name and as the JSON name. toStdString() gives UTF-8,
    // which JSON text requires, so accents are kept.
    auto ajouter = [&](const char* cle) {
        requete[cle] = _texte(QString::fromLatin1(cle)).toStdString();
    };
    for (const char* cle : {"nom", "prenom", "specialite", "numero_ordre", "structure_nom"})
        ajouter(cle);
    requete["pays"] = codePays().toStdString();
    // The constructor makes no field for these keys itself; the shared parts of the form have to
    // provide them.
    for (const char* cle : {"ville", "adresse", "telephone", "email"})
        ajouter(cle);
    requete["mot_de_passe"] = _motDePasse().toStdString();
    requete["accepte_conditions"] = true;
    return requete;
}

// The request is moved on, and a failure passes through to whoever awaits the task.
QCoro::Task<void> InscriptionMedecinPage::_inscrire(Json requete) {
    (void)co_await OrdApi::inscription(std::move(requete));
}
