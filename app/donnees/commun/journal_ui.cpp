/*
 * Holds the one definition of lcUi, which the header only declares.
 */
#include "donnees/commun/journal_ui.h"

Q_LOGGING_CATEGORY(lcUi, "sorvane.ui")
