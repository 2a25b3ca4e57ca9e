#pragma once

#include <QCoro/QCoroTask>
#include <QScrollArea>
#include <QWidget>
#include <exception>
#include <functional>

class ChampFormulaire;
class OrdBoutonPrincipal;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The sign-in and error views of the doctor's space.
namespace espace_medecin {

// The sign-in form: e-mail and password, the forgotten-password link, the sign-in button,
// and below the card the button that opens registration while registration is open. A
// sign-in publishes the doctor in the session; the page follows from there.
class VueConnexion final : public QScrollArea {
    Q_OBJECT
public:
    explicit VueConnexion(QWidget* parent = nullptr);

    ChampFormulaire* email() const { return _email; }
    ChampFormulaire* motDePasse() const { return _motDePasse; }
    OrdBoutonPrincipal* bouton() const { return _bouton; }

    QCoro::Task<void> _connecter();
    QCoro::Task<void> _mdpOublie();

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void retranslate();
    void basculerMasque();

    QVBoxLayout* _colonne;
    QLabel* _presentation;
    ChampFormulaire* _email;
    QToolButton* _oeil;
    ChampFormulaire* _motDePasse;
    QPushButton* _oublie;
    OrdBoutonPrincipal* _bouton;
    QPushButton* _creer;
    bool _masque = true;
};

// What shows when the first refresh failed and no doctor is known: the message of the
// failure, "Actualiser" (the retry action) and "Se déconnecter".
class VueErreur final : public QWidget {
    Q_OBJECT
public:
    VueErreur(std::function<void()> reessayer, std::function<void()> deconnecter,
              QWidget* parent = nullptr);

    void definirErreur(std::exception_ptr erreur);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    std::exception_ptr _erreur;
    QLabel* _message;
    QPushButton* _actualiser;
    QPushButton* _deconnecter;
};

} // namespace espace_medecin
