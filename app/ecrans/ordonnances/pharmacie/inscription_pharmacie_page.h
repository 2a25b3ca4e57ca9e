#pragma once

#include "ecrans/ordonnances/commun/inscription_commun.h"

class QLabel;

// The pharmacy's registration form: the pharmacy (which may be picked from the pharmacy
// directory), its place and the account, then PharmaApi::inscription, which opens the
// pharmacy's session; the form then closes. Object names: "choisirDansListe" (the
// directory button) and "noteListe" (the line under it).
class InscriptionPharmaciePage final : public FormulaireInscription {
    Q_OBJECT
public:
    explicit InscriptionPharmaciePage(QWidget* parent = nullptr);

    // The name of the pharmacy last picked from the directory (empty before a pick).
    const QString& nomListe() const { return _nomListe; }

    // Opens the place search over the directory and copies the picked pharmacy's name,
    // town and address into the form.
    QCoro::Task<void> _choisirDansListe();

protected:
    Json _requete() const override;
    QCoro::Task<void> _inscrire(Json requete) override;
    void retranslate() override;

private:
    QString _nomListe;
    QLabel* _note;
};
