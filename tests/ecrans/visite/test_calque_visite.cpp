// The tour overlay: where hole, bubble and arrow go (pure geometry), the keyboard, the
// moves through the steps and the drawer, the bubble's texts and what the veil paints.

#include "donnees/generated/l10n.h"
#include "ecrans/visite/bulle_visite.h"
#include "ecrans/visite/calque_visite.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/fleche_visite.h"
#include "ecrans/visite/geometrie_visite.h"
#include "ecrans/visite/voile_visite.h"
#include "fenetre_test.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using visite::Cote;
using visite::Visite;

// Lets Cote be a column of a QTest table. The macro specialises a Qt template and so has to stand
// outside any namespace of ours.
Q_DECLARE_METATYPE(visite::Cote)

namespace {

// Pure green leaves one channel to compare once the black veil lies over it.
const QColor vert = QColor::fromRgb(0, 255, 0);

// A window laid out as the application's: the root navigator, the overlay layer above it.
// Its first page is plain green.
struct Fenetre {
    // The pointers below have no owner until the constructor adds them to this window's layout,
    // which makes them its children; they are then freed with it.
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    CoucheSuperposee* couche = new CoucheSuperposee;
    QWidget* page = new QWidget;

    explicit Fenetre(QSize taille) {
        auto* pile = new QStackedLayout(&fenetre);
        // By default the layout would show one of its two widgets at a time. StackAll keeps the
        // navigator visible under the layer.
        pile->setStackingMode(QStackedLayout::StackAll);
        pile->addWidget(couche);
        pile->addWidget(navigateur);
        couche->raise();
        // A plain child widget does not paint its palette's background unless told to, and the
        // pixels read in rendu need the green.
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, vert);
        page->setPalette(palette);
        navigateur->push(page);
        fenetre.resize(taille);
        fenetre.show();
        // The keyboard tests look at QApplication::focusWidget(), which is null while no window is
        // active.
        QApplication::setActiveWindow(&fenetre);
    }
};

// How an overlay ended.
struct Suivi {
    // Kept apart from resultat, which may be empty both before the end and as an answer.
    bool fini = false;
    std::optional<bool> resultat;
};

// The parameters are taken by value because a coroutine goes on after its caller has returned;
// references would then point to nothing.
QCoro::Task<void> suivre(QPointer<Visite> calque, std::shared_ptr<Suivi> suivi) {
    QCoro::Task<std::optional<bool>> fin = calque->resultat();
    suivi->resultat = co_await fin;
    // Set last, so a test that sees it true can read resultat.
    suivi->fini = true;
}

// The zone is a function, asked when the tour measures the step, so a test may give a different
// answer over time or record the call. This one gives the same rectangle each time.
EtapeVisite etapeSur(QRect zone, QString titre = u"Titre"_s) {
    EtapeVisite etape;
    etape.zone = [zone] { return std::optional<QRect>(zone); };
    etape.icone = u"info"_s;
    etape.titre = std::move(titre);
    etape.texte = u"Texte de l'étape."_s;
    return etape;
}

// Neither zone nor target: the step has no hole and its bubble goes to the middle of the window.
EtapeVisite etapeAuCentre(QString titre = u"Au centre"_s) {
    EtapeVisite etape;
    etape.icone = u"auto_awesome"_s;
    etape.titre = std::move(titre);
    etape.texte = u"Sans cible."_s;
    return etape;
}

// Shows an overlay over f and follows it to its end.
std::shared_ptr<Suivi> montrer(Fenetre& f, Visite* calque) {
    // Shared between the test and the coroutine, so it stays alive whichever of them ends first.
    auto suivi = std::make_shared<Suivi>();
    f.couche->ajouter(calque);
    // The following runs by itself while the test goes on; the test learns of the end through
    // suivi.
    socle::sansAttendre(suivre(calque, suivi), "Suivi de la visite");
    return suivi;
}

// Sends a key press without its release, and can mark it as auto-repeated as a held key does. The
// event is handled before the function returns.
void appuyer(QWidget* cible, Qt::Key touche, bool repetee = false) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(), repetee);
    QApplication::sendEvent(cible, &appui);
}

// Compares channel by channel, leaving alpha out. The tolerance absorbs rounding in the blending.
bool prochesCouleurs(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestCalqueVisite final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Without animations a move does not depend on how fast the machine draws.
        RouteModale::definirAnimationsActives(false);
        appliquerLangue(u"fr"_s);
    }

    // The drawer's wait is shared by all overlays, and some tests set their own.
    void cleanup() { Visite::definirAttenteMenu(std::chrono::milliseconds(350)); }

    // A null rectangle stands for no target or no hole. The hole is the target with 6 added on
    // each side, then cut to the window: (20, 300, 100, 40) becomes (14, 294, 112, 52).
    void geometrie_data() {
        QTest::addColumn<QSizeF>("ecran");
        QTest::addColumn<QRectF>("cible");
        QTest::addColumn<QRectF>("trou");
        QTest::addColumn<Cote>("cote");
        QTest::addColumn<qreal>("largeur");
        QTest::addColumn<QPointF>("coin");
        const QSizeF grande(1280, 760);
        // Bubble height 100 wherever a corner is checked.
        QTest::newRow("fenêtre de 300: bulle de 268, au centre")
            << QSizeF(300, 600) << QRectF() << QRectF() << Cote::centre << qreal(268)
            << QPointF(16, 250);
        QTest::newRow("étroite près du bord droit: à gauche")
            << grande << QRectF(QPointF(1246, 106), QPointF(1264, 124))
            << QRectF(QPointF(1240, 100), QPointF(1270, 130)) << Cote::gauche << qreal(360)
            << QPointF(868, 65);
        QTest::newRow("petite à gauche: à droite")
            << grande << QRectF(20, 300, 100, 40) << QRectF(14, 294, 112, 52) << Cote::droite
            << qreal(360) << QPointF(138, 270);
        QTest::newRow("large, centre sous 0,55 H: dessus")
            << grande << QRectF(300, 600, 600, 40) << QRectF(294, 594, 612, 52) << Cote::dessus
            << qreal(360) << QPointF(420, 482);
        QTest::newRow("large, plus haut: dessous")
            << grande << QRectF(300, 300, 600, 40) << QRectF(294, 294, 612, 52) << Cote::dessous
            << qreal(360) << QPointF(420, 358);
        QTest::newRow("moitié dehors: trou coupé à la fenêtre, à gauche")
            << grande << QRectF(1260, 700, 40, 100)
            << QRectF(QPointF(1254, 694), QPointF(1280, 760)) << Cote::gauche << qreal(360)
            << QPointF(882, 644);
        QTest::newRow("tout dehors: pas de trou")
            << grande << QRectF(1300, 100, 20, 20) << QRectF() << Cote::centre << qreal(360)
            << QPointF(460, 330);
        QTest::newRow("dessus, trop haut: bornée à 16")
            << QSizeF(800, 220) << QRectF(100, 106, 600, 40) << QRectF(94, 100, 612, 52)
            << Cote::dessus << qreal(360) << QPointF(220, 16);
    }

    void geometrie() {
        QFETCH(QSizeF, ecran);
        QFETCH(QRectF, cible);
        QFETCH(QRectF, trou);
        QFETCH(Cote, cote);
        QFETCH(qreal, largeur);
        QFETCH(QPointF, coin);
        const std::optional<QRectF> attendu = trou.isNull() ? std::nullopt : std::optional(trou);
        // The calls follow the order in which the values depend on each other: hole, width, side,
        // width kept for that side, corner.
        const std::optional<QRectF> obtenu =
            visite::trou(cible.isNull() ? std::nullopt : std::optional(cible), ecran);
        QCOMPARE(obtenu, attendu);
        const qreal avant = visite::largeurBulle(ecran);
        const Cote choisi = visite::choisirCote(obtenu, ecran, avant);
        QCOMPARE(choisi, cote);
        const qreal retenue = visite::largeurPourCote(avant, obtenu, choisi);
        QCOMPARE(retenue, largeur);
        QCOMPARE(visite::positionBulle(obtenu, choisi, QSizeF(retenue, 100), ecran, {}), coin);
    }

    void geometrie_fleche() {
        const QSizeF ecran(1280, 760);
        // The tip stands 3 from the hole and the base 13, with 11 on either side of the hole's
        // centre. On the right: 140 + 3 = 143, 140 + 13 = 153, and 110 - 11 = 99 to 110 + 11 =
        // 121.
        const QRectF trou(100, 100, 40, 20);
        QCOMPARE(visite::pointsFleche(trou, Cote::droite, ecran, 360),
                 QPolygonF({{153, 99}, {143, 110}, {153, 121}}));
        QCOMPARE(visite::pointsFleche(trou, Cote::gauche, ecran, 360),
                 QPolygonF({{87, 99}, {97, 110}, {87, 121}}));
        // Over a bubble pushed to the left edge, the arrow keeps 24 from its end.
        QCOMPARE(visite::pointsFleche(QRectF(0, 100, 20, 20), Cote::dessous, ecran, 360),
                 QPolygonF({{29, 133}, {40, 123}, {51, 133}}));
        QCOMPARE(visite::pointsFleche(trou, Cote::dessus, ecran, 360),
                 QPolygonF({{109, 87}, {120, 97}, {131, 87}}));
        // Without a side or without a hole there is nothing to point at, and the polygon is empty.
        QVERIFY(visite::pointsFleche(trou, Cote::centre, ecran, 360).isEmpty());
        QVERIFY(visite::pointsFleche(std::nullopt, Cote::droite, ecran, 360).isEmpty());
    }

    // Keys count on key-down only: a held Right moves one step, Left on the first step
    // and other keys do nothing, Escape closes.
    void clavier() {
        Fenetre f({800, 600});
        QList<EtapeVisite> etapes;
        // Four steps leave room for the repeated keys to show: if they counted, the tour would
        // stand on step 3 instead of 1.
        for (int i = 0; i < 4; ++i)
            etapes.append(etapeSur(QRect(100 + 50 * i, 100, 30, 30)));
        auto* calque = new Visite(etapes, {}, {});
        const auto suivi = montrer(f, calque);
        // The first step is itself reached by a move, and keys are sent once it has ended.
        QTRY_VERIFY(!calque->enMouvement());
        QCOMPARE(calque->etapeCourante(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(calque));

        appuyer(calque, Qt::Key_Left);
        appuyer(calque, Qt::Key_A);
        QCOMPARE(calque->etapeCourante(), 0);
        // Checked without waiting: an ignored key must not even begin a move.
        QVERIFY(!calque->enMouvement());

        appuyer(calque, Qt::Key_Right);
        appuyer(calque, Qt::Key_Right, true);
        appuyer(calque, Qt::Key_Right, true);
        QTRY_VERIFY(!calque->enMouvement());
        QCOMPARE(calque->etapeCourante(), 1);
        appuyer(calque, Qt::Key_Space);
        QTRY_COMPARE(calque->etapeCourante(), 2);
        appuyer(calque, Qt::Key_Left);
        QTRY_COMPARE(calque->etapeCourante(), 1);

        appuyer(calque, Qt::Key_Escape);
        QTRY_VERIFY(suivi->fini);
        // True because at least one step was shown, even though the tour was left before its end.
        QCOMPARE(suivi->resultat, std::optional<bool>(true));
    }

    // Escape during a move (here the drawer's wait) closes at once with what was shown
    // so far; the move then stops without touching the state.
    void echapPendantUnMouvement_data() {
        QTest::addColumn<bool>("premiereMontree");
        QTest::newRow("avant toute étape") << false;
        QTest::newRow("après la première") << true;
    }
    void echapPendantUnMouvement() {
        QFETCH(bool, premiereMontree);
        // Long enough for Escape to arrive while the move is still waiting for the drawer.
        Visite::definirAttenteMenu(std::chrono::milliseconds(200));
        Fenetre f({800, 600});
        EtapeVisite dansMenu = etapeSur(QRect(10, 10, 30, 30));
        dansMenu.dansMenu = true;
        QList<EtapeVisite> etapes{dansMenu};
        if (premiereMontree)
            etapes.prepend(etapeAuCentre());
        int ouvertures = 0;
        auto* calque = new Visite(etapes, [&] { ++ouvertures; }, {});
        const auto suivi = montrer(f, calque);
        if (premiereMontree) {
            QTRY_VERIFY(!calque->enMouvement());
            appuyer(calque, Qt::Key_Right);
        }
        // The opening callback comes before the wait, so seeing it called places the test inside
        // the move.
        QTRY_COMPARE(ouvertures, 1);
        QVERIFY(calque->enMouvement());
        appuyer(calque, Qt::Key_Escape);
        QTRY_VERIFY(suivi->fini);
        // The answer says whether a step had been shown, not whether the tour was completed.
        QCOMPARE(suivi->resultat, std::optional<bool>(premiereMontree));
    }

    // Steps whose target is off the window are skipped; with none left the overlay closes
    // with false.
    void etapesIntrouvables() {
        Fenetre f({800, 600});
        // Not attached to any widget, so the step that uses it has no place. The step holds just a
        // pointer to it, and the tour has to end before the key goes out of scope.
        CleVisite sansVue(u"sans vue"_s);
        EtapeVisite orpheline;
        orpheline.cible = &sansVue;
        auto* calque = new Visite({etapeSur(QRect(900, 100, 20, 20)), orpheline,
                                   etapeSur(QRect(100, 100, 20, 20), u"Visible"_s)},
                                  {}, {});
        const auto suivi = montrer(f, calque);
        QTRY_VERIFY(!calque->enMouvement());
        // The index counts in the full list: the skipped steps keep their numbers 0 and 1.
        QCOMPARE(calque->etapeCourante(), 2);
        // Back: nothing before it, the step stays.
        appuyer(calque, Qt::Key_Left);
        QTRY_VERIFY(!calque->enMouvement());
        QCOMPARE(calque->etapeCourante(), 2);
        QVERIFY(!suivi->fini);
        appuyer(calque, Qt::Key_Escape);
        QTRY_VERIFY(suivi->fini);

        // The target ends at x = -30, and the 6 added around it do not bring it into the window.
        auto* vide = new Visite({etapeSur(QRect(-50, 100, 20, 20))}, {}, {});
        const auto rien = montrer(f, vide);
        QTRY_VERIFY(rien->fini);
        QCOMPARE(rien->resultat, std::optional<bool>(false));
    }

    // A target below the visible part of a scroll area is scrolled into view.
    void cibleDefilee() {
        Fenetre f({400, 300});
        auto* zone = new QScrollArea(f.page);
        // A frame would take some of the height and shift the expected position.
        zone->setFrameShape(QFrame::NoFrame);
        zone->setGeometry(f.page->rect());
        auto* contenu = new QWidget;
        contenu->resize(380, 2000);
        auto* bouton = new QPushButton(u"Loin"_s, contenu);
        bouton->setGeometry(20, 1500, 100, 30);
        zone->setWidget(contenu);
        zone->show();
        CleVisite cle(u"loin"_s);
        cle.attacher(bouton);
        EtapeVisite etape = etapeAuCentre();
        // With a target set, the step no longer belongs in the middle: its place is measured from
        // the widget.
        etape.cible = &cle;
        auto* calque = new Visite({etape}, {}, {});
        const auto suivi = montrer(f, calque);
        QTRY_VERIFY(!calque->enMouvement());
        QVERIFY(!suivi->fini);
        // At 0.2 of the visible height: (300 - 30) * 0.2 from the top.
        QCOMPARE(bouton->mapTo(&f.fenetre, QPoint(0, 0)).y(), 54);
        // A hole shows that the button was measured after the scrolling; before it, the button lay
        // outside the window.
        QTRY_VERIFY(calque->voile()->trou().has_value());
        appuyer(calque, Qt::Key_Escape);
        QTRY_VERIFY(suivi->fini);
    }

    // Forwards into the drawer it opens; back out of it, it closes the drawer and waits
    // before it measures the earlier target.
    void tiroir() {
        Visite::definirAttenteMenu(std::chrono::milliseconds(100));
        Fenetre f({800, 600});
        QElapsedTimer horloge;
        horloge.start();
        QStringList journal;
        // -1 means not yet; both are milliseconds.
        qint64 fermeA = -1;
        qint64 mesureApres = -1;
        EtapeVisite dehors = etapeSur(QRect(100, 100, 30, 30));
        dehors.zone = [&]() -> std::optional<QRect> {
            journal.append(u"mesure dehors"_s);
            // Keeps the first measurement after the closing and ignores later ones. Those made
            // while going forwards come before any closing and are not timed.
            if (fermeA >= 0 && mesureApres < 0)
                mesureApres = horloge.elapsed() - fermeA;
            return QRect(100, 100, 30, 30);
        };
        EtapeVisite dedans = etapeSur(QRect(10, 300, 200, 40));
        dedans.dansMenu = true;
        auto* calque = new Visite(
            {dehors, dedans}, [&] { journal.append(u"ouvrir"_s); },
            [&] {
                journal.append(u"fermer"_s);
                fermeA = horloge.elapsed();
            });
        const auto suivi = montrer(f, calque);
        QTRY_VERIFY(!calque->enMouvement());
        appuyer(calque, Qt::Key_Right);
        QTRY_VERIFY(!calque->enMouvement());
        QCOMPARE(calque->etapeCourante(), 1);
        QVERIFY(calque->menuOuvert());
        QCOMPARE(journal.count(u"ouvrir"_s), 1);
        // Focus taken back from the drawer.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(calque));

        // From here the journal holds the way back alone, so its first entry tells which came
        // first, closing or measuring.
        journal.clear();
        appuyer(calque, Qt::Key_Left);
        QTRY_VERIFY(!calque->enMouvement());
        QCOMPARE(calque->etapeCourante(), 0);
        QVERIFY(!calque->menuOuvert());
        QCOMPARE(journal.first(), u"fermer"_s);
        // The wait is 100 ms; the 10 ms of slack allow for timers that fire slightly early.
        QVERIFY2(mesureApres >= 90, qPrintable(QString::number(mesureApres)));
        appuyer(calque, Qt::Key_Escape);
        QTRY_VERIFY(suivi->fini);
    }

    // The bubble: counter and its spoken form from two steps on, the button's text on the
    // last step, the close button; taps on the veil and the bubble go on.
    void bulle_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("compteur");
        QTest::addColumn<QString>("suivant");
        QTest::addColumn<QString>("termine");
        QTest::addColumn<QString>("fermer");
        QTest::newRow("fr") << u"fr"_s << u"Étape 1 sur 3"_s << u"Suivant"_s << u"Terminé"_s
                            << u"Fermer la visite"_s;
        QTest::newRow("en") << u"en"_s << u"Step 1 of 3"_s << u"Next"_s << u"Done"_s
                            << u"Close the tour"_s;
        QTest::newRow("de") << u"de"_s << u"Schritt 1 von 3"_s << u"Weiter"_s << u"Fertig"_s
                            << u"Einführung schließen"_s;
    }
    void bulle() {
        QFETCH(QString, langue);
        QFETCH(QString, compteur);
        QFETCH(QString, suivant);
        QFETCH(QString, termine);
        QFETCH(QString, fermer);
        appliquerLangue(langue);
        Fenetre f({800, 600});
        // The steps differ on purpose: the first has no hole, the second has one, and the third is
        // the last, where the button's text changes.
        auto* calque = new Visite({etapeAuCentre(u"Un"_s), etapeSur(QRect(100, 100, 30, 30)),
                                   etapeSur(QRect(300, 300, 30, 30), u"Trois"_s)},
                                  {}, {});
        const auto suivi = montrer(f, calque);
        visite::Bulle* bulle = calque->bulle();
        QTRY_VERIFY(bulle->isVisible());
        QCOMPARE(bulle->titre()->text(), u"Un"_s);
        QVERIFY(bulle->compteur()->isVisible());
        QCOMPARE(bulle->compteur()->accessibleName(), compteur);
        QCOMPARE(bulle->boutonSuivant()->text(), suivant);
        QCOMPARE(bulle->boutonFermer()->toolTip(), fermer);
        // No hole in the middle: no arrow.
        QVERIFY(!calque->fleche()->isVisible());

        // The corner of the veil is well away from the centred bubble, so the veil itself gets the
        // click.
        QTest::mouseClick(calque->voile(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(calque->etapeCourante(), 1);
        QTRY_VERIFY(calque->fleche()->isVisible());
        // The same bubble serves all steps. The point is near its corner, to hit the bubble rather
        // than one of its buttons.
        QTest::mouseClick(bulle, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(calque->etapeCourante(), 2);
        QTRY_COMPARE(bulle->titre()->text(), u"Trois"_s);
        QCOMPARE(bulle->boutonSuivant()->text(), termine);
        QTest::mouseClick(bulle->boutonSuivant(), Qt::LeftButton);
        QTRY_VERIFY(suivi->fini);
        QCOMPARE(suivi->resultat, std::optional<bool>(true));

        // A single step is first and last at once: no counter, and the button says "done" from the
        // start.
        auto* seul = new Visite({etapeSur(QRect(100, 100, 30, 30))}, {}, {});
        const auto suiviSeul = montrer(f, seul);
        QTRY_VERIFY(seul->bulle()->isVisible());
        QVERIFY(!seul->bulle()->compteur()->isVisible());
        QCOMPARE(seul->bulle()->boutonSuivant()->text(), termine);
        QTest::mouseClick(seul->bulle()->boutonFermer(), Qt::LeftButton);
        QTRY_VERIFY(suiviSeul->fini);
        // The language is global and the other tests expect French.
        appliquerLangue(u"fr"_s);
    }

    // What the window shows: the page as it is inside the hole, black at alpha 0x99 over
    // it elsewhere, and the arrow in the bubble's colour between hole and bubble.
    void rendu() {
        Fenetre f({800, 600});
        auto* calque = new Visite({etapeSur(QRect(40, 280, 40, 40))}, {}, {});
        const auto suivi = montrer(f, calque);
        QTRY_VERIFY(calque->bulle()->isVisible());
        // The target widened by 6 on each side: 40 - 6 = 34, 280 - 6 = 274, 40 + 12 = 52.
        const QRectF trou(34, 274, 52, 52);
        QCOMPARE(calque->voile()->trou(), std::optional<QRectF>(trou));
        const QImage image = f.fenetre.grab().toImage();
        // The centre of the hole is compared exactly, as nothing may be blended there.
        QCOMPARE(image.pixelColor(60, 300), vert);
        // Alpha 0x99 is 153 of 255, which leaves 40% of the green: 102.
        const QColor voile = QColor::fromRgb(0, qRound(255 * (1 - 0x99 / 255.0)), 0);
        QVERIFY(prochesCouleurs(image.pixelColor(5, 5), voile));
        QVERIFY(prochesCouleurs(image.pixelColor(700, 590), voile));
        // The arrow of a bubble on the right: tip 3 from the hole, base 13 from it.
        QCOMPARE(calque->fleche()->points(), QPolygonF({{trou.right() + 13, 289},
                                                        {trou.right() + 3, 300},
                                                        {trou.right() + 13, 311}}));
        // x = 86 + 7 = 93, between the tip at 89 and the base at 99, on the arrow's axis. The
        // wider tolerance leaves room for smoothed edges.
        QVERIFY(prochesCouleurs(image.pixelColor(qRound(trou.right()) + 7, 300),
                                visite::Bulle::couleur, 12));
        // The bubble starts at 98 and the arrow's base is at 99, so they overlap by one pixel and
        // no line of veil shows between them.
        QCOMPARE(calque->bulle()->geometry().left(), qRound(trou.right()) + 12);
        appuyer(calque, Qt::Key_Escape);
        QTRY_VERIFY(suivi->fini);
    }

    // Pictures of the overlay for a review, when SORVANE_CAPTURES names a folder.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            // A new window for each language, so the texts are built in that language from the
            // start.
            Fenetre f({900, 600});
            auto* bouton = new QPushButton(u"Cible"_s, f.page);
            bouton->setGeometry(40, 60, 120, 36);
            bouton->show();
            CleVisite cle(u"cible"_s);
            cle.attacher(bouton);
            EtapeVisite etape;
            etape.cible = &cle;
            etape.icone = u"medication"_s;
            const S& s = S::courant();
            etape.titre = s.choisir(u"Médicaments", u"Medicines", u"Medikamente");
            etape.texte =
                s.choisir(u"Recherche par nom, D.C.I. ou classe.", u"Search by name, INN or class.",
                          u"Suche nach Name, Wirkstoff oder Klasse.");
            // The step pictured stands between two others, so the bubble shows its counter and its
            // "next" button.
            auto* calque = new Visite({etapeAuCentre(), etape, etapeAuCentre()}, {}, {});
            const auto suivi = montrer(f, calque);
            QTRY_VERIFY(calque->bulle()->isVisible());
            appuyer(calque, Qt::Key_Right);
            QTRY_COMPARE(calque->etapeCourante(), 1);
            // The index can change before the bubble has been placed and painted; the pause lets
            // those events run before the grab.
            QTest::qWait(50);
            // save() gives false when the file cannot be written, and the test then fails.
            QVERIFY(f.fenetre.grab().save(dossier + u"/calque_visite_"_s + langue + u".png"_s));
            appuyer(calque, Qt::Key_Escape);
            QTRY_VERIFY(suivi->fini);
        }
        appliquerLangue(u"fr"_s);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the code moc generates for it has to be
// included here, after its definition.
QTEST_MAIN(TestCalqueVisite)
#include "test_calque_visite.moc"
