#pragma once

#include "noyau/base_donnees.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;

// Every local database is keyed with one key that belongs to this PC and this user. The
// key lives in the secure store; a database that the key cannot read, or that is damaged,
// is set aside and made again.
namespace base_chiffree {

// Secure-store entry that holds the key.
inline constexpr char16_t entreeCle[] = u"com.brenlot.cleBasesLocales";

using EtapeCreation = std::function<void(socle::BaseDonnees&, int version)>;
using EtapeMiseANiveau = std::function<void(socle::BaseDonnees&, int ancienne, int nouvelle)>;

// Loads the key from the secure store, or makes and stores a new one when the entry is
// absent or not 64 lower-case hexadecimal digits. Failures of the secure store go on.
QCoro::Task<void> activerChiffrementBases();

// What becomes of a file that the key reads but that is damaged further in.
enum class SiEndommagee {
    // The service can give its data again: the file is made again empty, and its owner
    // fills it again as after a first install.
    recreer,
    // Only this PC holds its data: every row that can still be read is carried into the
    // new file, and the file's name joins basesReprises().
    reprendreLesLignes,
};

// Opens a database file with the key statement first, checks every page of a file that
// is not new (PRAGMA quick_check), then creates or upgrades it through its user version.
//
// A file the key cannot read (SQLITE_NOTADB), and a file damaged further in
// (SQLITE_CORRUPT, or a failed check), is renamed to "<file>.illisible-<UTC time>", with
// its journal and WAL files beside the copy under the copy's name (socle::mettreDeCote),
// and the file is opened once more, empty. (SQLite usually has played a hot journal or a
// WAL back into the file by then, which needs no key: the copy holds the last committed
// state.) For a damaged file, `siEndommagee` says what follows. Any other failure goes on
// unchanged, with the file left as it was. Fails when no key is known yet: no database is
// ever created without a key.
QCoro::Task<std::shared_ptr<socle::BaseDonnees>>
ouvrirBase(QString chemin, EtapeCreation creation, int version, EtapeMiseANiveau onUpgrade = {},
           SiEndommagee siEndommagee = SiEndommagee::recreer);

// The stores (file names, in the order it happened) whose damaged file was set aside
// during this run and whose readable rows were carried into a new file, until the user has
// been told (oublierBasesReprises). Used on the UI thread.
const Observable<QStringList>& basesReprises();
void oublierBasesReprises();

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
