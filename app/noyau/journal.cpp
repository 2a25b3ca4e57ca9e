/*
 * Defines lcSocle() once; a second definition elsewhere would break linking.
 */
#include "noyau/journal.h"

Q_LOGGING_CATEGORY(lcSocle, "sorvane.socle")
