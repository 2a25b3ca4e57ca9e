// The URL launcher plug-in on its channel: what it accepts and refuses. Nothing here
// reaches the system's handler (an address it can open would start a browser).

#include "lanceur_url/lanceur_url_plugin.h"
#include "reponse_canal.h"

#include <QTest>
#include <list>

class TestLanceurUrlPlugin final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;
    std::list<ReponseCanal> _reponses;

    ReponseCanal appeler(const char* methode, const char* arguments) {
        ReponseCanal& reponse = _reponses.emplace_back();
        MoteurMessagerAppeler(MoteurObtenirMessager(_moteur), LANCEUR_URL_CANAL, methode, arguments,
                              &ReponseCanal::recevoir, &reponse);
        (void)QTest::qWaitFor([&reponse] { return reponse.recue; }, 5000);
        return reponse;
    }

private Q_SLOTS:
    void initTestCase() {
        const MoteurProjet projet{};
        _moteur = MoteurCreer(&projet);
        LanceurUrlPluginEnregistrer(MoteurObtenirRegistrar(_moteur, "lanceur_url"));
    }

    void cleanupTestCase() { MoteurDetruire(_moteur); }

    void peutOuvrir_data() {
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QByteArray>("resultat");
        QTest::newRow("https") << QByteArray("{\"url\":\"https://exemple.cm\"}")
                               << QByteArray("true");
        QTest::newRow("mailto") << QByteArray("{\"url\":\"mailto:a@b.cm\"}") << QByteArray("true");
        QTest::newRow("sans schéma")
            << QByteArray("{\"url\":\"exemple.cm\"}") << QByteArray("false");
        QTest::newRow("illisible")
            << QByteArray("{\"url\":\"http://[::1\"}") << QByteArray("false");
    }

    void peutOuvrir() {
        QFETCH(QByteArray, arguments);
        QFETCH(QByteArray, resultat);
        const ReponseCanal reponse = appeler("peutOuvrir", arguments.constData());
        QVERIFY(reponse.recue && reponse.succes);
        QCOMPARE(reponse.resultat, resultat);
    }

    void refus() {
        // An address it cannot parse is not launched.
        ReponseCanal reponse = appeler("ouvrir", "{\"url\":\"exemple.cm\",\"mode\":\"externe\"}");
        QVERIFY(reponse.succes);
        QCOMPARE(reponse.resultat, QByteArray("false"));
        reponse = appeler("ouvrir", "{\"mode\":\"externe\"}");
        QVERIFY(reponse.recue && !reponse.succes);
        QCOMPARE(reponse.code, QByteArray(MOTEUR_ERREUR_ARGUMENTS));
        reponse = appeler("autre", "{}");
        QVERIFY(reponse.recue && !reponse.succes);
    }
};

QTEST_MAIN(TestLanceurUrlPlugin)
#include "test_lanceur_url_plugin.moc"
