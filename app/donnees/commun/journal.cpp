/*
 * Holds the one definition of lcModule, which the header only declares.
 */
#include "donnees/commun/journal.h"

Q_LOGGING_CATEGORY(lcModule, "sorvane.module")
