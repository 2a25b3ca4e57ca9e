/*
 * Sets the dispensing history's title in three languages on a provisional page and names the
 * object.
 */
#include "ordonnances/mes_delivrances_page.h"

MesDelivrancesPage::MesDelivrancesPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Mes délivrances"), QStringLiteral("My dispensing history"),
                     QStringLiteral("Meine Abgaben"), parent) {
    setObjectName(QStringLiteral("MesDelivrancesPage"));
}
