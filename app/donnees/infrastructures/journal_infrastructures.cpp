/*
 * Defines the log category to which the facility download reports its errors.
 */
#include "donnees/infrastructures/journal_infrastructures.h"

Q_LOGGING_CATEGORY(lcInfrastructures, "sorvane.infrastructures")
