/*
 * Defines the logging category under which the module's messages can be filtered.
 */
#include "journal.h"

Q_LOGGING_CATEGORY(lcModule, "sorvane.module")
