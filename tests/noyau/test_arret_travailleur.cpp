// The end of the database worker with the application: when the application object goes
// without its event loop having ended (a test program, a run cut short), the worker stops
// with it, before the process reaches its exit handlers, where the crypto library under
// SQLCipher tears itself down.
//
// The worker stops for good, once per process: this program holds that one case.

#include "noyau/travailleur_base.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Answers, through `refusee`, whether awaiting `tache` throws TravailleurArrete. A task
// refused at once has completed already: this runs to its end without an event loop.
QCoro::Task<void> verifierRefus(QCoro::Task<void> tache, bool* refusee) {
    try {
        co_await tache;
    } catch (const socle::TravailleurArrete&) {
        *refusee = true;
    }
}

} // namespace

class TestArretTravailleur final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void destructionDeLApplication_arreteLeTravailleur() {
        int argc = 1;
        char nom[] = "test_arret_travailleur";
        char* argv[] = {nom, nullptr};
        auto application = std::make_unique<QCoreApplication>(argc, argv);
        socle::TravailleurBase& travailleur = socle::TravailleurBase::instance();
        // As the module's entry point does.
        travailleur.arreterAvec(*application);
        travailleur.arreterAvec(*application);

        // One function runs (held until the stop has begun), another waits behind it.
        QSemaphore enCours;
        QSemaphore liberation;
        std::atomic_bool premiereFinie{false};
        std::atomic_bool secondeLancee{false};
        QCoro::Task<void> premiere = travailleur.executer([&] {
            enCours.release();
            liberation.acquire();
            premiereFinie = true;
        });
        QCoro::Task<void> seconde = travailleur.executer([&] { secondeLancee = true; });
        enCours.acquire();
        QVERIFY(!travailleur.arrete());

        // The destruction blocks until the worker's thread has ended: the first function is
        // let go from another thread once the stop has begun.
        std::thread liberateur([&] {
            while (!travailleur.arrete())
                QThread::yieldCurrentThread();
            liberation.release();
        });
        application.reset();
        const bool arreteAvecLApplication = travailleur.arrete();
        if (!arreteAvecLApplication)
            travailleur.arreter(); // lets the other thread end before failing
        liberateur.join();

        QVERIFY(arreteAvecLApplication);
        // Both functions handed over before the stop have run: nothing is lost.
        QVERIFY(premiereFinie);
        QVERIFY(secondeLancee);

        // Handed over afterwards: refused at once, never run.
        std::atomic_bool tardiveLancee{false};
        bool refusee = false;
        QCoro::Task<void> verification =
            verifierRefus(travailleur.executer([&] { tardiveLancee = true; }), &refusee);
        QVERIFY(verification.isReady());
        QVERIFY(refusee);
        travailleur.attendre();
        QVERIFY(!tardiveLancee);
    }
};

QTEST_APPLESS_MAIN(TestArretTravailleur)
#include "test_arret_travailleur.moc"
