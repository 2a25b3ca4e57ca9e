// Fire and forget: the task runs to its end, and its failure reaches the log.

#include "noyau/sans_attendre.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTimer>
#include <stdexcept>

// Each test launches a coroutine that suspends on a 10 ms timer, then polls a local flag which the
// coroutine sets through a pointer. QTRY_VERIFY runs the event loop while it waits, and the timer
// needs that loop to fire.
class TestSansAttendre final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tacheMeneeASonTerme() {
        bool fini = false;
        // The coroutine outlives the lambda object: state goes in by parameter, not by capture.
        socle::sansAttendre(
            [](bool* fini) -> QCoro::Task<int> {
                QTimer minuterie;
                minuterie.start(10);
                co_await minuterie;
                *fini = true;
                co_return 3;
            }(&fini),
            "Calcul");
        QTRY_VERIFY(fini);
    }

    void echecJournalise_data() {
        QTest::addColumn<bool>("standard");
        QTest::newRow("std::exception") << true;
        QTest::newRow("autre chose") << false;
    }
    void echecJournalise() {
        QFETCH(bool, standard);
        bool lance = false;
        // Expected before the launch, since QtTest matches only messages logged after this call. A
        // std::exception contributes its what() text; the int 42 gets the fixed wording.
        QTest::ignoreMessage(QtWarningMsg, standard ? "Chargement : échec : plus de réseau"
                                                    : "Chargement : échec (erreur inconnue)");
        socle::sansAttendre(
            [](bool* lance, bool standard) -> QCoro::Task<void> {
                QTimer minuterie;
                minuterie.start(10);
                co_await minuterie;
                *lance = true;
                if (standard)
                    throw std::runtime_error("plus de réseau");
                throw 42;
            }(&lance, standard),
            "Chargement");
        QTRY_VERIFY(lance);
        // The flag turns true before the throw, so the loop gets 20 ms more for the warning.
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestSansAttendre)
#include "test_sans_attendre.moc"
