#pragma once

#include <QCoro/QCoroTask>

// What the rest of the module may rely on once start-up has prepared it.
namespace plateforme {

// This is the desktop build: no phone-only path exists.
inline constexpr bool estTelephone = false;
inline constexpr bool estOrdinateur = !estTelephone;

// Loads SQLite and proves it usable, starts the database worker, makes the database key
// known and sets the databases folder ("databases" under the application-support folder).
// A failure of any step goes on to the caller.
QCoro::Task<void> preparerPlateforme();

} // namespace plateforme
