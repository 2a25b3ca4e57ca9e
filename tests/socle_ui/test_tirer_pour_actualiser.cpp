// Pull-to-refresh: the wheel past the top, a touch overshoot and F5 run the action once;
// the progress line stays until it ends; pulls during a run start nothing more.

#include "fenetre_test.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Lets the action end when the test says so.
class Porte final : public QObject {
    Q_OBJECT
public:
    void ouvrir() { Q_EMIT ouverte(); }
Q_SIGNALS:
    void ouverte();
};

// A page holding a list 2000 high in a window 400 high, wrapped in the piece; the action
// counts its runs and waits for the gate.
struct Banc {
    Porte porte;
    int lancements = 0;
    // Members are built in the order they are declared, and this order matters: the list exists
    // before the piece wraps it, and the piece before the window takes it.
    QScrollArea* zone = new QScrollArea;
    TirerPourActualiser* piece;
    FenetreTest fenetre;

    Banc()
        : piece(new TirerPourActualiser(zone,
                                        [this]() -> QCoro::Task<void> {
                                            // Counted before the wait, so a run shows as soon as
                                            // it starts and not when it ends.
                                            ++lancements;
                                            co_await qCoro(&porte, &Porte::ouverte);
                                        })),
          fenetre(piece, QSize(400, 400)) {
        auto* contenu = new QLabel(QStringLiteral("liste"));
        contenu->setFixedHeight(2000);
        zone->setWidget(contenu);
        // The label follows the viewport's width, while its fixed height of 2000 leaves plenty to
        // scroll.
        zone->setWidgetResizable(true);
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));
    }

    // One wheel notch is 120, positive towards the top of the list. The event is sent to the
    // viewport, where a scroll area receives its wheel events.
    void molette(int dy) {
        QWidget* vue = zone->viewport();
        const QPointF centre = QRectF(vue->rect()).center();
        QWheelEvent evenement(centre, vue->mapToGlobal(centre), QPoint(), QPoint(0, dy),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vue, &evenement);
    }

    // Plays a whole touch scroll. An overshoot above the top is negative, so 80 gives (0, -80) in
    // the first two events; the last one carries 0, so the distance cannot be read from it.
    void depasser(qreal distance) {
        for (auto etat : {QScrollEvent::ScrollStarted, QScrollEvent::ScrollUpdated,
                          QScrollEvent::ScrollFinished}) {
            QScrollEvent evenement(QPointF(0, 0),
                                   QPointF(0, etat == QScrollEvent::ScrollFinished ? 0 : -distance),
                                   etat);
            QApplication::sendEvent(zone->viewport(), &evenement);
        }
    }
};

} // namespace

class TestTirerPourActualiser final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is a small script of words separated by spaces, played in order. The second column
    // is how many runs it must start.
    void geste_data() {
        QTest::addColumn<QString>("geste");
        QTest::addColumn<int>("lancements");
        QTest::newRow("deux crans en haut") << u"molette 120 120"_qs << 1;
        QTest::newRow("un cran en haut") << u"molette 120"_qs << 0;
        // The notches add up to only one upwards, as the one down cancels the first; merely
        // counting the upward ones would give two and start a run.
        QTest::newRow("vers le bas puis un cran") << u"molette 120 -120 120"_qs << 0;
        QTest::newRow("pas en haut") << u"bas molette 120 120 120"_qs << 0;
        QTest::newRow("toucher assez loin") << u"toucher 80"_qs << 1;
        QTest::newRow("toucher trop court") << u"toucher 30"_qs << 0;
        QTest::newRow("F5") << u"F5"_qs << 1;
        // The gate stays closed during the script, so the first F5 is still running when the other
        // gestures arrive and none of them may add a run.
        QTest::newRow("tirer pendant l'actualisation")
            << u"F5 molette 120 120 toucher 80 F5"_qs << 1;
    }

    void geste() {
        QFETCH(QString, geste);
        QFETCH(int, lancements);
        Banc banc;
        QSignalSpy fin(banc.piece, &TirerPourActualiser::termine);
        const QStringList pas = geste.split(u' ');
        for (qsizetype i = 0; i < pas.size(); ++i) {
            if (pas[i] == u"molette") {
                // Takes the numbers that follow and stops at the next word. In "molette 120 120
                // toucher 80" it sends two notches and leaves "toucher" to the outer loop.
                while (i + 1 < pas.size() && (pas[i + 1][0].isDigit() || pas[i + 1][0] == u'-'))
                    banc.molette(pas[++i].toInt());
            } else if (pas[i] == u"toucher") {
                banc.depasser(pas[++i].toDouble());
            } else if (pas[i] == u"F5") {
                QTest::keyClick(&banc.fenetre.fenetre, Qt::Key_F5);
            } else if (pas[i] == u"bas") {
                // Moves the list away from its top, where the same notches only scroll.
                banc.zone->verticalScrollBar()->setValue(500);
            }
        }
        // The gate is still closed here, so a started run is caught in progress, with its line
        // visible.
        QCOMPARE(banc.lancements, lancements);
        QCOMPARE(banc.piece->enCours(), lancements > 0);
        QCOMPARE(banc.piece->ligneProgression()->isVisible(), lancements > 0);
        banc.porte.ouvrir();
        // With no run the gate wakes nobody and the count stays at 0; otherwise the end is
        // announced once, however many gestures were made.
        QTRY_COMPARE(fin.count(), lancements > 0 ? 1 : 0);
        QVERIFY(!banc.piece->ligneProgression()->isVisible());
        QVERIFY(!banc.piece->enCours());
    }

    void uneActionQuiEchoue_cacheLaLigne() {
        Banc banc;
        banc.piece->definirAction([]() -> QCoro::Task<void> {
            // The short sleep suspends the action before it throws, so the test can see the line
            // visible first and the failure comes later from the event loop.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            throw std::runtime_error("hors service");
        });
        QSignalSpy fin(banc.piece, &TirerPourActualiser::termine);
        QTest::keyClick(&banc.fenetre.fenetre, Qt::Key_F5);
        QVERIFY(banc.piece->ligneProgression()->isVisible());
        // The end is announced after a failure too; otherwise the line would stay and further
        // pulls would be ignored.
        QTRY_COMPARE(fin.count(), 1);
        QVERIFY(!banc.piece->ligneProgression()->isVisible());
    }

    void f5_neVisePasUnePageCouverte() {
        Banc banc;
        // The new page covers the list in the same window, so the key still reaches the window but
        // must not refresh something the user cannot see.
        banc.fenetre.navigateur->push(new QWidget);
        QTest::keyClick(&banc.fenetre.fenetre, Qt::Key_F5);
        QCOMPARE(banc.lancements, 0);
    }
};

QTEST_MAIN(TestTirerPourActualiser)
#include "test_tirer_pour_actualiser.moc"
