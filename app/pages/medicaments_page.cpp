#include "pages/medicaments_page.h"

MedicamentsPage::MedicamentsPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Médicaments"), QStringLiteral("Medicines"),
                     QStringLiteral("Medikamente"), parent) {
    setObjectName(QStringLiteral("MedicamentsPage"));
}
