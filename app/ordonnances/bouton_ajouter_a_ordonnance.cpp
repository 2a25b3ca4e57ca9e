/*
 * Stores the record's future without waiting for it and sets up an empty, fixed-size widget,
 * hidden as long as medecinPeutEmettre() returns false.
 */
#include "ordonnances/bouton_ajouter_a_ordonnance.h"

BoutonAjouterAOrdonnance::BoutonAjouterAOrdonnance(QFuture<Medicament> medicament, QWidget* parent)
    : QWidget(parent), _medicament(std::move(medicament)) {
    setObjectName(QStringLiteral("BoutonAjouterAOrdonnance"));
    QSizePolicy politique(QSizePolicy::Fixed, QSizePolicy::Fixed);
    politique.setRetainSizeWhenHidden(false);
    setSizePolicy(politique);
    setVisible(medecinPeutEmettre());
}

bool BoutonAjouterAOrdonnance::medecinPeutEmettre() {
    return false;
}
