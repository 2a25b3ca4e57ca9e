#pragma once

#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include <QCoro/QCoroTask>
#include <QScrollArea>
#include <QWidget>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;

// The sign-in and error views of the doctor's space.
namespace espace_medecin {

// The doctor's sign-in form (see ord_espace::VueConnexionCommune).
class VueConnexion final : public ord_espace::VueConnexionCommune {
    Q_OBJECT
public:
    explicit VueConnexion(QWidget* parent = nullptr);

protected:
    QCoro::Task<void> seConnecter(QString email, QString motDePasse) override;
    QWidget* pageInscription() const override;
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
