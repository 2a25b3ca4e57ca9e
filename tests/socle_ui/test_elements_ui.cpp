// Drawer (a route: open = push, close = pop), the overlay layer's pointer handling, the
// count badge and the flow layout.

#include "attendre.h"
#include "socle_ui/badge.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/disposition_flux.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stack depth starts at 1 here, since the first page is pushed in the constructor. The window is a
// value member, so its destruction at the end of a test also takes the navigator, which the layout
// has made its child.
struct Fenetre {
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    QWidget* page = new QWidget;

    explicit Fenetre(QSize taille = {800, 600}) {
        auto* disposition = new QVBoxLayout(&fenetre);
        // Zero margins make the navigator cover the window exactly, so the tests can state panel
        // rectangles in window coordinates, for example 300 x 600 at the origin of the default 800
        // x 600 window.
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
        navigateur->push(page);
        fenetre.resize(taille);
        fenetre.show();
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the Escape row sends its key there.
        QApplication::setActiveWindow(&fenetre);
    }
};

// A widget that prefers exactly the given size, so the positions expected from the flow layout
// depend on no font or style.
class ElementDeTaille final : public QWidget {
public:
    explicit ElementDeTaille(QSize taille) : _taille(taille) {}
    QSize sizeHint() const override { return _taille; }

private:
    QSize _taille;
};

} // namespace

class TestElementsUi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The switch is static, hence shared by all the tests. With it off, a closed route needs no
    // waiting for a slide.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }
    // Runs after each test, failed ones included, so the test that turns animations on cannot
    // leave them on for the next one.
    void cleanup() { RouteModale::definirAnimationsActives(false); }

    void tiroir_ouvrirEtFermer_data() {
        QTest::addColumn<QString>("fermeture");
        QTest::addColumn<QVariant>("attendu"); // invalid: no result
        QTest::newRow("voile") << u"voile"_qs << QVariant();
        QTest::newRow("pop") << u"pop"_qs << QVariant(u"services"_qs);
        QTest::newRow("Échap") << u"Échap"_qs << QVariant();
        QTest::newRow("depuis le contenu") << u"contenu"_qs << QVariant(5);
    }
    // Each row closes the same drawer another way, then the checks are common: the task from the
    // opening must end with the row's result and the stack must be back to one page.
    void tiroir_ouvrirEtFermer() {
        QFETCH(QString, fermeture);
        QFETCH(QVariant, attendu);
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto* contenu = new QPushButton(u"Entrée"_qs);
        // The task is kept rather than awaited here, because it ends only once the drawer closes
        // and the closing comes further down.
        auto tache = Tiroir::ouvrir(f.page, contenu, 300);
        Tiroir* tiroir = Tiroir::ouvert(f.page);
        QVERIFY(tiroir != nullptr);
        QCOMPARE(f.navigateur->profondeur(), 2);
        QCOMPARE(tiroir->panneau()->geometry(),
                 QRect(0, 0, 300, 600)); // from the left edge, full height
        QVERIFY(f.page->isVisible());    // under the scrim
        // Visible and current are two different things: the page still shows beside the panel, but
        // it is no longer the top of the stack.
        QVERIFY(!Navigateur::estCourante(f.page));

        // The click at x = 500 falls on the scrim, because the panel covers only x from 0 to 299
        // of the 800 pixels.
        if (fermeture == u"voile")
            QTest::mouseClick(tiroir, Qt::LeftButton, {}, QPoint(500, 300));
        else if (fermeture == u"pop")
            QVERIFY(f.navigateur->pop(attendu));
        else if (fermeture == u"Échap")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QVERIFY(fermerDialogue(contenu, attendu));
        const std::optional<QVariant> resultat = attendre(std::move(tache));
        // An invalid expected value stands for an empty optional, not for an optional holding an
        // invalid QVariant, so presence is compared first and the value only when there is one.
        QCOMPARE(resultat.has_value(), attendu.isValid());
        if (resultat.has_value())
            QCOMPARE(*resultat, attendu);
        QCOMPARE(f.navigateur->profondeur(), 1);
        QCOMPARE(Tiroir::ouvert(f.page), nullptr);
    }

    // The stack changes at once while the picture lags behind it. The test checks both ends: the
    // panel starts out of sight, and the drawer object outlives its removal from the stack.
    void tiroir_animeMaisEtatImmediat() {
        RouteModale::definirAnimationsActives(true);
        Fenetre f;
        auto tache = Tiroir::ouvrir(f.page, new QLabel, 300);
        // A QPointer, because the drawer is deleted while the test still watches it; it turns null
        // by itself where a raw pointer would dangle.
        QPointer<Tiroir> tiroir = Tiroir::ouvert(f.page);
        // The start is minus the panel's width, 0 - 300, and must be read before the event loop
        // runs and moves the panel.
        QCOMPARE(tiroir->panneau()->x(), -300); // slides in from the left edge
        // QTRY_COMPARE keeps the event loop turning until the value matches, which is what lets
        // the animation advance.
        QTRY_COMPARE(tiroir->panneau()->x(), 0);
        QVERIFY(f.navigateur->pop());
        QCOMPARE(f.navigateur->profondeur(),
                 1); // out of the stack at once, only the picture slides out
        // The lookup must already answer null although the drawer may still be sliding out: it
        // follows the stack, not the object's lifetime.
        QCOMPARE(Tiroir::ouvert(f.page), nullptr);
        QVERIFY(!attendre(std::move(tache)).has_value());
        QTRY_VERIFY(tiroir.isNull());
    }

    // The drawer asks for 300 in a window of 250, so the width is cut to the smaller of the two,
    // 250.
    void tiroir_jamaisPlusLargeQueLeNavigateur() {
        Fenetre f({250, 400});
        auto tache = Tiroir::ouvrir(f.page, new QLabel, 300);
        QCOMPARE(Tiroir::ouvert(f.page)->panneau()->width(), 250);
        // The pop has to come before the wait, since the task stays pending as long as the drawer
        // is open.
        f.navigateur->pop();
        QVERIFY(!attendre(std::move(tache)).has_value());
    }

    // Each step asks childAt() which widget is under a point. It passes over hidden widgets and
    // those transparent for the mouse, so its answer tells where a real click would land.
    void coucheSuperposee_laissePasserSaufEntreeOpaque() {
        QWidget fenetre;
        auto* dessous = new QPushButton(u"dessous"_qs);
        auto* couche = new CoucheSuperposee;
        auto* pile = new QStackedLayout(&fenetre);
        // StackAll keeps both widgets shown; the default mode would hide the one that is not
        // current, and the button could not be found under the overlay.
        pile->setStackingMode(QStackedLayout::StackAll);
        pile->addWidget(couche);
        pile->addWidget(dessous);
        // The overlay must be above the button, otherwise the button would be found at the point
        // whatever the overlay does.
        couche->raise();
        fenetre.resize(400, 300);
        fenetre.show();
        const QPoint point(200, 150);

        // A visible entry that lets the pointer through, as the idle placeholder does.
        auto* transparente = new QWidget;
        transparente->setAttribute(Qt::WA_TransparentForMouseEvents);
        couche->ajouter(transparente);
        QCOMPARE(transparente->geometry(), couche->rect());
        QVERIFY(!couche->estOpaque());
        QCOMPARE(fenetre.childAt(point), dessous);

        // A shown modal entry takes the pointer, its buttons work; hidden, it lets go.
        auto* modale = new QWidget;
        auto* bouton = new QPushButton(u"Actualiser"_qs, modale);
        // The button spans x 150 to 249 and y 120 to 159, so it contains the test point (200,
        // 150), while (10, 10) meets only the modal entry's own surface.
        bouton->setGeometry(150, 120, 100, 40);
        // Hidden before it is added, to check that an entry counts as opaque by being shown and
        // not merely by being present.
        modale->hide();
        couche->ajouter(modale);
        QVERIFY(!couche->estOpaque());
        modale->show();
        QVERIFY(couche->estOpaque());
        QCOMPARE(fenetre.childAt(point), bouton);
        QCOMPARE(fenetre.childAt(QPoint(10, 10)), modale);
        int clics = 0;
        connect(bouton, &QPushButton::clicked, bouton, [&clics] { ++clics; });
        // QTest delivers the click straight to the button, so this shows that the button works;
        // the childAt() checks above are what show that the pointer reaches it.
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(clics, 1);

        // The entry stays visible here and only stops taking the pointer, unlike the hide() below,
        // which gives the same answer by another way.
        CoucheSuperposee::definirTransparente(modale, true);
        QCOMPARE(fenetre.childAt(point), dessous);
        CoucheSuperposee::definirTransparente(modale, false);
        modale->hide();
        QCOMPARE(fenetre.childAt(point), dessous);
        delete transparente;
        // Shown again so that the entry is deleted while the overlay is opaque. The overlay must
        // notice the deletion by itself and let go.
        modale->show();
        QCOMPARE(CoucheSuperposee::de(dessous), couche);
        delete modale;
        QVERIFY(!couche->estOpaque());
        fenetre.resize(500, 400);
        QCOMPARE(couche->size(), QSize(500, 400));
    }

    // Text sizes are whole logical pixels, at least one; a font sized in points reads as
    // the pixels it draws with. The placeholder page's title is 20 pixels.
    void theme_taillesEnPixels() {
        const QFont base;
        // 13.5 rounds up to 14. In the next check 0.2 would round to 0, which is not a valid pixel
        // size for QFont, so it is raised to 1.
        QCOMPARE(Theme::police(base, 13.5).pixelSize(), 14);
        QCOMPARE(Theme::police(base, 0.2).pixelSize(), 1);
        const QFont grasse = Theme::police(base, 16, QFont::DemiBold);
        QCOMPARE(grasse.pixelSize(), 16);
        QCOMPARE(grasse.weight(), QFont::DemiBold);
        QFont points;
        // 12 points at 96 dots per inch are 12 x 96 / 72 = 16 pixels.
        points.setPointSizeF(12);
        // 96 dots per inch offscreen: a point is 4/3 of a pixel.
        QCOMPARE(Theme::taillePixels(points), 16.0);
        // Starting from a font sized in points, the requested pixel size must replace the point
        // size: the answer is 13, not the 16 of the base font.
        QCOMPARE(Theme::taillePixels(Theme::police(points, 13)), 13.0);
    }

    void badge_data() {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<bool>("visible");
        QTest::newRow("zéro") << 0 << false;
        QTest::newRow("trois") << 3 << true;
        QTest::newRow("douze") << 12 << true;
        QTest::newRow("négatif") << -1 << false;
    }
    // Zero and negative counts hide the badge. A shown one carries the plain number and sits in
    // the button's corner.
    void badge() {
        QFETCH(int, nombre);
        QFETCH(bool, visible);
        QWidget fenetre;
        auto* bouton = new QToolButton(&fenetre);
        bouton->resize(40, 40);
        Badge* badge = new Badge(bouton);
        // isVisible() is true only when the parents are shown too, so the window is shown before
        // the count is set.
        fenetre.show();
        badge->definirNombre(nombre);
        QCOMPARE(badge->isVisible(), visible);
        if (visible) {
            QCOMPARE(badge->texte(), QString::number(nombre));
            // Both corners are in the button's coordinates. For a 40 x 40 button the shared corner
            // is (39, 0), as QRect counts its last pixel inside.
            QCOMPARE(badge->geometry().topRight(), bouton->rect().topRight());
            QVERIFY(badge->testAttribute(
                Qt::WA_TransparentForMouseEvents)); // the button keeps the clicks
        }
        // Going back to zero must hide a badge that was visible, which the rows alone would not
        // show.
        badge->definirNombre(0);
        QVERIFY(!badge->isVisible());
    }

    void dispositionFlux_passeALaLigne_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("hauteur");
        // Five items of 100 x 20, spacing 10.
        QTest::newRow("une ligne")
            << 600 << QList<QPoint>{{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}} << 20;
        // Two items take 210 and a third would need 320, more than 250. Three lines of 20 with two
        // gaps of 10 make the height of 80.
        QTest::newRow("deux par ligne")
            << 250 << QList<QPoint>{{0, 0}, {110, 0}, {0, 30}, {110, 30}, {0, 60}} << 80;
        // 3 x 100 + 2 x 10 is exactly 320: an item that ends right at the edge still fits, and no
        // spacing is counted after the last one.
        QTest::newRow("exactement trois")
            << 320 << QList<QPoint>{{0, 0}, {110, 0}, {220, 0}, {0, 30}, {110, 30}} << 50;
        // An item wider than the line still gets a line of its own instead of being dropped or
        // shrunk: 5 x 20 + 4 x 10 = 140.
        QTest::newRow("plus étroit qu'un élément")
            << 60 << QList<QPoint>{{0, 0}, {0, 30}, {0, 60}, {0, 90}, {0, 120}} << 140;
    }
    void dispositionFlux_passeALaLigne() {
        QFETCH(int, largeur);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, hauteur);
        QWidget conteneur;
        auto* flux = new DispositionFlux(&conteneur, 10, 10);
        flux->setContentsMargins(0, 0, 0, 0);
        QList<QWidget*> elements;
        for (int i = 0; i < 5; ++i) {
            elements.append(new ElementDeTaille({100, 20}));
            flux->addWidget(elements.last());
        }
        conteneur.show(); // hidden items take no place
        QCOMPARE(flux->count(), 5);
        QVERIFY(flux->hasHeightForWidth());
        // The height is asked before anything is placed at this width, so it has to come from the
        // width alone and then agree with the positions checked below.
        QCOMPARE(flux->heightForWidth(largeur), hauteur);
        // The rectangle is given to the layout directly, so the size the shown container happens
        // to have plays no part.
        flux->setGeometry(QRect(0, 0, largeur, hauteur));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(elements[i]->geometry(), QRect(positions[i], QSize(100, 20)));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestElementsUi)
#include "test_elements_ui.moc"
