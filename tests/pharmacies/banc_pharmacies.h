#pragma once

// What the pharmacy test programs share: a keyed databases folder, a preference file and
// the stand-in service on a data folder of their own, all fresh for each test function.

#include "attendre.h"
#include "base_chiffree.h"
#include "constantes.h"
#include "faux_stockage_securise.h"
#include "pharmacies/pharma_db_helper.h"
#include "pharmacies/pharma_gardes_db_helper.h"
#include "service_local.h"
#include "socle/horloge.h"
#include "socle/preferences.h"
#include "socle/travailleur_base.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class BancPharmacies final {
public:
    // Once per program: the database key and the stand-in service.
    void demarrer() {
        attendre(base_chiffree::activerChiffrementBases());
        QVERIFY(_donnees.isValid());
        QVERIFY2(_service.demarrer(_donnees.path()), qPrintable(_service.erreur()));
        qputenv("SORVANE_SERVICE_LOCAL", _service.base().toString().toUtf8());
        constantes::recharger();
    }

    // Before each test function: empty databases and preferences, every document of the
    // fixtures served normally, the counters at 0, the real clock.
    void reinitialiser() {
        fermerBases();
        _dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(_dossier->isValid());
        base_chiffree::definirDossierBases(_dossier->path());
        Preferences::instance().ouvrir(_dossier->filePath(QStringLiteral("preferences.json")));
        QVERIFY(_service.reinitialiser(true));
        for (const char* nom :
             {"pharmaPureJSON.php", "pharmaDBVersionJSON.php", "gardePureJSON.php"})
            servirFixture(QString::fromLatin1(nom));
        socle::Horloge::reinitialiser();
    }

    // A new run of the application over the same files: the cached connections go, the
    // next use opens the files again.
    static void fermerBases() {
        attendre(PharmaDBHelper::instance().fermer());
        attendre(PharmaGardesDBHelper::instance().fermer());
        socle::TravailleurBase::instance().attendre();
    }

    // Serves `contenu` as the document `nom`.
    void servir(const QString& nom, const QByteArray& contenu) {
        QFile fichier(_donnees.filePath(nom));
        QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(fichier.write(contenu), contenu.size());
    }

    void servirFixture(const QString& nom) {
        QFile source(QFINDTESTDATA(QStringLiteral("fixtures/") + nom));
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(nom));
        servir(nom, source.readAll());
    }

    ServiceLocal& service() { return _service; }

private:
    FauxStockageSecurise _stockage;
    QTemporaryDir _donnees;
    std::unique_ptr<QTemporaryDir> _dossier;
    ServiceLocal _service;
};
