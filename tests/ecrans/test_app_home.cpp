// The home screen: wide shell, two panels or one column by window size and live on resize,
// tile grid and self-fitting label maths, tile actions, the home's drawer and its two
// operations, the news button, and the important-news check (after the start-up tour,
// one at a time, never under another page, but over the home's own open drawer).

#include "banc_essai.h"
#include "donnees/actualites/actualite.h"
#include "donnees/actualites/actualites.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/accueil_etroit.h"
#include "ecrans/actualites/bouton_actualites.h"
#include "ecrans/app_home.h"
#include "ecrans/commun/texte_tuile.h"
#include "ecrans/coque/coque_large.h"
#include "ecrans/menu/entree_menu_langue.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/menu/sources_page.h"
#include "ecrans/planificateur_accueil.h"
#include "ecrans/solutions/lien_solutions_accueil.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/visite_guidee.h"
#include "fenetre_test.h"
#include "noyau/premiere_image.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"
#include "tailles_test.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using Disposition = AppHome::Disposition;
using TexteTuile = accueil::TexteTuile;

// Holds the stand-in news dialog open until released.
class Verrou final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void relache();
};

namespace {

int appelsMontrer = 0;
bool retenir = false;
Verrou* verrou = nullptr;

// Stands in for the news dialog: counts the calls and, when asked, stays "open".
QCoro::Task<void> fauxMontrer(QPointer<QWidget>) {
    // Counted before the wait, so a test can see the call while the dialog is still held open.
    ++appelsMontrer;
    if (retenir)
        co_await qCoro(verrou, &Verrou::relache);
}

// A shown window laid out as the application's: a root navigator whose first page is the home.
struct Fenetre : FenetreTest {
    // The page handed to the base class, kept under its real type so that tests can reach the
    // members of AppHome.
    AppHome* accueil;

    // Delegates so that the new AppHome is created once and the same pointer reaches both the base
    // class and the accueil field.
    explicit Fenetre(QSize taille) : Fenetre(new AppHome, taille) {}
    Fenetre(AppHome* page, QSize taille) : FenetreTest(page, taille), accueil(page) {}

    // Looks the drawer up again on every call. A test that closes the drawer should call this
    // again and not reuse an earlier pointer.
    Tiroir* tiroir() const { return Tiroir::ouvert(accueil); }
};

void choisirLangue(const QString& code) {
    appliquerLangue(code);
}

// Builds news items through the JSON reader from an id and an importance flag, keeping the order
// given. For example {{4, true}, {3, true}} gives two important items, 4 first.
QList<Actualite> nouvelles(std::initializer_list<std::pair<int, bool>> elements) {
    QList<Actualite> liste;
    for (const auto& [id, important] : elements)
        liste.append(
            *Actualite::fromJson(nlohmann::ordered_json{{"id", id}, {"important", important}}));
    return liste;
}

// Lets the event loop run a few turns, for the checks that something did not happen.
void tourDeBoucle() {
    // Waits 30 ms in a running event loop, so queued work and short timers get their chance. The
    // spy is attached before the timer starts. A failed QVERIFY here records the failure but
    // returns only from this helper, not from the calling test.
    QTimer marqueur;
    marqueur.setSingleShot(true);
    QSignalSpy fin(&marqueur, &QTimer::timeout);
    marqueur.start(30);
    QVERIFY(fin.wait());
}

} // namespace

// Qt Test runs the private slots in declaration order, and a slot ending in _data supplies the
// rows of the slot of the same name. The hooks, the language and the published news are shared by
// the whole process, so init() and cleanup() bring them back to a known state around each test and
// row.
class TestAppHome final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Lives as long as the test object, so the global pointer to it stays valid through every
    // test.
    Verrou _verrou;

private Q_SLOTS:
    // These settings are static and hold for every home created afterwards. Without animations the
    // tests can check depth and drawer right after an action, and the zero start-up delay keeps
    // the first test short.
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        verrou = &_verrou;
        accueil::Planificateur::definirMontrerActualite(&fauxMontrer);
        accueil::Planificateur::definirAttenteDemarrage(std::chrono::milliseconds(0));
    }

    // Repeated before every row, since several tests switch to English or German while others
    // compare French text.
    void init() {
        choisirLangue(QStringLiteral("fr"));
        OrdReglages::appliquerVisibilite(true, true);
    }

    // Runs after a failed test too. A dialog still held open is released first, so its coroutine
    // does not stay suspended into the next test. The counter is cleared last, which also discards
    // calls made while the empty list is published.
    void cleanup() {
        if (retenir)
            Q_EMIT _verrou.relache();
        retenir = false;
        // The empty list matters to the news button test, which expects the button to be hidden
        // before anything is published.
        Actualites::publier({}, 0);
        appelsMontrer = 0;
    }

    // First: the first frame is not drawn yet, so the start-up tour check has not run.
    void actualiteImportante_apresLaVisiteDeDemarrage() {
        Fenetre f({500, 800});
        // Messages are blocked from the creation of the home until its tour check is done. The
        // first-frame signal belongs to a process-wide object and is sent once in this test class,
        // so this state has to be checked before any other test.
        QVERIFY(VisiteGuidee::bloqueMessages());
        Actualites::publier(nouvelles({{1, false}, {2, true}}), 2);
        tourDeBoucle();
        // The important item is held back, not dropped: the list is not published again below, yet
        // the item shows once the tour check is over.
        QCOMPARE(appelsMontrer, 0);
        // First frame, the (shortened) wait, the tour check, then the item.
        PremiereImage::instance().signaler();
        QTRY_COMPARE(appelsMontrer, 1);
        QVERIFY(!VisiteGuidee::bloqueMessages());
        // More turns of the loop, to show that the same item does not open a second dialog.
        tourDeBoucle();
        QCOMPARE(appelsMontrer, 1);
    }

    void actualiteImportante_uneALaFois() {
        Fenetre f({900, 700});
        // Lets the new home settle before the list changes, so the call counted below comes from
        // the publication.
        tourDeBoucle();
        retenir = true;
        Actualites::publier(nouvelles({{3, true}}), 1);
        QTRY_COMPARE(appelsMontrer, 1);
        // The list changes while the item shows: no second dialog.
        Actualites::publier(nouvelles({{4, true}, {3, true}}), 2);
        tourDeBoucle();
        QCOMPARE(appelsMontrer, 1);
        // Cleared before the release so that the next dialog returns at once. If it stayed true,
        // the second call would suspend as well.
        retenir = false;
        Q_EMIT _verrou.relache();
        // Gives the resumed coroutine and whoever awaited it time to finish. The next publication
        // must find no dialog open.
        tourDeBoucle();
        // Once closed, the next change of the list is checked again.
        Actualites::publier(nouvelles({{5, true}, {4, true}, {3, true}}), 3);
        // Two calls in total although three important items were published: a change of the list
        // opens one dialog, not one for each item.
        QTRY_COMPARE(appelsMontrer, 2);
    }

    void actualiteImportante_pasSousUnePage() {
        Fenetre f({900, 700});
        tourDeBoucle();
        // A plain widget is enough here; what counts is that the home is no longer the top page.
        f.navigateur->push(new QWidget);
        Actualites::publier(nouvelles({{6, true}}), 1);
        tourDeBoucle();
        QCOMPARE(appelsMontrer, 0);
        // Back on the home: nothing until the list changes again.
        f.navigateur->pop();
        tourDeBoucle();
        QCOMPARE(appelsMontrer, 0);
        // The newest item is not important, so the dialog is due to item 6, which was published
        // while the home was covered. A missed item stays eligible at the next change.
        Actualites::publier(nouvelles({{7, false}, {6, true}}), 2);
        QTRY_COMPARE(appelsMontrer, 1);
    }

    // The home's open drawer is part of the home, not a page above it: the item shows.
    // A dialog above the drawer holds it back.
    void actualiteImportante_tiroirOuvert() {
        Fenetre f({500, 800});
        tourDeBoucle();
        // The drawer adds a level to the navigator, as menu_ouvrirEtFermer shows with its depth of
        // 2. A check on depth alone would therefore wrongly hold the item back.
        f.accueil->_ouvrirMenu();
        QVERIFY(f.tiroir() != nullptr);
        Actualites::publier(nouvelles({{8, true}}), 1);
        QTRY_COMPARE(appelsMontrer, 1);
        QVERIFY(f.tiroir() != nullptr);

        // The modal route now lies above the drawer, so item 9 must not open a dialog and the
        // count stays at 1.
        f.navigateur->push(new RouteModale);
        Actualites::publier(nouvelles({{9, true}, {8, true}}), 2);
        tourDeBoucle();
        QCOMPARE(appelsMontrer, 1);
    }

    // Height counts as well as width: 1300 x 470 is wider than the shell row of 1280 x 760, yet it
    // gets the two panels.
    void disposition_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<Disposition>("attendue");
        QTest::newRow("1280 x 760: coque") << QSize(1280, 760) << Disposition::coque;
        QTest::newRow("900 x 700: deux panneaux") << QSize(900, 700) << Disposition::deuxPanneaux;
        QTest::newRow("500 x 800: une colonne") << QSize(500, 800) << Disposition::colonne;
        QTest::newRow("1300 x 470: compacte, deux panneaux")
            << QSize(1300, 470) << Disposition::deuxPanneaux;
    }
    void disposition() {
        QFETCH(QSize, taille);
        QFETCH(Disposition, attendue);
        Fenetre f(taille);
        QTRY_COMPARE(f.accueil->disposition(), attendue);
        // Checks both directions: the shell exists when it is the layout in use and is absent
        // otherwise, so it is not merely kept hidden.
        QCOMPARE(f.accueil->findChild<CoqueLarge*>() != nullptr, attendue == Disposition::coque);
        if (attendue == Disposition::coque)
            return;
        // Tour targets of the narrow home.
        QCOMPARE(CiblesVisite::menu().vue(),
                 static_cast<QWidget*>(f.accueil->findChild<QPushButton*>(u"imageMenu"_qs)));
        // QCOMPARE needs the same type on both sides, hence the casts of the found buttons to
        // QWidget pointers.
        QCOMPARE(
            CiblesVisite::medicaments().vue(),
            static_cast<QWidget*>(f.accueil->findChild<QPushButton*>(u"tuile_medicaments"_qs)));
        QCOMPARE(CiblesVisite::solutions().vue(),
                 static_cast<QWidget*>(f.accueil->findChild<LienSolutionsAccueil*>()));
    }

    // Drives one window through two panels, shell, one column and back to two panels. Each switch
    // must replace the previous layout, not hide it.
    void bascule_surRedimensionnement() {
        Fenetre f({900, 700});
        QTRY_COMPARE(f.accueil->disposition(), Disposition::deuxPanneaux);
        // A QPointer becomes null when its widget is destroyed, which lets the test prove later
        // that the old layout is really gone.
        QPointer<QWidget> deuxPanneaux = f.accueil->findChild<QWidget*>(u"accueilDeuxPanneaux"_qs);
        QVERIFY(deuxPanneaux);
        f.accueil->_ouvrirMenu();
        QVERIFY(f.tiroir() != nullptr);

        f.fenetre.resize(1280, 760);
        QTRY_COMPARE(f.accueil->disposition(), Disposition::coque);
        QPointer<CoqueLarge> coque = f.accueil->findChild<CoqueLarge*>();
        QVERIFY(coque);
        // Waited for separately, so the old layout may be destroyed a little after the new
        // disposition is reported.
        QTRY_VERIFY(deuxPanneaux.isNull());
        // The drawer went with the narrow home.
        QCOMPARE(f.tiroir(), nullptr);
        // The drawer's level must leave the navigator too; a leftover one would make the home look
        // covered.
        QCOMPARE(f.navigateur->profondeur(), 1);

        f.fenetre.resize(500, 800);
        QTRY_COMPARE(f.accueil->disposition(), Disposition::colonne);
        QTRY_VERIFY(coque.isNull());
        QVERIFY(f.accueil->findChild<QWidget*>(u"accueilColonne"_qs) != nullptr);

        f.fenetre.resize(900, 700);
        QTRY_COMPARE(f.accueil->disposition(), Disposition::deuxPanneaux);
        QTRY_COMPARE(f.accueil->findChild<QWidget*>(u"accueilColonne"_qs), nullptr);
    }

    // Tile width at 800 is (800 - 2 x 8 - 20) / 2 = 382. The free heights fit (height - 16 - 20 x
    // (rows - 1) - 90) / rows: 474 / 2 = 237 for two rows and 434 / 4 = 108.5 for four. At height
    // 300 that gives 87, raised to 382 / 4.2; at 1000 it gives 437, lowered to 382 / 1.2.
    void grilleDeuxPanneaux_data() {
        QTest::addColumn<QSizeF>("disponible");
        QTest::addColumn<int>("colonnes");
        QTest::addColumn<double>("largeur");
        QTest::addColumn<double>("hauteur");
        QTest::newRow("800 x 600") << QSizeF(800, 600) << 2 << 382.0 << 237.0;
        QTest::newRow("plancher w / 4,2") << QSizeF(800, 300) << 2 << 382.0 << 382.0 / 4.2;
        QTest::newRow("plafond w / 1,2") << QSizeF(800, 1000) << 2 << 382.0 << 382.0 / 1.2;
        QTest::newRow("haute et étroite: une colonne") << QSizeF(300, 600) << 1 << 284.0 << 108.5;
    }
    void grilleDeuxPanneaux() {
        QFETCH(QSizeF, disponible);
        QFETCH(int, colonnes);
        QFETCH(double, largeur);
        QFETCH(double, hauteur);
        const accueil::AccueilEtroit::Grille grille =
            accueil::AccueilEtroit::grilleDeuxPanneaux(disponible);
        QCOMPARE(grille.colonnes, colonnes);
        // The grid holds four tiles, so two columns mean two rows and one column means four.
        QCOMPARE(grille.rangees, 4 / colonnes);
        QCOMPARE(grille.largeurTuile, largeur);
        QCOMPARE(grille.hauteurTuile, hauteur);
        QCOMPARE(grille.espacement, 20.0);
        QCOMPARE(grille.marge, 8.0);
    }

    // The width is 500 - 2 x 15 = 470. Four tiles share the height less two margins and three gaps
    // of 15: (600 - 75) / 4 = 131.25, a ratio of about 3.58. Height 300 gives 56.25 and a ratio
    // above 4.2; height 900 gives 206.25 and a ratio below 3. Both are clamped.
    void grilleColonne_data() {
        QTest::addColumn<QSizeF>("disponible");
        QTest::addColumn<double>("hauteur");
        QTest::newRow("ratio libre") << QSizeF(500, 600) << 131.25;
        QTest::newRow("ratio plafonné à 4,2") << QSizeF(500, 300) << 470.0 / 4.2;
        QTest::newRow("ratio plancher 3") << QSizeF(500, 900) << 470.0 / 3.0;
        // Here (60 - 75) / 4 is negative, and so is the ratio. The lower bound of 3 turns it back
        // into a usable positive height.
        QTest::newRow("hauteur négative: ratio 3") << QSizeF(500, 60) << 470.0 / 3.0;
    }
    void grilleColonne() {
        QFETCH(QSizeF, disponible);
        QFETCH(double, hauteur);
        const accueil::AccueilEtroit::Grille grille =
            accueil::AccueilEtroit::grilleColonne(disponible, 500);
        QCOMPARE(grille.colonnes, 1);
        QCOMPARE(grille.largeurTuile, 470.0);
        QCOMPARE(grille.hauteurTuile, hauteur);
        QCOMPARE(grille.espacement, 15.0);
        QCOMPARE(grille.marge, 15.0);
    }

    // The size is the window's shorter side times a factor: 700 x 0.04 = 28, 650 x 0.06 = 39 and
    // 470 x 0.06 = 28.2.
    void tailleTexteDeuxPanneaux_data() {
        QTest::addColumn<QSizeF>("fenetre");
        QTest::addColumn<double>("taille");
        QTest::newRow("900 x 700: 0,04") << QSizeF(900, 700) << 28.0;
        QTest::newRow("1000 x 650: allongée, 0,06") << QSizeF(1000, 650) << 39.0;
        QTest::newRow("1300 x 470: petite, 0,06") << QSizeF(1300, 470) << 28.2;
    }
    void tailleTexteDeuxPanneaux() {
        QFETCH(QSizeF, fenetre);
        QFETCH(double, taille);
        QCOMPARE(accueil::AccueilEtroit::tailleTexteDeuxPanneaux(fenetre), taille);
    }

    // Each refused size is multiplied by 0.92 while it is above 12. With a threshold of 26, the
    // sizes 30 and 27.6 are refused and 25.392 is kept, on the third try. If nothing fits, the
    // eleventh refusal at about 13.03 leads to about 11.99, which is returned without being tried.
    void texteTuile_boucle_data() {
        QTest::addColumn<double>("depart");
        QTest::addColumn<double>("seuil"); // fits at sizes up to this one; 0: never
        QTest::addColumn<int>("essais");
        QTest::addColumn<double>("retenue");
        QTest::newRow("tient à 30") << 30.0 << 40.0 << 1 << 30.0;
        QTest::newRow("tient à 27,6") << 30.0 << 28.0 << 2 << 27.6;
        QTest::newRow("tient à 25,392") << 30.0 << 26.0 << 3 << 30 * 0.92 * 0.92;
        QTest::newRow("ne tient jamais") << 30.0 << 0.0 << 11 << 30 * std::pow(0.92, 11);
        // At 12 or below the fit test is never called and the starting size comes back as it was,
        // even if the text would not fit.
        QTest::newRow("départ 12: inchangé") << 12.0 << 0.0 << 0 << 12.0;
        QTest::newRow("départ 8: inchangé") << 8.0 << 0.0 << 0 << 8.0;
    }
    void texteTuile_boucle() {
        QFETCH(double, depart);
        QFETCH(double, seuil);
        QFETCH(int, essais);
        QFETCH(double, retenue);
        QList<double> tailles;
        // The lambda replaces the real text measurement, so the loop is tested without depending
        // on fonts, and it records every size tried.
        const double resultat = TexteTuile::tailleAjustee(depart, [&](double taille) {
            tailles.append(taille);
            return taille <= seuil;
        });
        QCOMPARE(tailles.size(), essais);
        QCOMPARE(resultat, retenue);
        // Confirms how the loop stops: the last size tried was still above 12, and the returned
        // one has passed that limit.
        if (essais == 11)
            QVERIFY(resultat <= 12 && tailles.last() > 12);
    }

    void texteTuile_mesure() {
        QFont police;
        police.setBold(true);
        const QString texte = u"Laboratoires et imagerie médicale"_qs;
        // Wide enough for the whole text on one line, so only the height of a single line matters
        // here.
        QVERIFY(TexteTuile::tient(texte, 20, QSizeF(2000, TexteTuile::hauteurLibre), police));
        // One word wider than the area.
        QVERIFY(!TexteTuile::tient(texte, 20, QSizeF(20, TexteTuile::hauteurLibre), police));
        // Every word fits, the wrapped text is too tall.
        QVERIFY(!TexteTuile::tient(texte, 20, QSizeF(200, 5), police));

        QWidget cadre;
        auto* libelle = new TexteTuile(texte, 30, &cadre);
        libelle->setGeometry(0, 0, 140, 70);
        cadre.show();
        // The fitting happens once the label has its geometry, hence the wait. At 30 the text
        // cannot fit in 140 x 70, so the size must drop.
        QTRY_VERIFY(libelle->tailleRetenue() < 30);
        const QSizeF zone = libelle->contentsRect().size();
        // Two outcomes are valid: the text fits at the chosen size, or the size reached the lower
        // limit, where fitting is no longer promised. This keeps the test independent of the
        // installed font.
        QVERIFY(libelle->tailleRetenue() <= 12 ||
                TexteTuile::tient(texte, libelle->tailleRetenue(), zone, libelle->font()));
    }

    // Tile labels at the home's window sizes, measured in pixels: one column, 0.07 times
    // the window's shorter side; two panels, the fitted size from the shorter side times
    // its factor. The label's text fits its tile at the size its font has.
    void libellesTuiles_enPixels_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QString>("langue");
        QTest::addColumn<double>("depart");
        QTest::addColumn<int>("lignesLaboratoires"); // 0: not checked
        QTest::addColumn<bool>("tient");
        QTest::newRow("500 x 800 fr") << QSize(500, 800) << u"fr"_qs << 35.0 << 2 << true;
        QTest::newRow("500 x 800 en") << QSize(500, 800) << u"en"_qs << 35.0 << 2 << true;
        // The one-column labels do not fit themselves: the German one takes three lines.
        QTest::newRow("500 x 800 de") << QSize(500, 800) << u"de"_qs << 35.0 << 3 << false;
        QTest::newRow("420 x 700 fr") << QSize(420, 700) << u"fr"_qs << 29.4 << 0 << true;
        QTest::newRow("900 x 700 fr, deux panneaux")
            << QSize(900, 700) << u"fr"_qs << 28.0 << 0 << true;
        QTest::newRow("900 x 700 de, deux panneaux")
            << QSize(900, 700) << u"de"_qs << 28.0 << 0 << true;
        QTest::newRow("1300 x 470 fr, deux panneaux")
            << QSize(1300, 470) << u"fr"_qs << 28.2 << 0 << true;
    }
    void libellesTuiles_enPixels() {
        QFETCH(QSize, taille);
        QFETCH(QString, langue);
        QFETCH(double, depart);
        QFETCH(int, lignesLaboratoires);
        QFETCH(bool, tient);
        // Set before the window is built, so the labels are created and measured in the language
        // of the row.
        choisirLangue(langue);
        Fenetre f(taille);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
        QTRY_VERIFY(f.accueil->disposition() != Disposition::coque);
        const bool colonne = f.accueil->disposition() == Disposition::colonne;
        // Waits until the layout has given the tiles a height; measuring earlier would compare the
        // text with an empty area.
        QTRY_VERIFY(f.accueil->findChild<QPushButton*>(u"tuile_medicaments"_qs)->height() > 0);
        const QList<QLabel*> libelles = f.accueil->findChildren<QLabel*>(u"libelleTuile"_qs);
        QCOMPARE(libelles.size(), 4);
        for (QLabel* libelle : libelles) {
            const QFont police = libelle->font();
            QVERIFY(police.bold());
            if (colonne) {
                // Pixel sizes are whole numbers, so the computed size is rounded: 29.4 becomes 29.
                QCOMPARE(police.pixelSize(), qRound(depart));
            } else {
                // This cast is not checked at run time and relies on the two-panel labels being
                // TexteTuile, so it must stay in this branch.
                auto* ajuste = static_cast<TexteTuile*>(libelle);
                QCOMPARE(ajuste->tailleDepart(), depart);
                QVERIFY(ajuste->tailleRetenue() <= depart);
                QCOMPARE(police.pixelSize(), qRound(ajuste->tailleRetenue()));
            }
            const QRectF zone = libelle->contentsRect();
            // The width is the label's own, while the huge height leaves the wrapped text
            // unbounded, so the result is its true height.
            const QRectF bloc = QFontMetricsF(police).boundingRect(
                QRectF(0, 0, zone.width(), 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                libelle->text());
            // Width is checked as well, because a single word wider than the area cannot be
            // wrapped. A row with tient false skips the check; it does not require the text to
            // overflow.
            QVERIFY2(!tient || (bloc.width() <= zone.width() && bloc.height() <= zone.height()),
                     qPrintable(u"%1: %2 x %3 in %4 x %5"_qs.arg(libelle->text())
                                    .arg(bloc.width())
                                    .arg(bloc.height())
                                    .arg(zone.width())
                                    .arg(zone.height())));
        }
        if (lignesLaboratoires > 0) {
            QLabel* laboratoires =
                f.accueil->findChild<QPushButton*>(u"tuile_laboratoires"_qs)->findChild<QLabel*>();
            const QFontMetricsF mesures(laboratoires->font());
            const QRectF bloc =
                mesures.boundingRect(QRectF(0, 0, laboratoires->contentsRect().width(), 1e6),
                                     Qt::AlignHCenter | Qt::TextWordWrap, laboratoires->text());
            // The line count is the block height divided by the line spacing, rounded because the
            // last line may not include the full spacing.
            QCOMPARE(qRound(bloc.height() / mesures.lineSpacing()), lignesLaboratoires);
        }
        QCOMPARE(taillesEnPoints(&f.fenetre), QStringList());
    }

    // The white panel of the one column is as wide as the scroll area's viewport, also
    // when the narrower layout made for a scrollbar fits after all; the tiles stay centred.
    void colonne_panneauPleineLargeur_data() {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("500 x 800") << QSize(500, 800);
        QTest::newRow("défile: 440 x 500") << QSize(440, 500);
        QTest::newRow("tient sans la barre: 420 x 710") << QSize(420, 710);
    }
    void colonne_panneauPleineLargeur() {
        QFETCH(QSize, taille);
        Fenetre f(taille);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
        QTRY_COMPARE(f.accueil->disposition(), Disposition::colonne);
        auto* defilement = f.accueil->findChild<QScrollArea*>(u"defilementAccueil"_qs);
        const QWidget* panneau = f.accueil->findChild<QWidget*>(u"panneauBlanc"_qs);
        const QWidget* tuile = f.accueil->findChild<QPushButton*>(u"tuile_medicaments"_qs);
        QTRY_COMPARE(panneau->width(), defilement->viewport()->width());
        const QRect zone(tuile->mapTo(panneau, QPoint(0, 0)), tuile->size());
        // QRect::right() is left + width - 1, hence the extra 1. In a panel 500 wide, a tile 470
        // wide at 15 ends at 484 and leaves 500 - 1 - 484 = 15. One pixel of difference is allowed
        // for an odd remainder.
        QVERIFY(std::abs(zone.left() - (panneau->width() - 1 - zone.right())) <= 1);
    }

    void tuile_ouvreLaSectionSurLaRacine_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("page");
        QTest::newRow("médicaments") << u"tuile_medicaments"_qs << u"MedicamentsPage"_qs;
        QTest::newRow("pharmacies") << u"tuile_pharmacies"_qs << u"PharmaciesPage"_qs;
        QTest::newRow("infrastructures")
            << u"tuile_infrastructures"_qs << u"InfrastructuresMedicalesPage"_qs;
        QTest::newRow("bannière des solutions")
            << u"LienSolutionsAccueil"_qs << u"SolutionsPage"_qs;
    }
    void tuile_ouvreLaSectionSurLaRacine() {
        QFETCH(QString, bouton);
        QFETCH(QString, page);
        Fenetre f({900, 700});
        QTRY_COMPARE(f.accueil->disposition(), Disposition::deuxPanneaux);
        // The solutions banner is found by name as a QPushButton like the tiles, so one test body
        // serves all rows.
        auto* cible = f.accueil->findChild<QPushButton*>(bouton);
        QVERIFY(cible != nullptr);
        QTest::mouseClick(cible, Qt::LeftButton);
        QCOMPARE(f.navigateur->profondeur(), 2);
        // The page is identified by its object name, so the test needs no header for each section.
        QCOMPARE(f.navigateur->pageCourante()->objectName(), page);
    }

    void laboratoires_aVenir_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("message");
        QTest::newRow("fr") << u"fr"_qs << u"Laboratoires et imagerie médicale"_qs << u"À venir"_qs;
        QTest::newRow("en") << u"en"_qs << u"Laboratories and medical imaging"_qs
                            << u"Coming soon"_qs;
        QTest::newRow("de") << u"de"_qs << u"Labore und medizinische Bildgebung"_qs
                            << u"Demnächst"_qs;
    }
    void laboratoires_aVenir() {
        QFETCH(QString, langue);
        QFETCH(QString, libelle);
        QFETCH(QString, message);
        Fenetre f({500, 800});
        // Changed after the window was built in French, so this also checks that the existing tile
        // label is translated again.
        choisirLangue(langue);
        auto* tuile = f.accueil->findChild<QPushButton*>(u"tuile_laboratoires"_qs);
        QTRY_COMPARE(tuile->findChild<QLabel*>()->text(), libelle);
        QTest::mouseClick(tuile, Qt::LeftButton);
        BarreMessage* barre = BarreMessage::courante(f.accueil);
        QVERIFY(barre != nullptr);
        QCOMPARE(barre->texte(), message);
        QCOMPARE(barre->duree(), std::chrono::milliseconds(4000));
        // The tile only shows a message; no page may be pushed.
        QCOMPARE(f.navigateur->profondeur(), 1);
        // Hidden by hand so that the row does not end with a message still due to stay for four
        // seconds.
        barre->masquer();
    }

    void menu_ouvrirEtFermer() {
        Fenetre f({900, 700});
        QTRY_COMPARE(f.accueil->disposition(), Disposition::deuxPanneaux);
        f.accueil->_ouvrirMenu();
        QVERIFY(f.tiroir() != nullptr);
        QCOMPARE(f.tiroir()->panneau()->width(), 400);
        // Opening again while the drawer is open must do nothing; a second drawer would make the
        // depth 3.
        f.accueil->_ouvrirMenu();
        QCOMPARE(f.navigateur->profondeur(), 2);
        f.accueil->_fermerMenu();
        QCOMPARE(f.tiroir(), nullptr);
        QCOMPARE(f.navigateur->profondeur(), 1);
        // Closing with no drawer open must not pop anything, as the only page left is the home
        // itself.
        f.accueil->_fermerMenu();
        QCOMPARE(f.navigateur->profondeur(), 1);
        // The picture opens it too.
        QTest::mouseClick(f.accueil->findChild<QPushButton*>(u"imageMenu"_qs), Qt::LeftButton);
        QVERIFY(f.tiroir() != nullptr);
    }

    void menu_rienEnLargeNiSousUnePage() {
        Fenetre large({1280, 760});
        QTRY_COMPARE(large.accueil->disposition(), Disposition::coque);
        // The shell has no drawer, so the request is ignored and the depth stays at 1.
        large.accueil->_ouvrirMenu();
        QCOMPARE(large.navigateur->profondeur(), 1);

        Fenetre etroite({500, 800});
        etroite.navigateur->push(new QWidget);
        etroite.accueil->_ouvrirMenu();
        // The depth of 2 is the home plus the page pushed above; a drawer would have made it 3.
        QCOMPARE(etroite.navigateur->profondeur(), 2);
        QCOMPARE(etroite.tiroir(), nullptr);
    }

    void menu_entreesEtCibles() {
        Fenetre f({500, 800});
        f.accueil->_ouvrirMenu();
        auto* fond = qobject_cast<FondTiroir*>(f.tiroir()->contenu());
        QVERIFY(fond != nullptr);
        // The drawer's width follows the window: 375 here at 500 wide, against 400 in the 900 wide
        // window of menu_ouvrirEtFermer.
        QCOMPARE(fond->largeur(), 375);
        // Compares the order as well as the titles. The parentheses around the list are needed
        // because the macro would otherwise split its argument at the commas.
        QCOMPARE(titresVisibles(fond),
                 (QStringList{u"Actualités"_qs, u"Visite guidée"_qs, u"Solutions informatiques"_qs,
                              u"Espace médecin"_qs, u"Espace pharmacie"_qs,
                              u"Vérifier une ordonnance"_qs, u"Nous envoyer un e-mail"_qs,
                              u"Notre site web"_qs, u"Sources et avertissement"_qs, u"Langue"_qs,
                              u"À propos de Sorvane"_qs}));
        QCOMPARE(CiblesVisite::langue().vue(),
                 static_cast<QWidget*>(fond->findChild<EntreeMenuLangue*>()));
        // These two targets only have to lie somewhere inside the drawer, while the language
        // target above must be the entry itself.
        QVERIFY(fond->isAncestorOf(CiblesVisite::inscription().vue()));
        QVERIFY(fond->isAncestorOf(CiblesVisite::verifier().vue()));
    }

    void menu_visiteGuidee() {
        Fenetre f({500, 800});
        f.accueil->_ouvrirMenu();
        // The counter runs on across tests, so the check is on its increase and not on a fixed
        // value.
        const int avant = VisiteGuidee::revisions();
        QTest::mouseClick(f.tiroir()->findChild<QPushButton*>(u"entreeVisite"_qs), Qt::LeftButton);
        QCOMPARE(f.tiroir(), nullptr);
        // The drawer is already closed at this point, but the tour may start later, so the counter
        // is polled.
        QTRY_COMPARE(VisiteGuidee::revisions(), avant + 1);
    }

    // Writes pictures for a person to look at and compares nothing. With a folder named, it saves
    // four pictures in each of three languages, twelve in all.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        const auto enregistrer = [&](QWidget& fenetre, const QString& nom, const QString& langue) {
            QTest::qWait(50);
            // A failed save returns from the lambda only. The failure is recorded, but the
            // remaining pictures are still attempted.
            QVERIFY(fenetre.grab().save(dossier + u"/"_qs + nom + u"_"_qs + langue + u".png"_qs));
        };
        for (const QString& langue : {u"fr"_qs, u"en"_qs, u"de"_qs}) {
            choisirLangue(langue);
            Fenetre colonne({500, 800});
            QVERIFY(QTest::qWaitForWindowExposed(&colonne.fenetre));
            enregistrer(colonne.fenetre, u"accueil_colonne"_qs, langue);
            colonne.accueil->_ouvrirMenu();
            enregistrer(colonne.fenetre, u"accueil_tiroir"_qs, langue);
            // Closed first so that the next page is pushed on the home and not on top of the open
            // drawer.
            colonne.accueil->_fermerMenu();
            colonne.navigateur->push(new SourcesPage);
            enregistrer(colonne.fenetre, u"sources_etroite"_qs, langue);

            Fenetre deuxPanneaux({900, 700});
            QVERIFY(QTest::qWaitForWindowExposed(&deuxPanneaux.fenetre));
            enregistrer(deuxPanneaux.fenetre, u"accueil_deux_panneaux"_qs, langue);
        }
    }

    // The counts 0, 1 and 3 cover the plain title, the singular and the plural in each language.
    void boutonActualites_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<int>("nonLues");
        QTest::addColumn<QString>("infobulle");
        QTest::newRow("fr 0") << u"fr"_qs << 0 << u"Actualités"_qs;
        QTest::newRow("fr 1") << u"fr"_qs << 1 << u"1 nouvelle actualité"_qs;
        QTest::newRow("fr 3") << u"fr"_qs << 3 << u"3 nouvelles actualités"_qs;
        QTest::newRow("en 0") << u"en"_qs << 0 << u"News"_qs;
        QTest::newRow("en 1") << u"en"_qs << 1 << u"1 new item"_qs;
        QTest::newRow("en 3") << u"en"_qs << 3 << u"3 new items"_qs;
        QTest::newRow("de 0") << u"de"_qs << 0 << u"Neuigkeiten"_qs;
        QTest::newRow("de 1") << u"de"_qs << 1 << u"1 neue Mitteilung"_qs;
        QTest::newRow("de 3") << u"de"_qs << 3 << u"3 neue Mitteilungen"_qs;
    }
    void boutonActualites() {
        QFETCH(QString, langue);
        QFETCH(int, nonLues);
        QFETCH(QString, infobulle);
        choisirLangue(langue);
        QWidget parent;
        auto* bouton = new BoutonActualites(Qt::black, &parent);
        parent.show();
        // The parent is shown first because a child of a hidden window is never visible, and the
        // check would then prove nothing. The button hides itself while the list is empty.
        QVERIFY(!bouton->isVisible());
        // The list has three items in every row and only the unread count varies. With no unread
        // item the button is still visible, under its plain title.
        Actualites::publier(nouvelles({{10, false}, {11, false}, {12, false}}), nonLues);
        QVERIFY(bouton->isVisible());
        QCOMPARE(bouton->toolTip(), infobulle);
        QCOMPARE(CiblesVisite::actualites().vue(), static_cast<QWidget*>(bouton));
    }
};

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestAppHome)
#include "test_app_home.moc"
