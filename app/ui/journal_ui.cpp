/*
 * Defines lcUi, a Qt logging category filtered under the name sorvane.ui.
 */
#include "ui/journal_ui.h"

Q_LOGGING_CATEGORY(lcUi, "sorvane.ui")
