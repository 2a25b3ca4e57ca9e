// Single-flight: joined calls share one run, its result and its failure.

#include "attendre.h"
#include "noyau/vol_unique.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTimer>

// Calls executer twice before awaiting either task, so the second call arrives while the first run
// is still suspended on its timer. attendre then takes the outcome of each task separately, a
// value in one test and an exception in the other.
class TestVolUnique final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appelsJoints() {
        socle::VolUnique<int> vol;
        int lancements = 0;
        int valeur = 1;
        auto lancer = [&]() -> QCoro::Task<int> {
            // Counts real runs: two joined calls must leave it at 1, and the later call brings it
            // to 2.
            ++lancements;
            QTimer minuterie;
            minuterie.start(20);
            co_await minuterie;
            co_return valeur;
        };
        auto premier = vol.executer(lancer);
        auto second = vol.executer(lancer);
        QVERIFY(vol.enCours());
        QCOMPARE(attendre(std::move(premier)), 1);
        QCOMPARE(attendre(std::move(second)), 1);
        QCOMPARE(lancements, 1);
        QVERIFY(!vol.enCours());

        valeur = 2; // once finished, the next call runs again
        QCOMPARE(attendre(vol.executer(lancer)), 2);
        QCOMPARE(lancements, 2);
    }

    void echecPartage() {
        socle::VolUnique<void> vol;
        auto lancer = []() -> QCoro::Task<void> {
            QTimer minuterie;
            minuterie.start(10);
            co_await minuterie;
            throw std::runtime_error("panne");
        };
        auto premier = vol.executer(lancer);
        auto second = vol.executer(lancer);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, attendre(std::move(premier)));
        // The first task has already rethrown by now; the failure must still be there for the
        // second.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, attendre(std::move(second)));
    }
};

QTEST_GUILESS_MAIN(TestVolUnique)
#include "test_vol_unique.moc"
