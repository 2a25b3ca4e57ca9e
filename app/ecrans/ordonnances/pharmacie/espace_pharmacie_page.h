#pragma once

#include "donnees/ordonnances/pharmacie_compte.h"
#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class OrdTitreSection;

namespace espace_pharmacie {
class VueCompte;
class VueConnexion;
} // namespace espace_pharmacie

// The pharmacy's space: sign-in while no token is held, the account of the signed-in
// pharmacy (with pull-to-refresh and F5), or the error of the last refresh while no
// account is known. It follows the pharmacy's session at any time. Also the first page of
// the wide shell's pharmacy section, where it has no back button.
//
// On opening it reads the stored token, then refreshes the account when a token is held.
class EspacePharmaciePage final : public ord_espace::PageEspace {
    Q_OBJECT
public:
    explicit EspacePharmaciePage(QWidget* parent = nullptr);

    espace_pharmacie::VueConnexion* vueConnexion() const { return _connexion; }
    espace_pharmacie::VueCompte* vueCompte() const { return _compte; }

    // The account again from the service. A failure stays for the error view until a
    // refresh succeeds; it shows only while no account is known.
    QCoro::Task<void> _actualiser();

protected:
    bool aUnJeton() const override;
    bool aUnCompte() const override;
    void montrerCompte() override;

private:
    QCoro::Task<void> _demarrer();

    espace_pharmacie::VueConnexion* _connexion;
    espace_pharmacie::VueCompte* _compte;
};

// Pushes the pharmacy's space on the navigator nearest to contexte, without waiting for
// it.
void ouvrirEspacePharmacie(QWidget* contexte);

// The signed-in pharmacy's name, council number, pharmacist in charge and place. Sends only
// the fields that changed, trimmed; closes after a save, or at once when nothing changed.
// Once the service locks the identity (after the verification), name and council number
// are read-only and never sent.
class ProfilPharmaciePage final : public ord_espace::PageProfil {
    Q_OBJECT
public:
    explicit ProfilPharmaciePage(QWidget* parent = nullptr);

    // The six keys of the profile, in the form's order.
    static const std::vector<QString>& cles();

protected:
    QCoro::Task<void> envoyer(OrdApi::Json changes) override;
    void retranslate() override;

private:
    ChampFormulaire* ajouter(const QString& cle, Texte libelle, Clavier clavier, bool obligatoire,
                             bool verrouille = false);
    static QString valeur(const ComptePharmacie& compte, const QString& cle);

    ComptePharmacie _initial;
    OrdTitreSection* _officine;
    OrdTitreSection* _lieu;
};
