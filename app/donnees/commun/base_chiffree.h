#pragma once

#include "noyau/base_donnees.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

// Every local database is keyed with one key that belongs to this PC and this user. The
// key lives in the secure store; a database that the key cannot read is set aside and
// made again empty.
namespace base_chiffree {

// Secure-store entry that holds the key.
inline constexpr char16_t entreeCle[] = u"com.brenlot.cleBasesLocales";

using EtapeCreation = std::function<void(socle::BaseDonnees&, int version)>;
using EtapeMiseANiveau = std::function<void(socle::BaseDonnees&, int ancienne, int nouvelle)>;

// Loads the key from the secure store, or makes and stores a new one when the entry is
// absent or not 64 lower-case hexadecimal digits. Failures of the secure store go on.
QCoro::Task<void> activerChiffrementBases();

// Opens a database file with the key statement first, then creates or upgrades it
// through its user version. A file the key cannot read (SQLITE_NOTADB) is renamed to
// "<file>.illisible-<UTC time>", with its journal and WAL files beside the copy under the
// copy's name (socle::mettreDeCote), and the file is opened once more, empty. (SQLite
// usually has played a hot journal or a WAL back into the file by then, which needs no
// key: the copy holds the last committed state.) Any other failure goes on unchanged,
// with the file left as it was. Fails when no key is known yet: no database is ever
// created without a key.
QCoro::Task<std::shared_ptr<socle::BaseDonnees>>
ouvrirBase(QString chemin, EtapeCreation creation, int version, EtapeMiseANiveau onUpgrade = {});

// The databases folder and a file in it.
QString dossierBases();
void definirDossierBases(const QString& dossier);
QString cheminBase(const QString& nomFichier);

bool cleConnue();

// For tests: forget the key, and watch each new connection before its first statement.
void oublierCle();
void definirObservateurConnexion(std::function<void(sqlite3*)> observateur);

// Whether a text is a well-formed key.
bool cleValide(const QString& cle);

} // namespace base_chiffree
