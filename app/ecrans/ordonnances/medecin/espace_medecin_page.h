#pragma once

#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace espace_medecin {
class VueCompte;
class VueConnexion;
} // namespace espace_medecin

// The doctor's space: sign-in while no token is held, the account of the signed-in doctor
// (with pull-to-refresh and F5), or the error of the first refresh while no doctor is
// known. It follows the session's doctor at any time. Also the first page of the wide
// shell's doctor section, where it has no back button.
//
// On opening it reads the stored token and draft, then refreshes the profile when a token
// is held. Every refresh made with a token ends by starting the offline upload.
class EspaceMedecinPage final : public ord_espace::PageEspace {
    Q_OBJECT
public:
    explicit EspaceMedecinPage(QWidget* parent = nullptr);

    espace_medecin::VueConnexion* vueConnexion() const { return _connexion; }
    espace_medecin::VueCompte* vueCompte() const { return _compte; }

    // The profile again from the service; without network and without a doctor shown, the
    // cached profile of the token held. A failure stays for the error view. Ends by
    // starting the offline upload, then signals actualise().
    QCoro::Task<void> _actualiser();

protected:
    bool aUnJeton() const override;
    bool aUnCompte() const override;
    void montrerCompte() override;

private:
    QCoro::Task<void> _demarrer();

    espace_medecin::VueConnexion* _connexion;
    espace_medecin::VueCompte* _compte;
};

// Pushes the doctor's space on the navigator nearest to contexte, without waiting for it.
void ouvrirEspaceMedecin(QWidget* contexte);
