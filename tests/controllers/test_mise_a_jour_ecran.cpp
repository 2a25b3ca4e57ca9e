// The data-update overlay driven by the real controller against the stand-in service: a
// newer version on the service shows the offer, "later" hides it until the next check (a
// change of language), "update" runs the update and replaces the data; a failed update
// shows the failure until it is acknowledged.

#include "app_starter.h"
#include "attendre.h"
#include "base_chiffree.h"
#include "constantes.h"
#include "controllers/med_controller.h"
#include "faux_stockage_securise.h"
#include "helpers/update_option.h"
#include "medicaments/favoris/favoris_db_helper.h"
#include "medicaments/medicaments_db_helper.h"
#include "medicaments/notices_db_helper.h"
#include "pharmacies/pharma_db_helper.h"
#include "pharmacies/pharma_gardes_db_helper.h"
#include "service_local.h"
#include "socle/localisateur.h"
#include "socle/preferences.h"
#include "socle/travailleur_base.h"
#include "ui/preferences_affichage.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Builds a medicine base of the given version with one entry per name. ordered_json keeps
// insertion order, so the version comes before the list in the text that is served.
Json document(const std::string& version, std::initializer_list<std::string> noms) {
    Json d = Json::object();
    d["version"] = version;
    d["medicaments"] = Json::array();
    for (const std::string& nom : noms) {
        Json m = Json::object();
        m["Nom"] = nom;
        m["DCI"] = "paracetamol";
        d["medicaments"].push_back(m);
    }
    return d;
}

// The title of the dialog shown; the labels of a replaced dialog go away later, so the
// newest is the last.
QString titre(UpdateOption* couche) {
    // The title label is found by its object name, so the same search works for each dialog of the
    // overlay.
    const QList<QLabel*> labels = couche->findChildren<QLabel*>(u"titre"_s);
    return labels.isEmpty() ? QString() : labels.last()->text();
}

void cliquer(UpdateOption* couche, const QString& nom) {
    QPushButton* bouton = nullptr;
    // Retried until the button exists and is visible. The emptiness test comes first because
    // last() may not be called on an empty list. On a timeout the macro leaves the helper and no
    // click is sent.
    QTRY_VERIFY(!couche->findChildren<QPushButton*>(nom).isEmpty() &&
                (bouton = couche->findChildren<QPushButton*>(nom).last())->isVisible());
    QTest::mouseClick(bouton, Qt::LeftButton);
}

} // namespace

// The service and the folder it serves last for the whole run, while the databases and preferences
// get a new folder for each test.
class TestMiseAJourEcran final : public QObject {
    Q_OBJECT

    FauxStockageSecurise _stockage;
    QTemporaryDir _donnees;
    ServiceLocal _service;
    std::unique_ptr<QTemporaryDir> _dossier;

    void servir(const QString& nom, const QByteArray& contenu) {
        QFile fichier(_donnees.filePath(nom));
        QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(fichier.write(contenu), contenu.size());
    }

    // Puts the program back to a state with no controller and no open database. The order matters:
    // the controller's work is awaited while the controller is still registered, and the databases
    // are closed only after that.
    void fermer() {
        // Nothing is registered yet when the first init() calls this, so the controller is looked
        // up only if present.
        if (Localisateur::contient<MedController>())
            attendre(Localisateur::trouver<MedController>().attendreTravaux());
        Localisateur::reinitialiser();
        attendre(MedicamentsDBHelper::instance().fermer());
        attendre(NoticesDBHelper::instance().fermer());
        attendre(FavorisDBHelper::instance().fermer());
        attendre(PharmaDBHelper::instance().fermer());
        attendre(PharmaGardesDBHelper::instance().fermer());
        socle::TravailleurBase::instance().attendre();
    }

private Q_SLOTS:
    void initTestCase() {
        // Comes first because init() already stores a medicine base, and a database cannot be
        // opened before the key is known.
        attendre(base_chiffree::activerChiffrementBases());
        QVERIFY2(_service.demarrer(_donnees.path()), qPrintable(_service.erreur()));
        // The service's address is known only once it has started. The constants are then loaded
        // again to take it from the environment.
        qputenv("SORVANE_SERVICE_LOCAL", _service.base().toString().toUtf8());
        constantes::recharger();
        // A fixed device language makes the French titles come out the same on any machine.
        AppStarter::definirLocalesAppareil([] { return QStringList{u"fr-FR"_s}; });
    }

    // A later run: base of version 29 installed, pharmacies and rota of version 1; the
    // service has 30, 42 and 7.
    void init() {
        // Closed before the next line, where replacing the QTemporaryDir deletes the previous
        // folder with its database files.
        fermer();
        _dossier = std::make_unique<QTemporaryDir>();
        base_chiffree::definirDossierBases(_dossier->path());
        Preferences::instance().ouvrir(_dossier->filePath(u"preferences.json"_s));
        // Withdraws the choice of English that the first test makes, so the device's French
        // applies again.
        attendre(PreferencesAffichage::choisirLangue(std::nullopt));
        QVERIFY(_service.reinitialiser(true));
        // Fields are separated by #. The second is the pharmacies' version, the third the rota's
        // and the fourth the medicine base's, as the versions checked after the update show.
        servir(u"allVersionJSON.php"_s, "{\"lesVersions\":\"2#42#7#30\"}");
        // Three medicines here against one in the installed base: a row count of 3 proves that the
        // data was replaced.
        servir(u"medBaseJSON.php"_s,
               QByteArray::fromStdString(
                   document("30", {"Nouveau A", "Nouveau B", "Nouveau C"}).dump()));
        for (const QString& nom :
             {u"pharmaPureJSON.php"_s, u"pharmaDBVersionJSON.php"_s, u"gardePureJSON.php"_s}) {
            QFile source(QFINDTESTDATA(u"../pharmacies/fixtures/"_s + nom));
            QVERIFY(source.open(QIODevice::ReadOnly));
            servir(nom, source.readAll());
        }
        attendre(
            MedicamentsDBHelper::instance().enregistrerDocumentMedBase(document("29", {"Ancien"})));
        Preferences& p = Preferences::instance();
        p.ecrireEntier(MedController::cleFirstInstall, 1);
        // The recorded versions must be behind the service's for an offer to appear: 29 against
        // 30, 1 against 42 and 1 against 7.
        p.ecrireTexte(MedController::cleMedBaseVersion, u"29"_s);
        p.ecrireTexte(MedController::clePharmaDbVersion, u"1"_s);
        p.ecrireTexte(MedController::cleGardeDbVersion, u"1"_s);
    }

    // init() closes only what the test before it left open, so the last test needs this call.
    void cleanupTestCase() { fermer(); }

    void offre_reporter_puisActualiser() {
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        auto* couche = racine.findChild<UpdateOption*>();
        QVERIFY(couche != nullptr);
        // The check asks the service in the background, so the offer is awaited instead of being
        // expected at once.
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::offre);
        QVERIFY(couche->isVisible());
        QCOMPARE(titre(couche), u"Actualisation des données"_s);

        cliquer(couche, u"reporter"_s);
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun);
        QVERIFY(!couche->isVisible());

        // A change of language checks again and offers again, in the new language.
        attendre(PreferencesAffichage::choisirLangue(u"en"_s));
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::offre);
        QTRY_COMPARE(titre(couche), u"Data update"_s);

        cliquer(couche, u"actualiser"_s);
        // Compared without waiting: the click is handled before mouseClick returns, and the
        // progress dialog must already have replaced the offer.
        QCOMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::progression);
        QCOMPARE(titre(couche), u"Updating…"_s);
        // The update fetches and stores several sets of data, so it gets 20 seconds instead of the
        // 5 that QTRY_COMPARE allows.
        QTRY_COMPARE_WITH_TIMEOUT(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun, 20000);
        QCOMPARE(attendre(MedicamentsDBHelper::instance().queryRowCount()), 3);
        // Each version is recorded along with its data; the next check compares these values with
        // the service's.
        QCOMPARE(Preferences::instance().lireTexte(MedController::cleMedBaseVersion), u"30"_s);
        QCOMPARE(Preferences::instance().lireTexte(MedController::clePharmaDbVersion), u"42"_s);
        QCOMPARE(Preferences::instance().lireTexte(MedController::cleGardeDbVersion), u"7"_s);
    }

    // Only the pharmacies' answer fails. The update must still store the medicines, report the
    // failure and keep that dialog until "ok" is clicked.
    void echec_montre_jusquAAcquittement() {
        // Set before the window exists, so the error is in place when the update asks for the
        // pharmacies.
        QVERIFY(_service.simuler(u"pharmaPureJSON.php"_s, u"erreur500"_s));
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        auto* couche = racine.findChild<UpdateOption*>();
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::offre);
        cliquer(couche, u"actualiser"_s);
        QTRY_COMPARE_WITH_TIMEOUT(couche->dialogueAffiche(), UpdateOption::Dialogue::echec, 20000);
        QCOMPARE(titre(couche), u"Mise à jour impossible"_s);
        // What could be stored was stored.
        QCOMPARE(attendre(MedicamentsDBHelper::instance().queryRowCount()), 3);
        // Still 1, not 42: a version whose data did not arrive is not recorded, so the pharmacies
        // remain behind the service.
        QCOMPARE(Preferences::instance().lireTexte(MedController::clePharmaDbVersion), u"1"_s);

        cliquer(couche, u"ok"_s);
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun);
        QVERIFY(!couche->isVisible());
    }
};

// Widgets are shown and clicked, so this test needs a full QApplication.
QTEST_MAIN(TestMiseAJourEcran)
#include "test_mise_a_jour_ecran.moc"
