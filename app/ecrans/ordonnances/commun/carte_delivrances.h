#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QWidget>

class QVBoxLayout;

// How far a prescription has been dispensed: nothing at all without a dispensing state;
// otherwise a card with the title, the current round (while the prescription can still be
// dispensed and has refills or a history), the date of the next possible refill, then
// "not dispensed yet" or every dispensing event, the last first: its date and pharmacy,
// its round and lines, the substitutes given.
//
// Object names: "titre", "tourCourant", "prochainRenouvellement", "pasEncoreDelivree";
// per event "evenement" holding "enTeteEvenement", "detailsEvenement" (absent when it
// says nothing) and one "substitution" per substituted line.
class CarteDelivrances final : public QWidget {
    Q_OBJECT
public:
    explicit CarteDelivrances(Ordonnance ordonnance, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    Ordonnance _ordonnance;
    QVBoxLayout* _disposition;
};
