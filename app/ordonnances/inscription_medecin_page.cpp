/*
 * Gives the provisional page its title in French, English and German, and an object name to find
 * it by.
 */
#include "ordonnances/inscription_medecin_page.h"

InscriptionMedecinPage::InscriptionMedecinPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Inscription médecin"), QStringLiteral("Doctor registration"),
                     QStringLiteral("Registrierung Arzt"), parent) {
    setObjectName(QStringLiteral("InscriptionMedecinPage"));
}
