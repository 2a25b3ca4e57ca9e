/*
 * Takes over the unlocked record and the PIN, and gives PageProvisoire the title in French,
 * English and German.
 */
#include "ordonnances/delivrer_page.h"

DelivrerPage::DelivrerPage(Ordonnance ordonnance, QString pin, QWidget* parent)
    : PageProvisoire(QStringLiteral("Délivrance"), QStringLiteral("Dispensing"),
                     QStringLiteral("Abgabe"), parent),
      _ordonnance(std::move(ordonnance)), _pin(std::move(pin)) {
    setObjectName(QStringLiteral("DelivrerPage"));
}
