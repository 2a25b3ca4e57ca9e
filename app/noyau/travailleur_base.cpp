#include "noyau/travailleur_base.h"

#include <QCoreApplication>
#include <sqlcipher/sqlite3.h>

namespace socle {

namespace {

// Sets up SQLCipher's crypto library: a keyed connection in memory, opened and closed.
// Nothing is read or written; a failure here shows again at the first real opening.
void preparerChiffrement() {
    sqlite3* base = nullptr;
    if (sqlite3_open_v2(":memory:", &base, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(base, "PRAGMA key = 'memoire'", nullptr, nullptr, nullptr);
    sqlite3_close_v2(base);
}

void arreterALaFin() {
    TravailleurBase::instance().arreter();
}

} // namespace

TravailleurArrete::TravailleurArrete()
    : std::runtime_error("base de données fermée : l'application se termine") {}

TravailleurBase& TravailleurBase::instance() {
    static TravailleurBase travailleur;
    return travailleur;
}

TravailleurBase::TravailleurBase() {
    // The crypto library registers its own teardown at exit when SQLCipher first sets it
    // up. Done here, before this object is complete, that teardown is registered before
    // this object's destructor is, and exit handlers run in reverse order: the destructor
    // stops the thread first, whatever database it may be opening then.
    preparerChiffrement();
    // One thread that never expires: connections stay with the thread that opened them.
    _fil.setMaxThreadCount(1);
    _fil.setExpiryTimeout(-1);
    _fil.setObjectName(QStringLiteral("sorvane-bases"));
}

TravailleurBase::~TravailleurBase() {
    qRemovePostRoutine(&arreterALaFin);
    QObject::disconnect(_connexionQuitter);
    arreter();
}

std::exception_ptr TravailleurBase::erreurArrete() {
    return std::make_exception_ptr(TravailleurArrete());
}

void TravailleurBase::arreter() {
    {
        const QMutexLocker verrou(&_verrou);
        _arrete.store(true);
    }
    // The functions already queued still run: nothing handed over is lost.
    _fil.waitForDone();
}

void TravailleurBase::arreterAvec(QCoreApplication& application) {
    if (_lie)
        return;
    _lie = true;
    _connexionQuitter =
        QObject::connect(&application, &QCoreApplication::aboutToQuit, [this] { arreter(); });
    // Post routines run while the application object is destroyed.
    qAddPostRoutine(&arreterALaFin);
}

} // namespace socle
