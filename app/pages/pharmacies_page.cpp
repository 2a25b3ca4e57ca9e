/*
 * Hands the placeholder base this section's three titles, and names the object.
 */
#include "pages/pharmacies_page.h"

PharmaciesPage::PharmaciesPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Pharmacies"), QStringLiteral("Pharmacies"),
                     QStringLiteral("Apotheken"), parent) {
    setObjectName(QStringLiteral("PharmaciesPage"));
}
