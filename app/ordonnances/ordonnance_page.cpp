/*
 * Gives `PageProvisoire` its title in French, English and German, and sets the object name.
 */
#include "ordonnances/ordonnance_page.h"

OrdonnancePage::OrdonnancePage(QString, std::optional<Ordonnance>, bool, QWidget* parent)
    : PageProvisoire(QStringLiteral("Ordonnance"), QStringLiteral("Prescription"),
                     QStringLiteral("Rezept"), parent) {
    setObjectName(QStringLiteral("OrdonnancePage"));
}
