#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

// The official sources that the sources page and the medicine details link to, and how
// their links are opened.
namespace liens_sources {

// The authorisation directory of the national medicines register (DPML).
const QUrl& urlRepertoireAmm();
// The home page of the French public medicines database (BDPM).
const QUrl& urlBaseMedicaments();

// The register's link text: its address without the scheme and without the final page
// name ("host/path" without "index.php").
QString libelleRepertoireAmm();
// The database's link text: its host name.
QString libelleBaseMedicaments();

// Asks the system to open url, one of the addresses above, in the application for it (the
// browser) and waits for the answer, which changes nothing. Never fails: an address that
// fails the launcher's check, or a launcher error, is logged and dropped.
QCoro::Task<void> ouvrirLien(QUrl url);

} // namespace liens_sources
