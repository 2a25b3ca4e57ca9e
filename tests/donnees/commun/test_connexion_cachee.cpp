// The cached connection of a keyed database: opened once for the whole run, however many
// queries use it, and once again only after it was closed.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/connexion_cachee.h"
#include "travailleur_retenu.h"

#include <QTest>
#include <optional>

using socle::BaseDonnees;

class TestConnexionCachee final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    static std::int64_t compter(BaseDonnees& base) {
        socle::Requete requete = base.preparer("SELECT count(*) FROM t");
        return requete.etape() ? requete.entier(0) : -1;
    }

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    void init() { _banc.reinitialiser(); }

    void uneOuvertureParExecution() {
        ConnexionCachee cache(
            QStringLiteral("cache.db"),
            [](BaseDonnees& base, int) {
                base.executer("CREATE TABLE t(x); INSERT INTO t VALUES (1)");
            },
            1);
        std::shared_ptr<BaseDonnees> premiere = attendre(cache.connexion());
        QVERIFY(premiere);
        for (int i = 0; i < 4; ++i) {
            std::shared_ptr<BaseDonnees> base = attendre(cache.connexion());
            QCOMPARE(base.get(), premiere.get());
            QCOMPARE(attendre(ConnexionCachee::avec(base, compter)), std::int64_t{1});
        }
        QCOMPARE(cache.ouvertures(), 1);

        // Closing lets the next use open the file again, once.
        premiere.reset();
        attendre(cache.fermer());
        attendre(cache.connexion());
        attendre(cache.connexion());
        QCOMPARE(cache.ouvertures(), 2);
    }

    // A close that overtakes an opening (a new databases folder while a first use is under
    // way) keeps nothing of that opening: the file is opened again for the callers.
    void fermetureAvantLaFinDeLOuverture() {
        ConnexionCachee cache(
            QStringLiteral("cache.db"),
            [](BaseDonnees& base, int) { base.executer("CREATE TABLE t(x)"); }, 1);
        std::optional<QCoro::Task<std::shared_ptr<BaseDonnees>>> enCours;
        {
            TravailleurRetenu porte;
            enCours.emplace(cache.connexion());
            attendre(cache.fermer());
        }
        std::shared_ptr<BaseDonnees> base = attendre(std::move(*enCours));
        QCOMPARE(cache.ouvertures(), 2);
        QCOMPARE(attendre(cache.connexion()).get(), base.get());
        QCOMPARE(cache.ouvertures(), 2);
    }
};

QTEST_GUILESS_MAIN(TestConnexionCachee)
#include "test_connexion_cachee.moc"
