/*
 * Defines the tour's log category once, for its declaration in the header.
 */
#include "ecrans/visite/journal_visite.h"

Q_LOGGING_CATEGORY(lcVisite, "sorvane.visite")
