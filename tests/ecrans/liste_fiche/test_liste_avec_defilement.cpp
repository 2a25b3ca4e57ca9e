// The list with an always-shown scroll bar: its look, its track below a pinned header,
// the thumb rectangle the guided tour points at, and the mirroring of the view's
// scrolling.

#include "ecrans/liste_fiche/liste_avec_defilement.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <optional>

namespace {

// A window holding a list 600 pixels tall whose content is `hauteurContenu` tall, with
// an optional header lying over the top of the list.
struct Fenetre {
    // Parent of the list and of the header, directly or in turn, so it deletes them with itself;
    // the raw pointers below own nothing once the constructor has run.
    QWidget fenetre;
    QScrollArea* zone = nullptr;
    QWidget* contenu = new QWidget;
    ListeAvecDefilement* liste;
    QWidget* enTete = nullptr;

    // A negative header height means no header at all, while 0 would still create one.
    explicit Fenetre(int hauteurContenu, int hauteurEnTete = -1) {
        contenu->setFixedSize(300, hauteurContenu);
        liste = new ListeAvecDefilement(
            [this] {
                zone = new QScrollArea;
                // A frame would take pixels from the view; without it the page is the full 600, so
                // 6000 of content gives a range of 6000 - 600 = 5400.
                zone->setFrameShape(QFrame::NoFrame);
                zone->setWidget(contenu);
                return zone;
            },
            nullptr, &fenetre);
        liste->setGeometry(0, 0, 400, 600);
        if (hauteurEnTete >= 0) {
            enTete = new QWidget(&fenetre);
            enTete->setGeometry(0, 0, 400, hauteurEnTete);
            liste->definirEnTete(enTete);
        }
        fenetre.resize(400, 600);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        // Lets the events posted by showing the window run before a test compares geometry.
        QCoreApplication::processEvents();
    }

    // The view's own scroll bar, hidden by its policy but still holding the range and value that
    // the visible bar mirrors.
    QScrollBar* controleur() const { return zone->verticalScrollBar(); }
};

} // namespace

class TestListeAvecDefilement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barreToujoursVisibleEtAuBord() {
        Fenetre f(6000);
        QScrollBar* barre = f.liste->barre();
        QVERIFY(barre->isVisible());
        // The bar is 8 wide against the right edge: 400 - 8 = 392.
        QCOMPARE(barre->geometry(), QRect(392, 0, 8, 600));
        QCOMPARE(f.zone->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(barre->styleSheet().contains(QStringLiteral("rgba(33, 150, 243, 217)")));
        QVERIFY(barre->styleSheet().contains(QStringLiteral("min-height: 48px")));
        // Nothing to scroll: no thumb, until the content grows past the view.
        Fenetre courte(100);
        QVERIFY(!courte.liste->barre()->isVisible());
        courte.contenu->setFixedHeight(900);
        QTRY_VERIFY(courte.liste->barre()->isVisible());
    }

    void barreEtVueDefilentEnsemble() {
        Fenetre f(6000);
        QCOMPARE(f.liste->barre()->maximum(), 5400);
        QCOMPARE(f.liste->barre()->pageStep(), 600);
        // Both directions are tried in turn, since a link going only one way would pass half of
        // these checks.
        f.liste->barre()->setValue(1000);
        QCOMPARE(f.controleur()->value(), 1000);
        f.controleur()->setValue(2500);
        QCOMPARE(f.liste->barre()->value(), 2500);
        // A longer content reaches the visible bar too.
        f.contenu->setFixedHeight(9000);
        QCoreApplication::processEvents();
        QCOMPARE(f.liste->barre()->maximum(), 8400);
    }

    void pisteSousLEnTete() {
        Fenetre f(6000, 112);
        QTRY_COMPARE(f.liste->hauteurEnTete(), 112);
        // The track loses the header's height at its top and keeps its bottom: 600 - 112 = 488.
        QCOMPARE(f.liste->barre()->geometry(), QRect(392, 112, 8, 488));
        // Start, middle and end of the 5400 range; in each the thumb must stay clear of the
        // header.
        for (const int valeur : {0, 2700, 5400}) {
            f.controleur()->setValue(valeur);
            const std::optional<QRect> curseur = f.liste->curseur();
            QVERIFY(curseur.has_value());
            QVERIFY(curseur->top() >= 112);
        }
        // A taller header is read again.
        f.enTete->resize(400, 150);
        QTRY_COMPARE(f.liste->barre()->geometry(), QRect(392, 150, 8, 450));
        // A header standing above the list covers none of it.
        f.enTete->setGeometry(0, -200, 400, 150);
        QTRY_COMPARE(f.liste->hauteurEnTete(), 0);
    }

    // Thumb length is track * page / content, here 600 * 600 / 6000 = 60, and its travel is 600 -
    // 60 = 540, so value 2700 of 5400 puts it at 270. For 60000 the formula gives 6, raised to 48.
    // A top margin of 100 leaves a track of 500: length 50, from 100 at the start to 100 + 450 =
    // 550 at the end. A `bord` of 2 moves it left: 400 - 2 - 8 = 390.
    void rectangleCurseur_data() {
        QTest::addColumn<int>("contenu");
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("bord");
        QTest::addColumn<int>("haut");
        QTest::addColumn<QRect>("attendu");
        QTest::newRow("début") << 6000 << 0 << 0 << 0 << QRect(392, 0, 8, 60);
        QTest::newRow("fin") << 6000 << 5400 << 0 << 0 << QRect(392, 540, 8, 60);
        QTest::newRow("milieu") << 6000 << 2700 << 0 << 0 << QRect(392, 270, 8, 60);
        QTest::newRow("relevé à 48") << 60000 << 0 << 0 << 0 << QRect(392, 0, 8, 48);
        QTest::newRow("bord 2") << 6000 << 0 << 2 << 0 << QRect(390, 0, 8, 60);
        QTest::newRow("marge fin") << 6000 << 5400 << 0 << 100 << QRect(392, 550, 8, 50);
        QTest::newRow("marge début") << 6000 << 0 << 0 << 100 << QRect(392, 100, 8, 50);
    }
    void rectangleCurseur() {
        QFETCH(int, contenu);
        QFETCH(int, valeur);
        QFETCH(int, bord);
        QFETCH(int, haut);
        QFETCH(QRect, attendu);
        Fenetre f(contenu);
        f.controleur()->setValue(valeur);
        const std::optional<QRect> curseur = liste_defilement::rectangleCurseur(
            f.liste, f.controleur(), bord, QMargins(0, haut, 0, 0));
        QVERIFY(curseur.has_value());
        QCOMPARE(*curseur, attendu);
        // Each end of the track meets the thumb's at the matching end of the list.
        if (valeur == 0)
            QCOMPARE(curseur->top(), haut);
        // QRect::bottom() is top + height - 1, hence the + 1: 540 + 60 - 1 = 599.
        if (valeur == f.controleur()->maximum())
            QCOMPARE(curseur->bottom() + 1, 600);
    }

    // Each case takes away one thing a thumb needs: something to scroll, a track (400 + 200 uses
    // up all 600 pixels), a view, and a view that is visible.
    void pasDeCurseur() {
        Fenetre courte(100);
        QVERIFY(!courte.liste->curseur().has_value());
        Fenetre f(6000);
        QVERIFY(!liste_defilement::rectangleCurseur(f.liste, f.controleur(), 0,
                                                    QMargins(0, 400, 0, 200))
                     .has_value());
        QVERIFY(!liste_defilement::rectangleCurseur(nullptr, f.controleur()).has_value());
        f.fenetre.hide();
        QVERIFY(!f.liste->curseur().has_value());
    }

    void curseurDepuisUnEnfant() {
        Fenetre f(6000);
        QCOMPARE(ListeAvecDefilement::curseurDepuis(f.contenu), f.liste->curseur());
        // Two empty results would also compare equal, so this makes the comparison above mean
        // something.
        QVERIFY(f.liste->curseur().has_value());
        QWidget seul;
        QVERIFY(!ListeAvecDefilement::curseurDepuis(&seul).has_value());
    }
};

QTEST_MAIN(TestListeAvecDefilement)
#include "test_liste_avec_defilement.moc"
