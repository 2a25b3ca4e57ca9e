#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The link launchers behind the contact tiles of the details pages, and the reading of a
// contact text into its entries.
//
// Every link goes through the checks of lanceur_url: a web address opens only as http or
// https (one written without a scheme gets "https://"), a mail or a call only with an
// address or a number; anything else is not handed to the launcher. The launchers never
// throw: a refused link or a launcher error reaches only the log, and the page shows
// nothing.
namespace functions_helper {

// The country calling code put in front of the numbers of the data.
QString indicatifPays();

// The subject of every mail the details and information pages open: "Sorvane App.".
QString sujetMail();

// The entries of a contact text: split at every ",", white space removed at the start of
// each part (white space at its end stays), then every space character (U+0020) removed.
// Every part gives an entry, in order, even one that has become empty.
QStringList entreesContact(const QString& texte);

// A number of the data as it is shown and called: the country calling code in front,
// unless the number already carries a country code (it starts with "+" or "00"), so that
// "+237" is never put in front twice.
QString numeroAppel(const QString& numero);

// Opens a web address of the data. This build has no in-app web view: the launcher opens
// it in the system browser. Asks the launcher first whether it can open it; when it cannot
// (or the address is not a web address), logs "Could not launch " followed by the address.
QCoro::Task<void> launchOneURLIntern(QString adresse);

// Opens a web address of the data in the system browser, without asking the launcher
// first. Logs "Could not launch " followed by the address when it is not a web address or
// the launcher does not open it.
QCoro::Task<void> launchOneURLExtern(QString adresse);

// Opens a new mail to the address with the subject sujetMail(), address and subject
// percent-encoded.
QCoro::Task<void> writeOneEmail(QString adresse);
// The same with the subject sujet, none when it is empty.
QCoro::Task<void> ecrireMail(QString adresse, QString sujet);

// Asks the system to call the number: "tel:" directly followed by it, white space removed.
QCoro::Task<void> launchOneCall(QString numero);

} // namespace functions_helper
