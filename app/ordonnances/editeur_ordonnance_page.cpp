/*
 * A placeholder page that hands PageProvisoire its title in French, English and German.
 */
#include "ordonnances/editeur_ordonnance_page.h"

EditeurOrdonnancePage::EditeurOrdonnancePage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Nouvelle ordonnance"), QStringLiteral("New prescription"),
                     QStringLiteral("Neues Rezept"), parent) {
    setObjectName(QStringLiteral("EditeurOrdonnancePage"));
}
