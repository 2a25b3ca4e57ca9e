// Service addresses: the build's host, and the loopback-only override of local runs.

#include "donnees/commun/constantes.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TestConstantes final : public QObject {
    Q_OBJECT

    static QString baseParDefaut() {
        // Given by the test's CMake line: the build's SORVANE_HOTE_SERVICE.
        return u"https://"_s + qEnvironmentVariable("SORVANE_HOTE_ATTENDU") +
               u"/apps/sorvane/API/"_s;
    }

    static void definir(const QByteArray& valeur) {
        if (valeur.isNull())
            qunsetenv("SORVANE_SERVICE_LOCAL");
        else
            qputenv("SORVANE_SERVICE_LOCAL", valeur);
        constantes::recharger();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("SORVANE_HOTE_ATTENDU")); }
    void cleanup() { definir(QByteArray()); }

    void adressesParDefaut() {
        definir(QByteArray());
        const QString base = baseParDefaut();
        QCOMPARE(constantes::urlBaseAPI().toString(), base);
        const QList<std::pair<const QUrl&, const char*>> adresses{
            {constantes::urlAllVersionsAPI(), "allVersionJSON.php"},
            {constantes::urlMedBaseAPI(), "medBaseJSON.php"},
            {constantes::urlMedNoticesAPI(), "medNoticesJSON.php"},
            {constantes::urlPharmaciesDataAPI(), "pharmaPureJSON.php"},
            {constantes::urlPharmaciesVersionAPI(), "pharmaDBVersionJSON.php"},
            {constantes::urlGardesDataAPI(), "gardePureJSON.php"},
            {constantes::urlInfrastructuresAPI(), "infraPureJSON.php"},
            {constantes::urlSolutionsAPI(), "solutionsJSON.php"},
            {constantes::urlOrdonnancesAPI(), "ordonnances/"},
        };
        for (const auto& [url, relatif] : adresses)
            QCOMPARE(url.toString(), base + QLatin1StringView(relatif));
        // Later code resolves the prescription paths against its folder.
        QCOMPARE(constantes::urlOrdonnancesAPI().resolved(QUrl(u"envoi.php"_s)).toString(),
                 base + u"ordonnances/envoi.php"_s);
    }

    void remplacementLocal_data() {
        QTest::addColumn<QByteArray>("valeur");
        QTest::addColumn<QString>("base"); // empty: refused, the build's host stays

        const QString api = u"/apps/sorvane/API/"_s;
        QTest::newRow("127.0.0.1")
            << "http://127.0.0.1:8123"_ba << u"http://127.0.0.1:8123"_s + api;
        QTest::newRow("127.5.6.7")
            << "http://127.5.6.7:9000"_ba << u"http://127.5.6.7:9000"_s + api;
        QTest::newRow("::1") << "http://[::1]:8123"_ba << u"http://[::1]:8123"_s + api;
        QTest::newRow("localhost")
            << "http://localhost:8123"_ba << u"http://localhost:8123"_s + api;
        QTest::newRow("https, barre finale")
            << "https://127.0.0.1/"_ba << u"https://127.0.0.1"_s + api;

        QTest::newRow("10.0.0.1") << "http://10.0.0.1:8123"_ba << QString();
        QTest::newRow("example.com") << "http://example.com"_ba << QString();
        QTest::newRow("suffixe de domaine") << "http://127.0.0.1.evil.com:8123"_ba << QString();
        QTest::newRow("utilisateur localhost") << "http://localhost@evil.com"_ba << QString();
        QTest::newRow("utilisateur avec port") << "http://127.0.0.1:8123@evil.com"_ba << QString();
        QTest::newRow("identifiants") << "http://moi:secret@127.0.0.1:8123"_ba << QString();
        QTest::newRow("IPv6 non locale") << "http://[2001:db8::1]:8123"_ba << QString();
        QTest::newRow("autre schéma") << "ftp://127.0.0.1"_ba << QString();
        QTest::newRow("chemin") << "http://127.0.0.1:8123/ailleurs/"_ba << QString();
        QTest::newRow("requête") << "http://127.0.0.1:8123?x=1"_ba << QString();
        QTest::newRow("sans schéma") << "127.0.0.1:8123"_ba << QString();
        QTest::newRow("n'importe quoi") << "%%% pas une adresse"_ba << QString();
    }
    void remplacementLocal() {
        QFETCH(QByteArray, valeur);
        QFETCH(QString, base);
        const QRegularExpression avertissement(u"SORVANE_SERVICE_LOCAL ignored"_s);
        if (base.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, avertissement);
        else
            QTest::failOnWarning(avertissement);
        definir(valeur);
        const QString attendue = base.isEmpty() ? baseParDefaut() : base;
        QCOMPARE(constantes::urlBaseAPI().toString(), attendue);
        QCOMPARE(constantes::urlMedBaseAPI().toString(), attendue + u"medBaseJSON.php"_s);
    }

    void regions() {
        const QStringList attendues{
            u"Adamaoua"_s, u"Centre"_s,     u"Est"_s,   u"Extrême-Nord"_s, u"Littoral"_s,
            u"Nord"_s,     u"Nord-Ouest"_s, u"Ouest"_s, u"Sud"_s,          u"Sud-Ouest"_s};
        QCOMPARE(constantes::listeDesRegion, attendues);
    }
};

QTEST_GUILESS_MAIN(TestConstantes)
#include "test_constantes.moc"
