#pragma once

#include <QLoggingCategory>
#include <exception>

// The prescription folder's log category ("sorvane.ordonnances").
Q_DECLARE_LOGGING_CATEGORY(lcOrdonnances)

namespace journal_ordonnances {

// Writes a failure that is carried on past to the log: what was being done, then the
// error's text (a channel or database error: its code and reason, never a stored value).
void journaliserEchec(const char* quoi, std::exception_ptr erreur);

} // namespace journal_ordonnances
