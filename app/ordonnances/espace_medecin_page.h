#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <exception>

class BarreTitre;
class QStackedWidget;
class TirerPourActualiser;

namespace espace_medecin {
class VueCompte;
class VueConnexion;
class VueErreur;
} // namespace espace_medecin

// The doctor's space: sign-in while no token is held, the account of the signed-in doctor
// (with pull-to-refresh and F5), or the error of the first refresh while no doctor is
// known. It follows the session's doctor at any time. Also the first page of the wide
// shell's doctor section, where it has no back button.
//
// On opening it reads the stored token and draft, then refreshes the profile when a token
// is held. Every refresh made with a token ends by starting the offline upload.
class EspaceMedecinPage final : public QWidget {
    Q_OBJECT
public:
    explicit EspaceMedecinPage(QWidget* parent = nullptr);

    // Once the stored token and the stored draft have been read.
    bool charge() const { return _charge; }
    // The view showing now.
    QWidget* vueCourante() const;
    espace_medecin::VueConnexion* vueConnexion() const { return _connexion; }
    espace_medecin::VueErreur* vueErreur() const { return _erreurVue; }
    espace_medecin::VueCompte* vueCompte() const { return _compte; }
    TirerPourActualiser* tirer() const { return _tirer; }

    // The profile again from the service; without network and without a doctor shown, the
    // cached profile of the token held. A failure stays for the error view.
    QCoro::Task<void> _actualiser();

Q_SIGNALS:
    // After each refresh, once the upload has been started.
    void actualise();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    QCoro::Task<void> _demarrer();
    void afficherVue();
    void actualiserRetour();

    bool _charge = false;
    std::exception_ptr _erreurActualisation;
    BarreTitre* _barre;
    QStackedWidget* _pile;
    QWidget* _attente;
    espace_medecin::VueConnexion* _connexion;
    espace_medecin::VueErreur* _erreurVue;
    espace_medecin::VueCompte* _compte;
    TirerPourActualiser* _tirer;
};

// Pushes the doctor's space on the navigator nearest to contexte, without waiting for it.
void ouvrirEspaceMedecin(QWidget* contexte);
