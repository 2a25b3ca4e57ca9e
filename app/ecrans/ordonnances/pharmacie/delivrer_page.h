#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <set>
#include <vector>

class BarreTitre;
class OrdBoutonPrincipal;
class QCheckBox;
class QLabel;
class QLineEdit;
class ListeDefilante;
class QVBoxLayout;

// Dispensing of one prescription, opened once the PIN has unlocked the full record.
// On success the page pops itself with the updated record, as
// QVariant::fromValue(std::optional<Ordonnance>(record)); the back action pops nothing.
//
// Every line not dispensed yet in the current round starts ticked, with the prescribed
// quantity in its "quantity dispensed" field. Lines are told apart by their position in
// the record, so lines that came without a number never share a tick; each is sent with
// its "ordre" as received. One client key is made per page and sent with every attempt
// from it, so a confirmation sent again after a failure is recorded once.
//
// Object names: "entete" (the heading card), "ligne<i>" (the card of the i-th line, with
// "coche", "quantite", "remplacement", "champQuantite", "champRemplacement",
// "nonSubstituable", "dejaDelivree" inside), "confirmer" (the main button).
class DelivrerPage final : public QWidget {
    Q_OBJECT
public:
    DelivrerPage(Ordonnance ordonnance, QString pin, QWidget* parent = nullptr);

    // The key sent as "cle_client".
    const QString& cleClient() const { return _cleClient; }
    OrdBoutonPrincipal* boutonConfirmer() const { return _confirmerBouton; }

    // 32 lower-case hexadecimal digits from the system's secure random source.
    static QString _nouvelleCle();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    // The widgets of a line that can be ticked.
    struct Ligne {
        std::size_t position = 0;
        QCheckBox* coche = nullptr;
        QLabel* quantitePrescrite = nullptr;
        QLabel* nonSubstituable = nullptr;
        QWidget* champQuantite = nullptr;
        QLineEdit* quantite = nullptr;
        QWidget* champRemplacement = nullptr;
        QLineEdit* remplacement = nullptr;
    };

    QWidget* _ligneADelivrer(std::size_t position);
    QWidget* _ligneDejaDelivree(std::size_t position);
    QCoro::Task<void> _confirmer();
    void basculer(Ligne& ligne, bool cochee);
    void retranslate();

    Ordonnance _ordonnance;
    QString _pin;
    QString _cleClient;
    // The `ordre` of the lines already dispensed in the current round.
    std::set<int> _dejaDelivrees;
    // The positions of the ticked lines in the record.
    std::set<std::size_t> _choisies;
    // The lines that can be ticked, in the record's order.
    std::vector<Ligne> _aDelivrer;
    bool _occupe = false;

    BarreTitre* _barre;
    ListeDefilante* _defilement;
    QVBoxLayout* _colonne = nullptr;
    QLabel* _tour = nullptr;
    QLabel* _consigne = nullptr;
    std::vector<QLabel*> _dejaLibelles;
    OrdBoutonPrincipal* _confirmerBouton = nullptr;
};
