#pragma once

#include "donnees/medicaments/medicament.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QWidget>

class Badge;
class QToolButton;

// The add-to-prescription button of the medicine details, given the future of the full
// record. It shows only while a signed-in doctor may issue prescriptions (else it takes no
// room), carries the number of lines of the draft as a badge, appends the medicine to the
// draft and offers to open the editor.
class BoutonAjouterAOrdonnance final : public QWidget {
    Q_OBJECT
public:
    explicit BoutonAjouterAOrdonnance(QFuture<Medicament> medicament, QWidget* parent = nullptr);

    // Whether the signed-in doctor may issue prescriptions.
    static bool medecinPeutEmettre();

    const QFuture<Medicament>& medicament() const { return _medicament; }
    QToolButton* bouton() const { return _bouton; }
    Badge* badge() const { return _badge; }

    // The press: appends the medicine and shows the count of lines with "Ouvrir".
    QCoro::Task<void> _ajouter();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser();
    void retranslate();

    QFuture<Medicament> _medicament;
    QToolButton* _bouton;
    Badge* _badge;
};
