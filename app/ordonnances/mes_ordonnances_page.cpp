/*
 * Sets the prescription list's three titles on a provisional page and names the object.
 */
#include "ordonnances/mes_ordonnances_page.h"

MesOrdonnancesPage::MesOrdonnancesPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Mes ordonnances"), QStringLiteral("My prescriptions"),
                     QStringLiteral("Meine Rezepte"), parent) {
    setObjectName(QStringLiteral("MesOrdonnancesPage"));
}
