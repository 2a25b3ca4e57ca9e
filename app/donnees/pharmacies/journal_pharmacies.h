#pragma once

#include <QLoggingCategory>
#include <exception>

// The pharmacy folder's log category ("sorvane.pharmacies").
Q_DECLARE_LOGGING_CATEGORY(lcPharmacies)

namespace journal_pharmacies {

// Writes a failure to the log as "Error: " followed by the error's type and text.
void journaliserErreur(std::exception_ptr erreur);

// The same, under another feature folder's category (its lcXxx function).
using Categorie = const QLoggingCategory& (*)();
void journaliserErreur(Categorie categorie, std::exception_ptr erreur);

} // namespace journal_pharmacies
