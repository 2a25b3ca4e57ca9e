#pragma once

#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"
#include "donnees/ordonnances/ordonnance.h"

#include <QWidget>
#include <exception>
#include <functional>

class QVBoxLayout;

// The result cards of the verification page.
namespace verifier_ordonnance {

// The code of an OrdErreur, empty for any other failure and for none.
QString codeErreurOrd(const std::exception_ptr& erreur);

// What the service says of a prescription: authentic, its status and doctor, its dates,
// and with the patient (after the PIN) every line with what was already dispensed in the
// current round. Object names: "enTete", "motif", "suspendu", "medecin", "qualites",
// "structure", "dates", "nomPatient", "lignePatient", "ligne" (each line's block),
// "dejaDelivree", "nonSubstituable", "renouvellements", "note".
class Resultat final : public QWidget {
    Q_OBJECT
public:
    explicit Resultat(Ordonnance ordonnance, QWidget* parent = nullptr);

private:
    Ordonnance _ordonnance;
};

// No prescription behind the code, or the failure of the verification. Object name of the
// text: "texte".
class CarteIntrouvable final : public QWidget {
    Q_OBJECT
public:
    explicit CarteIntrouvable(std::exception_ptr erreur, QWidget* parent = nullptr);

private:
    std::exception_ptr _erreur;
};

// The signature of a QR text checked on this computer. A valid one shows what the signed
// summary says and why the prescription cannot be dispensed yet; it never offers
// dispensing. Object names: "enTete", "avis", "medecin", "numeroOrdre", "dates",
// "nombreLignes", "note".
class CarteHorsLigne final : public QWidget {
    Q_OBJECT
public:
    CarteHorsLigne(VerificationHorsLigne resultat, std::exception_ptr erreur,
                   QWidget* parent = nullptr);

private:
    VerificationHorsLigne _resultat;
    std::exception_ptr _erreur;
};

// What the signed-in pharmacy may do with the prescription, following the pharmacy's
// account as it changes: nothing without a pharmacy or when the prescription cannot be
// dispensed, the main button "Délivrer" (object name "delivrer") running action when the
// account may dispense, else the card "nonVerifiee".
class ActionPharmacie final : public QWidget {
    Q_OBJECT
public:
    ActionPharmacie(Ordonnance ordonnance, std::function<void()> action, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser();

    Ordonnance _ordonnance;
    std::function<void()> _action;
    QVBoxLayout* _disposition;
};

} // namespace verifier_ordonnance
