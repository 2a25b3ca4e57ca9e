/*
 * Defines the "sorvane.socle" logging category that lcSocle refers to.
 */
#include "socle/journal.h"

Q_LOGGING_CATEGORY(lcSocle, "sorvane.socle")
