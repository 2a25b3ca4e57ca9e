#pragma once

#include <QStringList>
#include <QUrl>

// Addresses of the maker's web services and the module's fixed lists.
//
// Every service address hangs under one base, "https://<host>/apps/sorvane/API/", the host
// being the build setting SORVANE_HOTE_SERVICE.
//
// For local runs and tests, the environment variable SORVANE_SERVICE_LOCAL (for example
// "http://127.0.0.1:8123") replaces scheme, host and port of that base. It is accepted only
// when it is an http or https address of a loopback host (127.0.0.0/8, ::1 or "localhost")
// with nothing else in it (no user, path, query or fragment), so that no token can be sent
// to another host through it; any other value is ignored with a warning and the build's
// host is used.
//
// The variable is read once, on the first use of an address. The addresses are parsed once
// and the references stay valid for the life of the process.
namespace constantes {

// "https://<host>/apps/sorvane/API/" (or the loopback stand-in's origin + the same path).
const QUrl& urlBaseAPI();

const QUrl& urlAllVersionsAPI();
const QUrl& urlMedBaseAPI();
const QUrl& urlMedNoticesAPI();
const QUrl& urlPharmaciesDataAPI();
const QUrl& urlPharmaciesVersionAPI();
const QUrl& urlGardesDataAPI();
const QUrl& urlInfrastructuresAPI();
const QUrl& urlSolutionsAPI();
// A folder: the prescription service's paths are resolved against it.
const QUrl& urlOrdonnancesAPI();

// Reads SORVANE_SERVICE_LOCAL again and rebuilds every address in place. For tests, which
// change the variable between cases; call it only while no other thread reads an address.
void recharger();

// The maker's contact mailbox and web site.
extern const QString adresseContact;
extern const QUrl siteWeb;

// The chat service's host for click-to-chat links, and the web host of the app store.
extern const QString hoteDiscussion;
extern const QString hoteMagasinApplications;

// The ten regions, in this order.
extern const QStringList listeDesRegion;

} // namespace constantes
