/*
 * Supplies three translated titles to the provisional page; the boolean does not change what it
 * shows.
 */
#include "ordonnances/justificatifs_page.h"

JustificatifsPage::JustificatifsPage(bool, QWidget* parent)
    : PageProvisoire(QStringLiteral("Justificatifs"), QStringLiteral("Supporting documents"),
                     QStringLiteral("Nachweise"), parent) {
    setObjectName(QStringLiteral("JustificatifsPage"));
}
