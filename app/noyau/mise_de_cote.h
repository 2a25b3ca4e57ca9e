#pragma once

#include <QLatin1StringView>
#include <QString>
#include <array>
#include <span>

namespace socle {

// The files SQLite keeps beside a database "<name>": "<name>-journal", "<name>-wal",
// "<name>-shm".
inline constexpr std::array<QLatin1StringView, 3> compagnonsSqlite = {
    QLatin1StringView("-journal"), QLatin1StringView("-wal"), QLatin1StringView("-shm")};

// Keeps a file that cannot be used beside itself instead of deleting it: "<name>" becomes
// "<name>.illisible-<UTC time>" (time as yyyyMMddTHHmmssZ, from socle::Horloge), and each
// companion "<name><suffix>" that is present becomes "<copy><suffix>", for example
// "MedicamentsDB.db.illisible-20250101T120000Z-journal". The copy and its companions thus
// stand together as SQLite names them: opened with its key, the copy finds its own journal.
//
// No existing file is ever replaced: when any of these names is taken, "-2", "-3"… is added
// to the time, for the file and its companions alike.
//
// A file that cannot be renamed is copied, then removed (left in place when that fails).
// Answers the copy's path, or an empty text when the file itself could not be kept (nothing
// is moved then). A companion that could not be kept is logged and the others go on.
QString mettreDeCote(const QString& chemin, std::span<const QLatin1StringView> compagnons = {});

} // namespace socle
