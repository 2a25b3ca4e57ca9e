#pragma once

#include "faux_stockage_securise.h"
#include "service_local.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <memory>
#include <optional>

// What a test program of the module stands on, nothing of the user's read or written:
// - the standard paths in test mode (from the program's start), under a home folder of the
//   fixture's own;
// - an in-memory secure store, which holds the database key once activerCle() has run;
// - a case folder holding the databases and the preference file, new at each
//   reinitialiser();
// - the stand-in service once demarrerService() has run; until then the module's service
//   addresses point at a loopback port where nothing listens, never at the build's host.
// One per test program, built before the first test function.
// How long a test waits for a store or a download to settle: the first keyed database of a
// run derives its key, which takes seconds under the sanitizers on a busy machine. A wait
// ends as soon as its condition holds, so a long bound costs nothing when all is well.
inline constexpr int attenteStockage = 30000;

class BancEssai final {
public:
    BancEssai();
    ~BancEssai();
    BancEssai(const BancEssai&) = delete;
    BancEssai& operator=(const BancEssai&) = delete;

    // Loads the database key from the in-memory store, or makes one there.
    void activerCle();

    // Starts the stand-in service on a folder of the fixture's own, holding a copy of the
    // files of `documents` (none when empty), and points the module at it.
    void demarrerService(const QString& documents = {});

    // Before a test function: every database closed, a new empty case folder as databases
    // folder and preference file, the real clock; when the service runs, its documents back
    // to the copy of `documents`, every answer normal and the counters at 0.
    void reinitialiser();

    // A new run of the application over the same files: the cached connections go, the
    // next use opens the files again.
    static void fermerBases();

    // What the application's teardown does to the HTTP client: its network manager, a child
    // of the application object, goes, and with it every reply in flight.
    static void fermerCommeLApplication();

    // Serves `contenu` as the document `nom`.
    void servir(const QString& nom, const QByteArray& contenu);
    // Serves the file `nom` of `documents` again.
    void servirOriginal(const QString& nom);

    // Counts the connections opened from now on (every opening of a file).
    std::shared_ptr<std::atomic_int> compterOuvertures();
    void arreterDeCompter();

    // The case folder: the databases, "preferences.json" and whatever a test puts there.
    QDir dossier() const;
    QString cheminPreferences() const;
    // The home folder the standard paths hang under.
    QString dossierPersonnel() const;

    FauxStockageSecurise& stockage() { return _stockage; }
    ServiceLocal& service() { return _service; }

    // An http address on 127.0.0.1 where nothing listens: a port the system just gave and
    // took back.
    static QUrl adresseSansService();

private:
    void nouveauDossier();
    void restaurerDocuments();
    QString dossierDocuments() const;

    QTemporaryDir _racine;
    std::optional<QByteArray> _ancienPersonnel;
    FauxStockageSecurise _stockage;
    ServiceLocal _service;
    std::unique_ptr<QTemporaryDir> _dossier;
    QString _documents;
};
