#pragma once

// Keyed databases for the catalogue's tests: a key in an in-memory secure store, and a new
// databases folder for each test function, with the cached connections closed in between.

#include "attendre.h"
#include "base_chiffree.h"
#include "faux_stockage_securise.h"
#include "medicaments/favoris/favoris_db_helper.h"
#include "medicaments/medicaments_db_helper.h"
#include "medicaments/notices_db_helper.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <memory>

class BasesDeTest final {
public:
    BasesDeTest() { attendre(base_chiffree::activerChiffrementBases()); }

    // A new empty databases folder; every helper will open its file again.
    void nouveauDossier() {
        fermer();
        _numero += 1;
        const QString chemin = _racine.filePath(QString::number(_numero));
        QDir().mkpath(chemin);
        base_chiffree::definirDossierBases(chemin);
    }

    void fermer() {
        attendre(MedicamentsDBHelper::instance().fermer());
        attendre(NoticesDBHelper::instance().fermer());
        attendre(FavorisDBHelper::instance().fermer());
    }

    // Counts the connections opened from now on (every opening of a file).
    std::shared_ptr<std::atomic_int> compterOuvertures() {
        auto compte = std::make_shared<std::atomic_int>(0);
        base_chiffree::definirObservateurConnexion([compte](sqlite3*) { compte->fetch_add(1); });
        return compte;
    }
    void arreterDeCompter() { base_chiffree::definirObservateurConnexion({}); }

private:
    FauxStockageSecurise _stockage;
    QTemporaryDir _racine;
    int _numero = 0;
};
