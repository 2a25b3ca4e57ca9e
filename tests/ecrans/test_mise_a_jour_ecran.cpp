// The data-update overlay driven by the real controller against the stand-in service: a
// newer version on the service shows the offer, "later" hides it until the next check (a
// change of language), "update" runs the update and replaces the data; a failed update
// shows the failure until it is acknowledged; the keyboard stays inside the dialog.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "ecrans/app_starter.h"
#include "ecrans/commun/update_option.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"
#include "tailles_test.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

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
    const QList<QLabel*> labels = couche->findChildren<QLabel*>(u"titre"_s);
    return labels.isEmpty() ? QString() : labels.last()->text();
}

void cliquer(UpdateOption* couche, const QString& nom) {
    QPushButton* bouton = nullptr;
    QTRY_VERIFY(!couche->findChildren<QPushButton*>(nom).isEmpty() &&
                (bouton = couche->findChildren<QPushButton*>(nom).last())->isVisible());
    QTest::mouseClick(bouton, Qt::LeftButton);
}

} // namespace

class TestMiseAJourEcran final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    ServiceLocal& _service = _banc.service();

    void fermer() {
        if (Localisateur::contient<MedController>())
            attendre(Localisateur::trouver<MedController>().attendreTravaux());
        Localisateur::reinitialiser();
        BancEssai::fermerBases();
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService(QFINDTESTDATA("../donnees/pharmacies/fixtures"));
        AppStarter::definirLocalesAppareil([] { return QStringList{u"fr-FR"_s}; });
    }

    // A later run: base of version 29 installed, pharmacies and rota of version 1; the
    // service has 30, 42 and 7.
    void init() {
        fermer();
        _banc.reinitialiser();
        attendre(PreferencesAffichage::choisirLangue(std::nullopt));
        _banc.servir(u"allVersionJSON.php"_s, "{\"lesVersions\":\"2#42#7#30\"}");
        _banc.servir(u"medBaseJSON.php"_s,
                     QByteArray::fromStdString(
                         document("30", {"Nouveau A", "Nouveau B", "Nouveau C"}).dump()));
        attendre(
            MedicamentsDBHelper::instance().enregistrerDocumentMedBase(document("29", {"Ancien"})));
        Preferences& p = Preferences::instance();
        p.ecrireEntier(MedController::cleFirstInstall, 1);
        p.ecrireTexte(MedController::cleMedBaseVersion, u"29"_s);
        p.ecrireTexte(MedController::clePharmaDbVersion, u"1"_s);
        p.ecrireTexte(MedController::cleGardeDbVersion, u"1"_s);
    }

    void cleanupTestCase() { fermer(); }

    void offre_reporter_puisActualiser() {
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        auto* couche = racine.findChild<UpdateOption*>();
        QVERIFY(couche != nullptr);
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::offre);
        QVERIFY(couche->isVisible());
        QCOMPARE(titre(couche), u"Actualisation des données"_s);
        QCOMPARE(taillesEnPoints(couche), QStringList());

        cliquer(couche, u"reporter"_s);
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun);
        QVERIFY(!couche->isVisible());

        // A change of language checks again and offers again, in the new language.
        attendre(PreferencesAffichage::choisirLangue(u"en"_s));
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::offre);
        QTRY_COMPARE(titre(couche), u"Data update"_s);

        cliquer(couche, u"actualiser"_s);
        QCOMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::progression);
        QCOMPARE(titre(couche), u"Updating…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun, 20000);
        QCOMPARE(attendre(MedicamentsDBHelper::instance().queryRowCount()), 3);
        QCOMPARE(Preferences::instance().lireTexte(MedController::cleMedBaseVersion), u"30"_s);
        QCOMPARE(Preferences::instance().lireTexte(MedController::clePharmaDbVersion), u"42"_s);
        QCOMPARE(Preferences::instance().lireTexte(MedController::cleGardeDbVersion), u"7"_s);
    }

    // While the dialog stands, the keyboard cannot reach the page beneath: Tab and Backtab
    // go round the dialog, a page taking the focus gives it back, and once the dialog has
    // gone the focus is where it was.
    void offre_leClavierResteDansLeDialogue() {
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        QApplication::setActiveWindow(&racine);
        QVERIFY(QTest::qWaitForWindowActive(&racine));
        QWidget* accueil = racine.navigateurRacine()->currentWidget();
        accueil->setFocus();
        auto* couche = racine.findChild<UpdateOption*>();
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::offre);
        const auto dansLaCouche = [couche] {
            QWidget* focus = QApplication::focusWidget();
            return focus == couche || couche->isAncestorOf(focus);
        };
        QVERIFY(dansLaCouche());
        QSet<QWidget*> visites;
        for (int tab = 0; tab < 8; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(dansLaCouche(), QApplication::focusWidget()->metaObject()->className());
            visites.insert(QApplication::focusWidget());
        }
        QVERIFY(visites.contains(couche->findChildren<QPushButton*>(u"reporter"_s).last()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(dansLaCouche());
        accueil->setFocus();
        QVERIFY(dansLaCouche());
        QCOMPARE(racine.navigateurRacine()->profondeur(), 1);

        cliquer(couche, u"reporter"_s);
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun);
        QCOMPARE(QApplication::focusWidget(), accueil);
    }

    void echec_montre_jusquAAcquittement() {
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
        QCOMPARE(Preferences::instance().lireTexte(MedController::clePharmaDbVersion), u"1"_s);

        cliquer(couche, u"ok"_s);
        QTRY_COMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun);
        QVERIFY(!couche->isVisible());
    }
};

QTEST_MAIN(TestMiseAJourEcran)
#include "test_mise_a_jour_ecran.moc"
