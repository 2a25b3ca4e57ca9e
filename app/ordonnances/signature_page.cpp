/*
 * Gives the placeholder page its French, English and German titles and its object name.
 */
#include "ordonnances/signature_page.h"

SignaturePage::SignaturePage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Signature"), QStringLiteral("Signature"),
                     QStringLiteral("Unterschrift"), parent) {
    setObjectName(QStringLiteral("SignaturePage"));
}
