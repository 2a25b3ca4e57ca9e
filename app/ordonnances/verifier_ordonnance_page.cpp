/*
 * Supplies three titles, in French, English and German, to the placeholder base, which shows one
 * of them.
 */
#include "ordonnances/verifier_ordonnance_page.h"

VerifierOrdonnancePage::VerifierOrdonnancePage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Vérifier une ordonnance"),
                     QStringLiteral("Verify a prescription"), QStringLiteral("Rezept prüfen"),
                     parent) {
    setObjectName(QStringLiteral("VerifierOrdonnancePage"));
}
