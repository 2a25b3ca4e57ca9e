/*
 * Rethrows a captured exception to learn its type, then writes one warning: the caller's phrase
 * and the error's text, or a fixed text for an exception of another kind.
 */
#include "donnees/solutions/journal_solutions.h"

#include <stdexcept>

Q_LOGGING_CATEGORY(lcSolutions, "sorvane.solutions")

namespace journal_solutions {

void journaliserErreur(const char* quoi, const std::exception_ptr& erreur) {
    try {
        // erreur must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcSolutions).noquote() << quoi << e.what();
    } catch (...) {
        qCWarning(lcSolutions) << quoi << "erreur inconnue";
    }
}

} // namespace journal_solutions
