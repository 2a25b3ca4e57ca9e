/*
 * Turns an exception that ended an unawaited task into one warning line. The pointer must not be
 * null: rethrowing it is how a std::exception, which has a text, is told from other types.
 */
#include "noyau/sans_attendre.h"

#include "noyau/journal.h"

#include <QString>
#include <stdexcept>

namespace socle::detail {

void journaliserEchec(const char* quoi, std::exception_ptr erreur) {
    const QString tache = QString::fromUtf8(quoi != nullptr ? quoi : "Tâche");
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcSocle).noquote() << tache << ": échec :" << QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcSocle).noquote() << tache << ": échec (erreur inconnue)";
    }
}

} // namespace socle::detail
