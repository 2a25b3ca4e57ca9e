// Start-up: the order of main, the language resolution, a language change that re-sets
// texts in place without re-creating the controller or the home screen, and a change of
// the device's language during the run; the desktop's back request watched from the start.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/favoris/favoris_db_helper.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/app_home.h"
#include "ecrans/app_starter.h"
#include "ecrans/main.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"
#include "socle_ui/barre_message.h"
#include "tailles_test.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

// The entry point under test, called directly with the bench's engine. C linkage is part of the
// declaration: without it the linker would look for a C++ name.
extern "C" void moteur_module_principal(MoteurMoteurRef, int, const char* const*);

namespace {

// Looks through the top-level windows for an object name and gives null when none matches. The
// tests need that null twice over: to wait until a window appears and to check that another was
// not made.
QWidget* racineDeNom(const QString& nom) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == nom)
            return widget;
    return nullptr;
}

// Counts the language changes a widget receives.
class CompteurLangue final : public QObject {
public:
    // Counts since the filter was installed, so the filter goes on just before the change to be
    // observed.
    int changements = 0;
    bool eventFilter(QObject*, QEvent* evenement) override {
        if (evenement->type() == QEvent::LanguageChange)
            ++changements;
        // False lets the event go on to the widget, which must still re-set its own texts.
        return false;
    }
};

} // namespace

class TestDemarrage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // A reference into _banc, so it has to be declared after it: members are built in the order of
    // their declaration.
    FauxStockageSecurise& _stockage = _banc.stockage();

private Q_SLOTS:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("Brenlot"));
        QCoreApplication::setApplicationName(QStringLiteral("Sorvane"));
    }

    // The first language of the device decides alone. Italian then English gives French, not
    // English, because an unsupported first entry falls back to French without trying the next
    // one. An empty list gives French too, and both "de-CH" and "de_AT" are read as "de".
    void resolution_data() {
        QTest::addColumn<QStringList>("appareil");
        QTest::addColumn<QString>("langue");
        QTest::newRow("allemand suisse puis français")
            << QStringList{u"de-CH"_qs, u"fr-FR"_qs} << u"de"_qs;
        QTest::newRow("italien puis anglais") << QStringList{u"it-IT"_qs, u"en-GB"_qs} << u"fr"_qs;
        QTest::newRow("anglais") << QStringList{u"en-US"_qs} << u"en"_qs;
        QTest::newRow("espagnol") << QStringList{u"es-ES"_qs} << u"fr"_qs;
        QTest::newRow("aucune") << QStringList{} << u"fr"_qs;
        QTest::newRow("allemand d'Autriche") << QStringList{u"de_AT"_qs} << u"de"_qs;
    }
    void resolution() {
        QFETCH(QStringList, appareil);
        QFETCH(QString, langue);
        QCOMPARE(AppStarter::resoudreLangue(appareil), langue);
    }

    // The keyring fails (a std::exception), or something else is thrown while the root view
    // is built: either way the window says why instead of staying blank.
    void echecDemarrage_montreLaRaison_data() {
        QTest::addColumn<bool>("exceptionStandard");
        QTest::newRow("trousseau indisponible") << true;
        QTest::newRow("autre chose qu'une std::exception") << false;
    }
    void echecDemarrage_montreLaRaison() {
        QFETCH(bool, exceptionStandard);
        // One row breaks the store, the other makes the device's language list throw an int, which
        // a handler for std::exception does not catch.
        if (exceptionStandard)
            _stockage.definirEnPanne(true);
        else
            AppStarter::definirLocalesAppareil([]() -> QStringList { throw 42; });
        moteur_module_principal(_stockage.moteur(), 0, nullptr);
        // The window may come after the entry point has returned, hence the wait. The check for
        // AppStarter follows it, when the outcome of the start is known.
        QTRY_VERIFY(racineDeNom(u"ErreurDemarrage"_qs) != nullptr);
        QVERIFY(racineDeNom(u"AppStarter"_qs) == nullptr);
        QWidget* erreur = racineDeNom(u"ErreurDemarrage"_qs);
        QStringList textes;
        for (const QLabel* libelle : erreur->findChildren<QLabel*>())
            textes.append(libelle->text());
        // Two labels: the fixed sentence, then the reason.
        QCOMPARE(textes.size(), 2);
        QCOMPARE(textes.first(), u"Sorvane n’a pas pu démarrer."_qs);
        QVERIFY(!textes.last().isEmpty());
        // Compares two truths: the generic text must be there for the int and must not be there
        // for the std::exception, whose own reason is shown instead.
        QCOMPARE(textes.last() == u"Erreur inconnue."_qs, !exceptionStandard);
        QCOMPARE(taillesEnPoints(erreur), QStringList());
        // The entry point leaves its window to the test. Were it kept, the next row would find
        // this one by name and pass without a new failure.
        delete erreur;
        // Undoes both ways of failing whichever row ran, since the store and the language list are
        // shared with the tests that follow.
        _stockage.definirEnPanne(false);
        AppStarter::definirLocalesAppareil([] { return QStringList{u"fr-FR"_qs}; });
    }

    // One run from start to end: start in stored English, choose German, then go back to the
    // device's French. The addresses of controller and home page are taken early and compared at
    // the end.
    void demarrage_puisChangementsDeLangue() {
        // A French device with English stored: English from the first frame on.
        AppStarter::definirLocalesAppareil([] { return QStringList{u"fr-FR"_qs}; });
        QVERIFY(Preferences::instance().ecrireTexte(u"com.brenlot.langue"_qs, u"en"_qs));

        moteur_module_principal(_stockage.moteur(), 0, nullptr);
        QTRY_VERIFY(racineDeNom(u"AppStarter"_qs) != nullptr);
        // The cast rests on the object name alone; racineDeNom does not check the type.
        auto* racine = static_cast<AppStarter*>(racineDeNom(u"AppStarter"_qs));

        // The platform is ready: key in the secure store, databases folder made.
        QVERIFY(base_chiffree::cleValide(
            _stockage.valeur(QString::fromUtf16(base_chiffree::entreeCle))));
        QVERIFY(QDir(base_chiffree::dossierBases()).exists());
        QVERIFY(base_chiffree::dossierBases().startsWith(_banc.dossierPersonnel()));
        QVERIFY(dynamic_cast<const SEn*>(&S::courant()) != nullptr);
        QCOMPARE(QLocale().language(), QLocale::English);

        MedController* controleur = &Localisateur::trouver<MedController>();
        QWidget* accueil = racine->navigateurRacine()->currentWidget();
        QVERIFY(qobject_cast<AppHome*>(accueil) != nullptr);
        const int demandes = controleur->demandesVerification();
        // The start has asked for one check of the data. This is the base for the count at the
        // end.
        QCOMPARE(demandes, 1);
        CompteurLangue compteur;
        accueil->installEventFilter(&compteur);

        attendre(PreferencesAffichage::choisirLangue(u"de"_qs));
        // The choice has been awaited, but the event can reach the home page later, so the counter
        // is polled.
        QTRY_VERIFY(compteur.changements > 0);
        QVERIFY(dynamic_cast<const SDe*>(&S::courant()) != nullptr);
        QCOMPARE(QLocale().language(), QLocale::German);
        attendre(PreferencesAffichage::choisirLangue(std::nullopt)); // the device: French
        QVERIFY(dynamic_cast<const SFr*>(&S::courant()) != nullptr);
        // Choosing no language removes the stored entry rather than writing the device's language
        // into it.
        QCOMPARE(Preferences::instance().lireTexte(u"com.brenlot.langue"_qs), std::nullopt);

        // Same controller, same home page, one more check per change.
        QCOMPARE(&Localisateur::trouver<MedController>(), controleur);
        QCOMPARE(racine->navigateurRacine()->currentWidget(), accueil);
        // German and then the device's French are two changes: 1 check at the start, 3 now.
        QCOMPARE(controleur->demandesVerification(), demandes + 2);
        delete racine;
    }

    // The device's language changes during the run: followed while no language is stored
    // (texts only, the data are not checked again); a stored language holds.
    void changementDeLangueAppareil_data() {
        // An empty string in this column means that no language is stored.
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("aucune langue choisie: l'appareil") << QString() << u"de"_qs;
        QTest::newRow("anglais choisi: il reste") << u"en"_qs << u"en"_qs;
    }
    void changementDeLangueAppareil() {
        QFETCH(QString, stockee);
        QFETCH(QString, attendue);
        QStringList appareil{u"fr-FR"_qs};
        // The function reads the local list by reference, so assigning to appareil later is enough
        // to change the device's languages.
        AppStarter::definirLocalesAppareil([&appareil] { return appareil; });
        // Runs on every way out, a failed comparison included, and replaces the function before
        // the list it refers to is destroyed. The root view is declared later and so is gone by
        // then.
        const auto fin = qScopeGuard(
            [] { AppStarter::definirLocalesAppareil([] { return QStringList{u"fr-FR"_qs}; }); });
        attendre(PreferencesAffichage::choisirLangue(
            stockee.isEmpty() ? std::nullopt : std::optional<QString>(stockee)));
        AppStarter racine;
        const QString avant = S::courant().nomLocale();
        QCOMPARE(avant, stockee.isEmpty() ? u"fr"_qs : stockee);
        MedController& controleur = Localisateur::trouver<MedController>();
        const int demandes = controleur.demandesVerification();
        // The texts of the start are in place before counting.
        QTest::qWait(20);
        CompteurLangue compteur;
        racine.navigateurRacine()->currentWidget()->installEventFilter(&compteur);

        appareil = QStringList{u"de-DE"_qs, u"fr-FR"_qs};
        QEvent changement(QEvent::LocaleChange);
        // sendEvent returns once the event has been handled, so the new language can be compared
        // on the next line without waiting.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
        QCOMPARE(S::courant().nomLocale(), attendue);
        QCOMPARE(QLocale().name().left(2), attendue);
        // With nothing stored, fr becomes de and the event must arrive. With en stored nothing
        // changes, and a short wait gives a stray event the time to show up.
        if (attendue != avant) {
            QTRY_VERIFY(compteur.changements > 0);
        } else {
            QTest::qWait(20);
            QCOMPARE(compteur.changements, 0);
        }
        QCOMPARE(controleur.demandesVerification(), demandes);
    }

    // The desktop's back request is watched from the start: Alt+Left leaves a page.
    void retourDuBureau() {
        AppStarter racine;
        Navigateur* navigateur = racine.navigateurRacine();
        // A second page above the home page: the depth goes to 2, and the key must bring it back
        // to 1.
        navigateur->push(new QWidget);
        QTest::keyClick(&racine, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(navigateur->profondeur(), 1);
        QVERIFY(qobject_cast<AppHome*>(navigateur->currentWidget()) != nullptr);
    }

    void deviceEspagnol_francais() {
        AppStarter::definirLocalesAppareil([] { return QStringList{u"es-ES"_qs}; });
        // A stored language would win over the device's, so it is removed first.
        attendre(PreferencesAffichage::choisirLangue(std::nullopt));
        QCOMPARE(AppStarter::langueActive(), u"fr"_qs);
    }

    // A store of this PC found damaged, its readable rows carried into a new file, is told
    // once, in the window's message bar.
    void baseRepriseAnnoncee() {
        _banc.reinitialiser();
        _banc.activerCle();
        base_chiffree::oublierBasesReprises();
        {
            // The inner block lets go of the database handle before the bases are closed.
            auto base = attendre(FavorisDBHelper::instance().database());
            attendre(base->avec([](socle::BaseDonnees& b) {
                // 200 rows with 800 characters of random hex each, at least 160 KB of text. The
                // file is then large enough for damage in its middle to spare many rows.
                b.executer("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 200) INSERT INTO favoris_table (nom, dci, classe, forme, "
                           "conditionnement, iconeconditionnement, prixpublic, effets, "
                           "interactions, particularites, laboratoire) SELECT printf('Fav %03d', "
                           "i), '', '', '', '', '', '', hex(randomblob(400)), '', '', '' FROM n");
            }));
        }
        // The file is overwritten behind the database's back, so no connection may still hold it
        // open.
        BancEssai::fermerBases();
        QFile fichier(base_chiffree::cheminBase(FavorisDBHelper::nomFichier()));
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file.
        QVERIFY(fichier.open(QIODevice::ReadWrite));
        QVERIFY(fichier.seek(fichier.size() / 2));
        QCOMPARE(fichier.write(QByteArray(8192, '\x5a')), 8192);
        fichier.close();

        AppStarter racine;
        racine.resize(1280, 760);
        racine.show();
        QVERIFY(QTest::qWaitForWindowExposed(&racine));
        const auto favoris = attendre(FavorisDBHelper::instance().selectAllFavoris());
        // Fewer than 200 shows that the damage did cost rows; more than 100 shows that the file
        // was not just replaced by an empty one.
        QVERIFY(favoris.size() > 100 && favoris.size() < 200);
        QTRY_VERIFY_WITH_TIMEOUT(BarreMessage::courante(&racine) != nullptr, attenteStockage);
        QCOMPARE(BarreMessage::courante(&racine)->texte(),
                 u"Le fichier de vos favoris était endommagé. Tout ce qui pouvait encore être "
                 u"lu a été repris ; l’ancien fichier est gardé à côté."_qs);
        // Once told, the list is empty, which keeps the message from being shown again.
        QVERIFY(base_chiffree::basesReprises().valeur().isEmpty());
        // The controller's work must end before the root view goes out of scope.
        attendre(Localisateur::trouver<MedController>().attendreTravaux());
    }
};

QTEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
