#pragma once

#include "ecrans/ordonnances/commun/inscription_commun.h"

// The doctor's registration form: identity, place of practice and account, then
// OrdApi::inscription, which opens the doctor's session; the form then closes.
class InscriptionMedecinPage final : public FormulaireInscription {
    Q_OBJECT
public:
    explicit InscriptionMedecinPage(QWidget* parent = nullptr);

protected:
    Json _requete() const override;
    QCoro::Task<void> _inscrire(Json requete) override;
};
