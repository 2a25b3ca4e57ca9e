// tolva from the outside: it shows its window once the first frame is drawn, ends with 0
// after a normal close, and with 1 and a reason when the module is missing.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestTolva final : public QObject {
    Q_OBJECT

    QTemporaryDir _profil;

    // tolva in a profile of its own, so that nothing of the user's is read or written.
    void preparer(QProcess& processus, const QString& programme, const QStringList& arguments) {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environnement.insert(QStringLiteral("XDG_DATA_HOME"), _profil.filePath(QStringLiteral("data")));
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), _profil.filePath(QStringLiteral("config")));
        environnement.insert(QStringLiteral("XDG_CACHE_HOME"), _profil.filePath(QStringLiteral("cache")));
        processus.setProcessEnvironment(environnement);
        processus.setProcessChannelMode(QProcess::SeparateChannels);
        processus.start(programme, arguments);
    }

    static QString tolva() { return qEnvironmentVariable("SORVANE_TOLVA"); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_profil.isValid());
        QVERIFY2(QFile::exists(tolva()), "SORVANE_TOLVA must name the built program");
    }

    void fenetreAffichee_puisFermee() {
        QProcess processus;
        // Arguments are handed to the module, which ignores them.
        preparer(processus, tolva(), {QStringLiteral("--quelconque"), QStringLiteral("é")});
        QVERIFY(processus.waitForStarted());
        QByteArray erreurs;
        QTRY_VERIFY_WITH_TIMEOUT((erreurs += processus.readAllStandardError()).contains("Fenêtre affichée"), 30000);
        QCOMPARE(processus.state(), QProcess::Running);

        processus.terminate(); // closes the window the way the user would
        QVERIFY(processus.waitForFinished(15000));
        erreurs += processus.readAllStandardError();
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        QVERIFY2(processus.exitCode() == 0, erreurs.constData());
    }

    void sansModule_codeUn() {
        // The program alone, without data/app.so beside it.
        QTemporaryDir dossier;
        const QString copie = dossier.filePath(QStringLiteral("tolva"));
        QVERIFY(QFile::copy(tolva(), copie));
        QVERIFY(QFile::setPermissions(copie, QFile::permissions(tolva())));

        QProcess processus;
        preparer(processus, copie, {});
        QVERIFY(processus.waitForFinished(30000));
        const QByteArray erreurs = processus.readAllStandardError();
        QCOMPARE(processus.exitCode(), 1);
        QVERIFY2(erreurs.contains("module introuvable"), erreurs.constData());
        QVERIFY(!erreurs.contains("Fenêtre affichée"));
    }
};

QTEST_GUILESS_MAIN(TestTolva)
#include "test_tolva.moc"
