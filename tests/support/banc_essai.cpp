#include "banc_essai.h"

#include "attendre.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/constantes.h"
#include "donnees/medicaments/favoris/favoris_db_helper.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/medicaments/notices_db_helper.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"
#include "noyau/travailleur_base.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Before main: no standard path is read outside the test locations, not even while the
// application object is built.
void activerModeTest() {
    QStandardPaths::setTestModeEnabled(true);
}
Q_CONSTRUCTOR_FUNCTION(activerModeTest)

void pointerLeModuleSur(const QUrl& origine) {
    qputenv("SORVANE_SERVICE_LOCAL", origine.toString().toUtf8());
    constantes::recharger();
}

} // namespace

BancEssai::BancEssai() {
    // Fatal rather than QVERIFY, which would merely return and leave a half-built fixture.
    if (!_racine.isValid())
        qFatal("BancEssai: no temporary folder: %s", qPrintable(_racine.errorString()));
    // In test mode the standard paths hang under the home folder ("~/.qttest/share/...").
    _ancienPersonnel =
        qEnvironmentVariableIsSet("HOME") ? std::optional(qgetenv("HOME")) : std::nullopt;
    QDir().mkpath(dossierPersonnel());
    qputenv("HOME", QFile::encodeName(dossierPersonnel()));
    QDir().mkpath(dossierDocuments());

    pointerLeModuleSur(adresseSansService());
    nouveauDossier();
}

// The members go afterwards in reverse order: the case folder first, then the service and the
// secure store, and last the root that contains the folders.
BancEssai::~BancEssai() {
    // No value means HOME was unset, which is not the same as set but empty.
    if (_ancienPersonnel)
        qputenv("HOME", *_ancienPersonnel);
    else
        qunsetenv("HOME");
}

void BancEssai::activerCle() {
    attendre(base_chiffree::activerChiffrementBases());
}

void BancEssai::demarrerService(const QString& documents) {
    _documents = documents;
    restaurerDocuments();
    // When the start fails, QVERIFY2 returns here and the module keeps its previous address.
    QVERIFY2(_service.demarrer(dossierDocuments()), qPrintable(_service.erreur()));
    pointerLeModuleSur(_service.base());
}

void BancEssai::reinitialiser() {
    // Closing comes first, as nouveauDossier() deletes the folder the open databases live in.
    fermerBases();
    nouveauDossier();
    socle::Horloge::reinitialiser();
    if (_service.estDemarre()) {
        restaurerDocuments();
        QVERIFY(_service.reinitialiser(true));
    }
}

void BancEssai::fermerCommeLApplication() {
    auto* gestionnaire = QCoreApplication::instance()->findChild<QNetworkAccessManager*>(
        QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(gestionnaire != nullptr);
    delete gestionnaire;
}

void BancEssai::fermerBases() {
    // Each close is awaited in turn; the last line calls the worker's own attendre(), not the task
    // helper of the same name.
    attendre(MedicamentsDBHelper::instance().fermer());
    attendre(NoticesDBHelper::instance().fermer());
    attendre(FavorisDBHelper::instance().fermer());
    attendre(PharmaDBHelper::instance().fermer());
    attendre(PharmaGardesDBHelper::instance().fermer());
    attendre(OrdLocales::fermer());
    socle::TravailleurBase::instance().attendre();
}

void BancEssai::servir(const QString& nom, const QByteArray& contenu) {
    QFile fichier(QDir(dossierDocuments()).filePath(nom));
    // Opening truncates, so 3 bytes over a 10-byte file leave 3; the comparison below catches a
    // short write.
    QVERIFY2(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(nom));
    QCOMPARE(fichier.write(contenu), contenu.size());
}

void BancEssai::servirOriginal(const QString& nom) {
    QFile original(QDir(_documents).filePath(nom));
    // QDir takes an empty path for the current directory, so _documents is checked before the file
    // is opened.
    QVERIFY2(!_documents.isEmpty() && original.open(QIODevice::ReadOnly), qPrintable(nom));
    servir(nom, original.readAll());
}

std::shared_ptr<std::atomic_int> BancEssai::compterOuvertures() {
    auto compte = std::make_shared<std::atomic_int>(0);
    // The observer holds its own share of the counter, so a connection opened after the test
    // dropped its pointer still counts into live memory.
    base_chiffree::definirObservateurConnexion([compte](sqlite3*) { compte->fetch_add(1); });
    return compte;
}

void BancEssai::arreterDeCompter() {
    base_chiffree::definirObservateurConnexion({});
}

QDir BancEssai::dossier() const {
    return QDir(_dossier->path());
}

QString BancEssai::cheminPreferences() const {
    return _dossier->filePath(Preferences::nomFichier);
}

QString BancEssai::dossierPersonnel() const {
    return _racine.filePath(u"personnel"_s);
}

QUrl BancEssai::adresseSansService() {
    QTcpServer serveur;
    if (!serveur.listen(QHostAddress::LocalHost, 0))
        qFatal("BancEssai: no free loopback port: %s", qPrintable(serveur.errorString()));
    QUrl adresse;
    adresse.setScheme(u"http"_s);
    adresse.setHost(u"127.0.0.1"_s);
    // Read before close(), since serverPort() is 0 once the server stops listening.
    adresse.setPort(serveur.serverPort());
    serveur.close();
    return adresse;
}

// The databases and the preferences of the previous case go with their folder
// (reinitialiser() has closed the connections).
void BancEssai::nouveauDossier() {
    // The new folder is created before the assignment deletes the old one, so the two paths
    // differ; the calls below then move the databases and the preferences over to it.
    _dossier = std::make_unique<QTemporaryDir>(_racine.filePath(u"cas-XXXXXX"_s));
    if (!_dossier->isValid())
        qFatal("BancEssai: no case folder: %s", qPrintable(_dossier->errorString()));
    base_chiffree::definirDossierBases(_dossier->path());
    Preferences::instance().ouvrir(cheminPreferences());
}

void BancEssai::restaurerDocuments() {
    QDir servis(dossierDocuments());
    // Hidden files are listed too, or a dot file served by one case would last into the next.
    for (const QString& nom : servis.entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(servis.remove(nom), qPrintable(nom));
    if (_documents.isEmpty())
        return;
    const QDir source(_documents);
    // A missing folder would list as empty, so its absence is checked here instead of passing for
    // a folder without documents.
    QVERIFY2(source.exists(), qPrintable(_documents));
    for (const QString& nom : source.entryList(QDir::Files))
        servirOriginal(nom);
}

QString BancEssai::dossierDocuments() const {
    return _racine.filePath(u"documents"_s);
}
