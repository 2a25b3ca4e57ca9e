/*
 * Defines the log category and writes one warning per failed action, with the exception's message
 * when there is one.
 */
#include "ecrans/coque/commun_coque.h"

Q_LOGGING_CATEGORY(lcCoqueLarge, "sorvane.elements_bureau")

namespace coque_large {

void signalerEchec(const char* action, const std::exception* erreur) {
    if (erreur != nullptr)
        qCWarning(lcCoqueLarge) << action << "a échoué :" << erreur->what();
    else
        qCWarning(lcCoqueLarge) << action << "a échoué";
}

} // namespace coque_large
