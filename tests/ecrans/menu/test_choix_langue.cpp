// Choosing a language from the dialog applies it at once to every text shown, with the
// same controller and the same pages still open.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/app_starter.h"
#include "ecrans/menu/choix_langue.h"
#include "ecrans/menu/entree_menu_langue.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"
#include "socle_ui/navigateur.h"
#include "tailles_test.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Qt Test runs the slots in declaration order, and the preferences are reset just once, in
// initTestCase. The language saved by the first scenario may therefore still be in force in the
// second, which reads the current value instead of assuming one.
class TestChoixLangue final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Looks the button up by object name, "langue_en" for the code "en". A null result is
    // meaningful to the callers: it means that the dialog is not built yet, or is already gone.
    static QPushButton* entreeDuDialogue(QWidget* racine, const QString& code) {
        return racine->findChild<QPushButton*>(QStringLiteral("langue_") + code);
    }

private Q_SLOTS:
    void initTestCase() {
        // Fixes the device language before the first AppStarter is built, so the French texts
        // expected below do not depend on the machine running the test.
        AppStarter::definirLocalesAppareil([] { return QStringList{QStringLiteral("fr-FR")}; });
        PreferencesAffichage::reinitialiser();
    }

    void anglaisPartout_memesPages() {
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        QVERIFY(QTest::qWaitForWindowExposed(&racine));
        // The address is kept to prove at the end that the change of language did not replace the
        // controller.
        MedController* controleur = &Localisateur::trouver<MedController>();
        Navigateur* navigateur = racine.navigateurRacine();
        auto* page = new QWidget;
        auto* entree = new EntreeMenuLangue(page);
        navigateur->push(page);
        QTRY_VERIFY(Navigateur::estCourante(page));
        QCOMPARE(entree->findChild<QLabel*>(QStringLiteral("titre"))->text(),
                 QStringLiteral("Langue"));
        QCOMPARE(entree->findChild<QLabel*>(QStringLiteral("sousTitre"))->text(),
                 QStringLiteral("Langue de l'appareil"));
        // Read after the push and before the dialog opens, so finding the same depth again means
        // that the dialog left and the page stayed.
        const int profondeur = navigateur->profondeur();

        // The call returns while the dialog is still to be answered, which lets the test press a
        // button itself.
        choix_langue::choisirLangue(page);
        QTRY_VERIFY(entreeDuDialogue(&racine, QStringLiteral("en")) != nullptr);
        // The device entry is the current one: it carries the check mark.
        QVERIFY(entreeDuDialogue(&racine, QStringLiteral("appareil"))
                    ->findChild<QLabel*>(QStringLiteral("coche")) != nullptr);
        // The dialog, the entry and the home under them: no text size in points.
        QCOMPARE(taillesEnPoints(&racine), QStringList());
        QTest::mouseClick(entreeDuDialogue(&racine, QStringLiteral("en")), Qt::LeftButton);

        // Only the first text is polled; once it has changed, the others must already be up to
        // date.
        QTRY_COMPARE(entree->findChild<QLabel*>(QStringLiteral("titre"))->text(),
                     QStringLiteral("Language"));
        QCOMPARE(entree->findChild<QLabel*>(QStringLiteral("sousTitre"))->text(),
                 QStringLiteral("English"));
        QVERIFY(dynamic_cast<const SEn*>(&S::courant()) != nullptr);
        QCOMPARE(Preferences::instance().lireTexte(PreferencesAffichage::cleLangue),
                 QStringLiteral("en"));
        QCOMPARE(&Localisateur::trouver<MedController>(), controleur);
        QTRY_COMPARE(navigateur->profondeur(), profondeur);
        QVERIFY(Navigateur::estCourante(page));
    }

    void fermerSansChoix_rienNeChange() {
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        QVERIFY(QTest::qWaitForWindowExposed(&racine));
        const QString avant = PreferencesAffichage::langue().valeur();
        choix_langue::choisirLangue(racine.navigateurRacine());
        QTRY_VERIFY(entreeDuDialogue(&racine, QStringLiteral("de")) != nullptr);
        // Without a focused widget the key goes to the window, because keyClick needs a target.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &racine,
                        Qt::Key_Escape);
        // Waits for the button to be destroyed, as a merely hidden one would still be found.
        QTRY_VERIFY(entreeDuDialogue(&racine, QStringLiteral("de")) == nullptr);
        QCOMPARE(PreferencesAffichage::langue().valeur(), avant);
    }
};

QTEST_MAIN(TestChoixLangue)
#include "test_choix_langue.moc"
