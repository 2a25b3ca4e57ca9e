/*
 * Builds the pharmacy registration page as a provisional one, with a title in three languages and
 * its own object name.
 */
#include "ordonnances/inscription_pharmacie_page.h"

InscriptionPharmaciePage::InscriptionPharmaciePage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Inscription pharmacie"),
                     QStringLiteral("Pharmacy registration"),
                     QStringLiteral("Registrierung Apotheke"), parent) {
    setObjectName(QStringLiteral("InscriptionPharmaciePage"));
}
