// The section drawer: its entries and their order in the three languages, its width, the
// prescription rows following the service's flags, the entries that close the drawer and
// open a page that its own back button leaves, and the mail and web-site launches (a
// refused or failed launch shows nothing and breaks nothing).

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/menu/a_propos.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"
#include "ecrans/visite/cibles_visite.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"
#include "tailles_test.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A shown window whose root navigator holds one page, the section page of the drawer.
struct Fenetre : FenetreTest {
    QWidget* page;

    // Delegates to the other constructor so that the one new widget reaches both the base class
    // and the page member.
    explicit Fenetre(QSize taille = {480, 800}) : Fenetre(new QWidget, taille) {}
    Fenetre(QWidget* premiere, QSize taille) : FenetreTest(premiere, taille), page(premiere) {
        page->setObjectName(QStringLiteral("pageSection"));
    }

    // Builds the drawer for the section page and opens it at the width the drawer itself asks for.
    // The content is returned because the tests look their rows up in it.
    FondTiroir* ouvrirTiroir() {
        FondTiroir* fond = drawer_menu::medDrawer(page);
        Tiroir::ouvrir(page, fond, fond->largeur());
        return fond;
    }
};

void choisirLangue(const QString& code) {
    appliquerLangue(code);
}

} // namespace

// The language, the visibility flags and the launcher's settings outlive a single test, so init
// puts them back each time. Each test then builds its own window, and the tests that need the
// drawer open it from the section page.
class TestDrawerMenu final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Records the launches asked for and answers as it was told to: accepted, refused, or broken
    // down. Tests read the recorded calls instead of starting a real application.
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    // With animations off, opening and closing are complete when the call returns. Several tests
    // rely on it by comparing the depth or the current page straight after a click, with no
    // polling.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }

    // Qt Test calls this before every test function and again before every data row, so a row that
    // makes the launcher fail does not affect the next one.
    void init() {
        choisirLangue(QStringLiteral("fr"));
        // Both flags on is the state in which all ten rows are present, as the lists of
        // entreesEtOrdre and the count in titres_seizePixels expect.
        OrdReglages::appliquerVisibilite(true, true);
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    // Each row lists the same ten entries from top to bottom. An entry added, removed or moved in
    // the drawer has to be changed in all three lists, at the same position.
    void entreesEtOrdre_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("titres");
        QTest::newRow("fr") << u"fr"_qs << QStringList{u"Actualités"_qs,
                                                       u"Solutions informatiques"_qs,
                                                       u"Espace médecin"_qs,
                                                       u"Espace pharmacie"_qs,
                                                       u"Vérifier une ordonnance"_qs,
                                                       u"Nous envoyer un e-mail"_qs,
                                                       u"Notre site web"_qs,
                                                       u"Sources et avertissement"_qs,
                                                       u"Langue"_qs,
                                                       u"À propos de Sorvane"_qs};
        QTest::newRow("en") << u"en"_qs << QStringList{u"News"_qs,
                                                       u"IT solutions"_qs,
                                                       u"Doctor area"_qs,
                                                       u"Pharmacy area"_qs,
                                                       u"Verify a prescription"_qs,
                                                       u"Send us an e-mail"_qs,
                                                       u"Our Website"_qs,
                                                       u"Sources and disclaimer"_qs,
                                                       u"Language"_qs,
                                                       u"About Sorvane"_qs};
        QTest::newRow("de") << u"de"_qs
                            << QStringList{u"Neuigkeiten"_qs,    u"IT-Lösungen"_qs,
                                           u"Arztbereich"_qs,    u"Bereich Apotheke"_qs,
                                           u"Rezept prüfen"_qs,  u"Uns eine E-Mail senden"_qs,
                                           u"Unsere Website"_qs, u"Quellen und Hinweise"_qs,
                                           u"Sprache"_qs,        u"Über Sorvane"_qs};
    }
    void entreesEtOrdre() {
        QFETCH(QString, langue);
        QFETCH(QStringList, titres);
        Fenetre f;
        FondTiroir* fond = f.ouvrirTiroir();
        // The header is checked by its object name, since the expected titles hold only the rows
        // below it.
        QCOMPARE(fond->entrees().first()->objectName(), u"enTeteTiroir"_qs);
        // Built in French, then switched: the open drawer follows the language.
        choisirLangue(langue);
        // Whole lists are compared, so a missing, extra, misplaced or untranslated row fails.
        // Polling leaves the labels time to take the new language.
        QTRY_COMPARE(titresVisibles(fond), titres);
        // No tour target in the section drawer.
        QVERIFY(!fond->isAncestorOf(CiblesVisite::inscription().vue()));
        QVERIFY(!fond->isAncestorOf(CiblesVisite::verifier().vue()));
    }

    // Entry titles are 16 pixels, semi-bold; no size in the drawer is in points.
    void titres_seizePixels() {
        Fenetre f;
        FondTiroir* fond = f.ouvrirTiroir();
        const QList<QLabel*> titres = fond->findChildren<QLabel*>(u"titre"_qs);
        // The exact count comes first, because the loop below would pass without checking anything
        // if no label had that name.
        QCOMPARE(titres.size(), 10);
        for (const QLabel* titre : titres) {
            QCOMPARE(titre->font().pixelSize(), 16);
            QCOMPARE(titre->font().weight(), QFont::DemiBold);
        }
        QCOMPARE(taillesEnPoints(fond), QStringList());
    }

    // A 480 pixel window gives a drawer of 360, three quarters of it. The same share of 800 would
    // be 600, so the second row shows the ceiling of 400 at work.
    void largeur_data() {
        QTest::addColumn<int>("fenetre");
        QTest::addColumn<int>("tiroir");
        QTest::newRow("480") << 480 << 360;
        QTest::newRow("800, plafond") << 800 << 400;
    }
    void largeur() {
        QFETCH(int, fenetre);
        QFETCH(int, tiroir);
        Fenetre f({fenetre, 700});
        f.ouvrirTiroir();
        QVERIFY(Tiroir::ouvert(f.page) != nullptr);
        // Measures the panel really on screen, found again through the page, and not the width
        // that the drawer content asked for.
        QCOMPARE(Tiroir::ouvert(f.page)->panneau()->width(), tiroir);
    }

    // The verification row goes with either flag: it is there as soon as one of the two spaces is
    // shown, and disappears only when both are off.
    void espaceMedecin_drapeaux_data() {
        QTest::addColumn<bool>("espace");
        QTest::addColumn<bool>("pharmacies");
        QTest::addColumn<QStringList>("titres");
        QTest::newRow("aucun") << false << false << QStringList{};
        QTest::newRow("pharmacie seule")
            << false << true << QStringList{u"Espace pharmacie"_qs, u"Vérifier une ordonnance"_qs};
        QTest::newRow("médecin seul")
            << true << false << QStringList{u"Espace médecin"_qs, u"Vérifier une ordonnance"_qs};
        QTest::newRow("les deux") << true << true
                                  << QStringList{u"Espace médecin"_qs, u"Espace pharmacie"_qs,
                                                 u"Vérifier une ordonnance"_qs};
    }
    void espaceMedecin_drapeaux() {
        QFETCH(bool, espace);
        QFETCH(bool, pharmacies);
        QFETCH(QStringList, titres);
        Fenetre f;
        // Starts from the opposite of both flags, so that each one really changes once the block
        // exists. For the pharmacy-only row, the block is built with doctor on and pharmacy off,
        // then both are swapped.
        OrdReglages::appliquerVisibilite(!espace, !pharmacies);
        auto* bloc = new EntreeEspaceMedecin(false, f.page);
        // The window is already on screen, and Qt does not show a child added to a visible parent
        // by itself. Without this call no title would count as visible.
        bloc->show();
        // The block follows the flags after it was built.
        OrdReglages::appliquerVisibilite(espace, pharmacies);
        // Compared without polling: the block has to be up to date as soon as the flags have been
        // applied.
        QCOMPARE(titresVisibles(bloc), titres);
        // With no title the block must ask for no height, or it would leave a gap in the menu;
        // with at least one title the height must be positive.
        QCOMPARE(bloc->sizeHint().height() > 0, !titres.isEmpty());
    }

    void espaceMedecin_ciblesVisite_data() {
        QTest::addColumn<bool>("cibles");
        QTest::newRow("avec") << true;
        QTest::newRow("sans") << false;
    }
    void espaceMedecin_ciblesVisite() {
        QFETCH(bool, cibles);
        // The tour targets are shared by the whole process. Clearing them first means that a null
        // view in the row without targets comes from this block, and not from what an earlier test
        // left attached.
        CiblesVisite::inscription().attacher(nullptr);
        CiblesVisite::verifier().attacher(nullptr);
        Fenetre f;
        auto* bloc = new EntreeEspaceMedecin(cibles, f.page);
        QWidget* espaces = bloc->findChild<QWidget*>(u"espaces"_qs);
        QWidget* verifier = bloc->findChild<QPushButton*>(u"entreeVerifier"_qs);
        // The named widgets exist in both cases; only their registration as tour targets depends
        // on the constructor's flag.
        QCOMPARE(CiblesVisite::inscription().vue(), cibles ? espaces : nullptr);
        QCOMPARE(CiblesVisite::verifier().vue(), cibles ? verifier : nullptr);
        // The space block holds both space rows.
        QVERIFY(espaces->isAncestorOf(bloc->findChild<QPushButton*>(u"entreeEspaceMedecin"_qs)));
        QVERIFY(espaces->isAncestorOf(bloc->findChild<QPushButton*>(u"entreeEspacePharmacie"_qs)));
    }

    // Entries that close the drawer, then open their page on the navigator it stood on.
    void entree_fermeEtOuvre_data() {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QString>("page");
        QTest::newRow("actualités") << u"EntreeMenuActualites"_qs << u"ActualitesPage"_qs;
        QTest::newRow("solutions") << u"entreeSolutions"_qs << u"SolutionsPage"_qs;
        QTest::newRow("médecin") << u"entreeEspaceMedecin"_qs << u"EspaceMedecinPage"_qs;
        QTest::newRow("pharmacie") << u"entreeEspacePharmacie"_qs << u"EspacePharmaciePage"_qs;
        QTest::newRow("vérifier") << u"entreeVerifier"_qs << u"VerifierOrdonnancePage"_qs;
        QTest::newRow("sources") << u"EntreeMenuSources"_qs << u"SourcesPage"_qs;
    }
    void entree_fermeEtOuvre() {
        QFETCH(QString, entree);
        QFETCH(QString, page);
        Fenetre f;
        FondTiroir* fond = f.ouvrirTiroir();
        auto* bouton = fond->findChild<QPushButton*>(entree);
        QVERIFY(bouton != nullptr);
        QTest::mouseClick(bouton, Qt::LeftButton);
        // A depth of 2 proves little alone, since an open drawer counts as a level too. The next
        // two checks settle it: the top page is the expected one and the drawer is closed.
        QCOMPARE(f.navigateur->profondeur(), 2);
        QCOMPARE(f.navigateur->pageCourante()->objectName(), page);
        QCOMPARE(Tiroir::ouvert(f.page), nullptr);
        // The page's own back button shows the section page again, drawer closed.
        QWidget* ouverte = f.navigateur->pageCourante();
        QToolButton* retour = nullptr;
        // The search is repeated on every try, as the button may be created or shown only after
        // the page has opened. The assignment inside the condition keeps the button found by the
        // last try for the click below.
        QTRY_VERIFY((retour = ouverte->findChild<QToolButton*>(u"retour"_qs)) != nullptr &&
                    retour->isVisible());
        QTest::mouseClick(retour, Qt::LeftButton);
        // Back to 1, the section page alone: going back must not reveal a drawer left underneath.
        QCOMPARE(f.navigateur->profondeur(), 1);
        QVERIFY(Navigateur::estCourante(f.page));
    }

    void aPropos_ouvreLeDialogueSurLeTiroir() {
        Fenetre f;
        FondTiroir* fond = f.ouvrirTiroir();
        QTest::mouseClick(fond->findChild<QPushButton*>(u"entreeAPropos"_qs), Qt::LeftButton);
        // Searched from the window and not from the drawer, because the dialog need not be a child
        // of the drawer's content.
        QTRY_VERIFY(f.fenetre.findChild<APropos*>() != nullptr);
        QVERIFY(f.fenetre.findChild<APropos*>()->isVisible());
    }

    // The address is compared as a whole string, so the encoding of the subject counts too: its
    // space must be written %20. The mode tells the two launches apart, the default one for mail
    // and the built-in one for the site.
    void lancements_data() {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("mode");
        QTest::newRow("e-mail") << u"entreeMail"_qs
                                << u"mailto:contact@sorvane.example?subject=Sorvane%20App."_qs
                                << u"defaut"_qs;
        QTest::newRow("site web") << u"entreeSiteWeb"_qs << u"https://www.sorvane.example/"_qs
                                  << u"integre"_qs;
    }
    void lancements() {
        QFETCH(QString, entree);
        QFETCH(QString, url);
        QFETCH(QString, mode);
        Fenetre f;
        FondTiroir* fond = f.ouvrirTiroir();
        QTest::mouseClick(fond->findChild<QPushButton*>(entree), Qt::LeftButton);
        // The launch may start only after the click has returned, hence the polling. init emptied
        // the record, so the single call found here comes from this click.
        QTRY_COMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(_lanceur.appels().first().methode, u"ouvrir"_qs);
        QCOMPARE(_lanceur.appels().first().url, url);
        QCOMPARE(_lanceur.appels().first().mode, mode);
        // The launched application opens above the drawer, which stays open.
        QVERIFY(Tiroir::ouvert(f.page) != nullptr);
    }

    void lancementRefuse_rienNeSAffiche_data() {
        QTest::addColumn<bool>("enPanne");
        QTest::addColumn<bool>("siteWeb");
        QTest::newRow("site web refusé") << false << true;
        QTest::newRow("site web, lanceur en panne") << true << true;
        QTest::newRow("e-mail, lanceur en panne") << true << false;
    }
    void lancementRefuse_rienNeSAffiche() {
        QFETCH(bool, enPanne);
        QFETCH(bool, siteWeb);
        Fenetre f;
        f.ouvrirTiroir();
        // Set once the drawer is open and just before the launch. In the rows with a breakdown
        // both settings are active.
        _lanceur.definirReponse(false);
        _lanceur.definirEnPanne(enPanne);
        if (siteWeb) {
            // Must be announced before the launch. Qt Test also fails the test if the message
            // never comes, so this checks that the failure is logged as well as keeping the output
            // quiet.
            QTest::ignoreMessage(QtWarningMsg, "Could not launch https://www.sorvane.example/");
            // Called directly rather than through a click so that attendre can wait for the end of
            // the launch. The checks below look for things that must not appear, which means
            // something only once the work is over.
            attendre(drawer_menu::_launchInWebViewOrVC());
        } else {
            // A regular expression has to match only a part of the message, whereas the string
            // used for the site is compared in full.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"mail handler"_qs));
            attendre(drawer_menu::_writeEmailL());
        }
        QCOMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(BarreMessage::courante(f.page), nullptr);
        // The section page and the open drawer: the failure neither added a page nor removed one.
        QCOMPARE(f.navigateur->profondeur(), 2);
        QVERIFY(Tiroir::ouvert(f.page) != nullptr);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
QTEST_MAIN(TestDrawerMenu)
#include "test_drawer_menu.moc"
