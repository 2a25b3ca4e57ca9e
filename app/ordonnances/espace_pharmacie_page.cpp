#include "ordonnances/espace_pharmacie_page.h"

EspacePharmaciePage::EspacePharmaciePage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Espace pharmacie"), QStringLiteral("Pharmacy area"),
                     QStringLiteral("Bereich Apotheke"), parent) {
    setObjectName(QStringLiteral("EspacePharmaciePage"));
}
