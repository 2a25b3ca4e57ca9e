#pragma once

#include "ordonnances/ordonnance.h"
#include "socle/page_provisoire.h"

// Dispensing of one prescription, opened once the PIN has unlocked the full record.
// On success the page pops itself with the updated record, as
// QVariant::fromValue(std::optional<Ordonnance>(record)); the back action pops nothing.
// Its content comes later; until then it shows its title.
class DelivrerPage final : public PageProvisoire {
    Q_OBJECT
public:
    DelivrerPage(Ordonnance ordonnance, QString pin, QWidget* parent = nullptr);

private:
    Ordonnance _ordonnance;
    QString _pin;
};
