/*
 * Logs a caught error as one warning line, choosing what to print by the type of the exception.
 */
#include "donnees/ordonnances/journal_ordonnances.h"

#include "noyau/client_canal.h"

#include <QString>
#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcOrdonnances, "sorvane.ordonnances")

namespace journal_ordonnances {

// The pointer must hold an exception, since rethrowing a null one is undefined. The JSON handler
// stands before the std::exception one, its base class, which would otherwise print the full text.
void journaliserEchec(const char* quoi, std::exception_ptr erreur) {
    const QString tache = QString::fromUtf8(quoi);
    try {
        std::rethrow_exception(erreur);
    } catch (const socle::ErreurCanal& e) {
        qCWarning(lcOrdonnances).noquote() << tache << ": échec :" << e.code();
    } catch (const nlohmann::json::exception& e) {
        // Its text may quote the document read: only its number is written.
        qCWarning(lcOrdonnances).noquote() << tache << ": échec : JSON illisible (" << e.id << ")";
    } catch (const std::exception& e) {
        qCWarning(lcOrdonnances).noquote() << tache << ": échec :" << QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcOrdonnances).noquote() << tache << ": échec (erreur inconnue)";
    }
}

} // namespace journal_ordonnances
