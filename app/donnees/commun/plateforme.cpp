#include "donnees/commun/plateforme.h"

#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/journal.h"
#include "noyau/base_donnees.h"
#include "noyau/travailleur_base.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <sqlcipher/sqlite3.h>

namespace plateforme {

QCoro::Task<void> preparerPlateforme() {
    // a. SQLite answers: an in-memory database opens and closes.
    co_await socle::TravailleurBase::instance().executer([] {
        auto memoire = socle::BaseDonnees::ouvrir(QStringLiteral(":memory:"));
        qCInfo(lcModule) << "SQLite" << sqlite3_libversion();
    });
    // b. Every later database call runs on that worker (see socle::TravailleurBase).
    // c. The key is known before any database opens.
    co_await base_chiffree::activerChiffrementBases();
    // d. The databases folder.
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (support.isEmpty())
        throw std::runtime_error("dossier de support de l'application introuvable");
    const QString dossier = QDir(support).filePath(QStringLiteral("databases"));
    if (!QDir().mkpath(dossier))
        throw std::runtime_error("impossible de créer le dossier des bases : " +
                                 dossier.toStdString());
    base_chiffree::definirDossierBases(dossier);
}

} // namespace plateforme
