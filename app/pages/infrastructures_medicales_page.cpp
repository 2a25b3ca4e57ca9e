/*
 * Fills the placeholder base with this section's titles in French, English and German, and sets
 * the object name.
 */
#include "pages/infrastructures_medicales_page.h"

InfrastructuresMedicalesPage::InfrastructuresMedicalesPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Infrastructures Médicales"),
                     QStringLiteral("Medical facilities"),
                     QStringLiteral("Medizinische Einrichtungen"), parent) {
    setObjectName(QStringLiteral("InfrastructuresMedicalesPage"));
}
