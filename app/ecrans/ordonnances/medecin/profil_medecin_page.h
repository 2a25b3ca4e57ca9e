#pragma once

#include "donnees/ordonnances/medecin.h"
#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <vector>

class OrdTitreSection;

// The signed-in doctor's identity and place of practice. Compares every field, trimmed,
// with the doctor as the page found it, and sends only what changed; closes after a save,
// or at once when nothing changed. Once the identity is locked by the service (after the
// verification), name, first names and council number are read-only.
class ProfilMedecinPage final : public ord_espace::PageProfil {
    Q_OBJECT
public:
    explicit ProfilMedecinPage(QWidget* parent = nullptr);

    // The eight keys of the profile, in the form's order.
    static const std::vector<QString>& cles();

protected:
    QCoro::Task<void> envoyer(OrdApi::Json changes) override;
    void retranslate() override;

private:
    ChampFormulaire* ajouter(const QString& cle, Texte libelle, Clavier clavier = Clavier::texte,
                             bool obligatoire = false, bool verrouille = false);
    static QString valeur(const Medecin& medecin, const QString& cle);

    Medecin _initial;
    OrdTitreSection* _identite;
    OrdTitreSection* _lieu;
};
