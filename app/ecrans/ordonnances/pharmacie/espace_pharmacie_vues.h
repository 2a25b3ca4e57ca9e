#pragma once

#include "donnees/ordonnances/pharmacie_compte.h"
#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>

class QVBoxLayout;
class S;

// The sign-in and account views of the pharmacy's space.
namespace espace_pharmacie {

// The pharmacy's sign-in form (see ord_espace::VueConnexionCommune); its forgotten-password
// request names the pharmacy's role.
class VueConnexion final : public ord_espace::VueConnexionCommune {
    Q_OBJECT
public:
    explicit VueConnexion(QWidget* parent = nullptr);

protected:
    QCoro::Task<void> seConnecter(QString email, QString motDePasse) override;
    QWidget* pageInscription() const override;
};

// Where the pharmacy's account stands: verified, refused, suspended, or being verified.
class CarteStatut final : public QWidget {
    Q_OBJECT
public:
    CarteStatut(const ComptePharmacie& compte, QWidget* parent = nullptr);
};

// What the pharmacy's space shows while a pharmacy is signed in: the status card, the
// dispensing rows (verified account), the steps (account under review), the account rows,
// and the deletion. It follows the account it is given (the page gives it every
// republication); a language change builds it again. Its actions talk to the service
// themselves and show their outcome in the message bar.
class VueCompte final : public ord_espace::ListeCompte {
    Q_OBJECT
public:
    explicit VueCompte(QWidget* parent = nullptr);

    void definirCompte(std::shared_ptr<const ComptePharmacie> compte);
    const std::shared_ptr<const ComptePharmacie>& compte() const { return _compte; }

    // The actions, public for tests.
    QCoro::Task<void> _changerMdp();
    QCoro::Task<void> _renvoyerEmail();
    QCoro::Task<void> _supprimerCompte();
    void _ouvrir(QWidget* page);

protected:
    bool aUnCompte() const override { return _compte != nullptr; }
    void remplir(QVBoxLayout* colonne, QWidget* contenu) override;

private:
    QWidget* carteDelivrer(const S& s, const ComptePharmacie& compte);
    QWidget* carteCompte(const S& s, const ComptePharmacie& compte);

    std::shared_ptr<const ComptePharmacie> _compte;
};

} // namespace espace_pharmacie
