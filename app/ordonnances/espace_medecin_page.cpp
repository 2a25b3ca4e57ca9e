#include "ordonnances/espace_medecin_page.h"

EspaceMedecinPage::EspaceMedecinPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Espace médecin"), QStringLiteral("Doctor area"),
                     QStringLiteral("Arztbereich"), parent) {
    setObjectName(QStringLiteral("EspaceMedecinPage"));
}
