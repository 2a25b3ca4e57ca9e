#pragma once

#include "medicaments/medicament.h"

#include <QFuture>
#include <QWidget>

// The add-to-prescription button of the medicine details, given the future of the full
// record. It shows only while a signed-in doctor may issue prescriptions; the doctor's
// session does not exist in this build yet, so for now it is an empty widget that stays
// hidden and takes no room. The button, its draft-line badge and the confirmation go here
// once the session and the draft exist.
class BoutonAjouterAOrdonnance final : public QWidget {
    Q_OBJECT
public:
    explicit BoutonAjouterAOrdonnance(QFuture<Medicament> medicament, QWidget* parent = nullptr);

    // Whether a signed-in doctor may add lines (never, until the session exists).
    static bool medecinPeutEmettre();

    const QFuture<Medicament>& medicament() const { return _medicament; }

private:
    QFuture<Medicament> _medicament;
};
