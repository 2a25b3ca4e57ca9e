#pragma once

#include <QLoggingCategory>
#include <exception>

// The services page's log category ("sorvane.solutions").
Q_DECLARE_LOGGING_CATEGORY(lcSolutions)

// Logs a failure that is dropped: what was being done, then the error's text (which holds
// no address query and no secret).
namespace journal_solutions {
void journaliserErreur(const char* quoi, const std::exception_ptr& erreur);
}
