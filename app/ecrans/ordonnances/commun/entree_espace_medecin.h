#pragma once

#include <QWidget>

class QPushButton;

// The drawers' rows to the prescription service: "Espace médecin" while the doctor's space
// is offered, "Espace pharmacie" while the pharmacy's space is offered, and "Vérifier une
// ordonnance" whenever either is; nothing at all when neither is. Follows the two
// visibility flags of OrdReglages at any time. A tap closes the drawer, then opens the
// row's page on the navigator the drawer stood on.
//
// With ciblesVisite, the block of the two space rows is the tour target "inscription" and
// the verification row the target "verifier".
class EntreeEspaceMedecin final : public QWidget {
    Q_OBJECT
public:
    explicit EntreeEspaceMedecin(bool ciblesVisite, QWidget* parent = nullptr);

private:
    void actualiser();
    void ouvrirEspaceMedecin();
    void ouvrirEspacePharmacie();
    void ouvrirVerification();

    QWidget* _espaces;
    QPushButton* _medecin;
    QPushButton* _pharmacie;
    QPushButton* _verifier;
};
