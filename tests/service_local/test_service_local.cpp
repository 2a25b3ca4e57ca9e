/*
 * Checks a local HTTP service that serves the files of a folder and can be told, per document, to
 * answer wrongly, slowly or not at all. One service, started over a temporary folder, is shared by
 * the tests; each test sets a mode, sends a request and compares the status, type, body or count.
 * The reset after each test or data row keeps modes and counts from leaking into the next one.
 * Ordinary requests go through the service's own helper, requests that must stay pending use a
 * separate network manager, and odd paths go over a raw socket.
 */
#include "service_local.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

const QByteArray documentFixture = "{\"nom\":\"caf\xC3\xA9\"}\n";
// The fixture encoded to UTF-8 twice: the é bytes C3 A9, read as two Latin-1 characters, become C3
// 83 and C2 A9. The result is still valid UTF-8 and valid JSON, so only a byte comparison tells it
// from the fixture.
const QByteArray documentDoubleEncode = "{\"nom\":\"caf\xC3\x83\xC2\xA9\"}\n";
const QByteArray typeJson = "application/json; charset=utf-8";
const QByteArray typeTexte = "text/plain; charset=utf-8";

// Returns false on a partial write as well as on a failed open, so a truncated fixture stops the
// set-up.
bool ecrire(const QString& chemin, const QByteArray& contenu) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// A request sent as written, so that the path reaches the server without the
// normalisation QUrl would apply. Returns the status line's code, or 0.
int requeteBrute(quint16 port, const QByteArray& cible, QByteArray* corps) {
    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, port);
    if (!socket.waitForConnected(5000))
        return 0;
    // "Connection: close" makes the server end the connection after its answer, and that is what
    // ends the read loop below. Without it, the loop would wait out its 5 seconds.
    socket.write("GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray recu;
    // These waits block without running this thread's event loop, so the helper needs a server
    // that does not depend on that loop.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        recu += socket.readAll();
    // Picks up bytes that were still buffered when the connection closed.
    recu += socket.readAll();
    const qsizetype finEntete = recu.indexOf("\r\n\r\n");
    *corps = finEntete < 0 ? QByteArray() : recu.mid(finEntete + 4);
    // For "HTTP/1.1 404 Not Found" the second word gives 404. An empty reply splits into a single
    // empty item and gives 0, which no test row expects, so a dead connection cannot pass for a
    // refusal.
    const QList<QByteArray> ligne = recu.left(recu.indexOf("\r\n")).split(' ');
    return ligne.size() >= 2 && ligne.at(0).startsWith("HTTP/1.") ? ligne.at(1).toInt() : 0;
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs each X with its X_data, so
// renaming one of a pair means renaming the other.
class TestServiceLocal final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void modes_data();
    void modes();
    void cheminHorsDossierRefuse_data();
    void cheminHorsDossierRefuse();
    void modeInvalide_data();
    void modeInvalide();
    void filetParMorceaux();
    void blocageNeRetientQueSonDocument();
    void compteurParDocument();
    void arretPendantBlocage();

private:
    // Declared before the service so that it is destroyed after it: the folder outlives the
    // service that reads from it.
    QTemporaryDir m_racine;
    ServiceLocal m_service;
};

void TestServiceLocal::initTestCase() {
    QVERIFY(m_racine.isValid());
    const QString donnees = m_racine.filePath(u"donnees"_s);
    QVERIFY(QDir().mkpath(donnees + u"/ordonnances"_s));
    QVERIFY(ecrire(donnees + u"/medBaseJSON.php"_s, documentFixture));
    QVERIFY(ecrire(donnees + u"/ordonnances/notice.txt"_s, "caf\xC3\xA9\n"));
    // Placed beside the served folder, not in it, so it can only be reached by leaving that
    // folder. The link made next has a name inside the folder but a target outside.
    QVERIFY(ecrire(m_racine.filePath(u"secret.txt"_s), "secret"));
    QVERIFY(QFile::link(m_racine.filePath(u"secret.txt"_s), donnees + u"/lien.php"_s));
    QVERIFY2(m_service.demarrer(donnees), qPrintable(m_service.erreur()));
}

void TestServiceLocal::cleanup() {
    // The true argument also sets the counters to zero; without it only the modes are reset. Tests
    // that expect exact counts rely on this.
    QVERIFY(m_service.reinitialiser(true));
}

void TestServiceLocal::modes_data() {
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("methode");
    QTest::addColumn<int>("statut");
    // Empty: not compared, as for the body.
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("corps"); // empty: not compared

    const QString doc = u"medBaseJSON.php"_s;
    QTest::newRow("normal GET") << doc << u"normal"_s << QByteArray("GET") << 200 << typeJson
                                << documentFixture;
    QTest::newRow("normal POST") << doc << u"normal"_s << QByteArray("POST") << 200 << typeJson
                                 << documentFixture;
    QTest::newRow("texte") << u"ordonnances/notice.txt"_s << u"normal"_s << QByteArray("GET") << 200
                           << typeTexte << QByteArray("caf\xC3\xA9\n");
    QTest::newRow("absent") << u"absent.php"_s << u"normal"_s << QByteArray("GET") << 404
                            << QByteArray() << QByteArray();
    QTest::newRow("erreur500") << doc << u"erreur500"_s << QByteArray("POST") << 500 << QByteArray()
                               << QByteArray();
    // The exact broken text is left open; modes() only checks that it does not parse.
    QTest::newRow("json_malforme")
        << doc << u"json_malforme"_s << QByteArray("GET") << 200 << typeJson << QByteArray();
    QTest::newRow("bom") << doc << u"bom"_s << QByteArray("GET") << 200 << typeJson
                         << QByteArray("\xEF\xBB\xBF" + documentFixture);
    QTest::newRow("double_encodage") << doc << u"double_encodage"_s << QByteArray("POST") << 200
                                     << typeJson << documentDoubleEncode;
    // Only the intact answer is checked here, not the delay.
    QTest::newRow("lent") << doc << u"lent:50"_s << QByteArray("GET") << 200 << typeJson
                          << documentFixture;
    QTest::newRow("filet") << doc << u"filet:4/5"_s << QByteArray("POST") << 200 << typeJson
                           << documentFixture;
    QTest::newRow("tous les chemins")
        << u"*"_s << u"erreur500"_s << QByteArray("GET") << 500 << QByteArray() << QByteArray();
}

void TestServiceLocal::modes() {
    QFETCH(QString, chemin);
    QFETCH(QString, mode);
    QFETCH(QByteArray, methode);
    QFETCH(int, statut);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, corps);

    QVERIFY(m_service.simuler(chemin, mode));
    // "*" sets the mode for all documents but is not one itself, so a real document is requested.
    const QString demande = chemin == u"*"_s ? u"medBaseJSON.php"_s : chemin;
    const auto reponse = m_service.envoyer(methode, m_service.url(demande));

    QCOMPARE(reponse.statut, statut);
    if (!type.isEmpty())
        QCOMPARE(reponse.typeContenu, type);
    if (!corps.isEmpty())
        QCOMPARE(reponse.corps, corps);
    // accept() reports a parse failure as false instead of throwing.
    if (mode == u"json_malforme"_s)
        QVERIFY(!nlohmann::ordered_json::accept(reponse.corps.toStdString()));
}

void TestServiceLocal::cheminHorsDossierRefuse_data() {
    QTest::addColumn<QByteArray>("cible");
    QTest::addColumn<int>("statut");

    // The control row: it shows that the prefix is right, so the 404s below come from the rest of
    // the path and not from a wrong base.
    QTest::newRow("témoin") << QByteArray("/apps/sorvane/API/medBaseJSON.php") << 200;
    QTest::newRow("point point") << QByteArray("/apps/sorvane/API/../secret.txt") << 404;
    QTest::newRow("dans un sous-dossier")
        << QByteArray("/apps/sorvane/API/ordonnances/../../secret.txt") << 404;
    QTest::newRow("points encodés") << QByteArray("/apps/sorvane/API/%2e%2e/secret.txt") << 404;
    QTest::newRow("barre encodée") << QByteArray("/apps/sorvane/API/..%2Fsecret.txt") << 404;
    QTest::newRow("absolu") << QByteArray("/apps/sorvane/API//etc/passwd") << 404;
    QTest::newRow("absolu encodé") << QByteArray("/apps/sorvane/API/%2Fetc%2Fpasswd") << 404;
    // A decoded NUL would end the name early in a C string, leaving medBaseJSON.php, which exists.
    QTest::newRow("octet nul") << QByteArray("/apps/sorvane/API/medBaseJSON.php%00.txt") << 404;
    QTest::newRow("lien vers l'extérieur") << QByteArray("/apps/sorvane/API/lien.php") << 404;
    QTest::newRow("dossier") << QByteArray("/apps/sorvane/API/ordonnances") << 404;
}

void TestServiceLocal::cheminHorsDossierRefuse() {
    QFETCH(QByteArray, cible);
    QFETCH(int, statut);

    QByteArray corps;
    QCOMPARE(requeteBrute(m_service.port(), cible, &corps), statut);
    // Several targets contain this word themselves, so an error page that repeated the requested
    // path would fail here too.
    QVERIFY(!corps.contains("secret"));
    QVERIFY(!corps.contains("root:"));
}

void TestServiceLocal::modeInvalide_data() {
    // Each of these must be refused when the mode is set, before any request. A bare "lent" lacks
    // the delay that "lent:50" carries.
    QTest::addColumn<QString>("mode");
    QTest::newRow("inconnu") << u"lent"_s;
    QTest::newRow("filet sans délai") << u"filet:5"_s;
    QTest::newRow("filet, délai vide") << u"filet:5/"_s;
    QTest::newRow("filet sans octets") << u"filet:/10"_s;
    QTest::newRow("filet de 0 octet") << u"filet:0/10"_s;
    QTest::newRow("filet, délai non numérique") << u"filet:5/x"_s;
    QTest::newRow("filet, délai de plus d'une minute") << u"filet:5/60001"_s;
}

void TestServiceLocal::modeInvalide() {
    QFETCH(QString, mode);
    QVERIFY(!m_service.simuler(u"medBaseJSON.php"_s, mode));
}

// A trickle announces the body's length, then sends it a piece at a time: the 17 bytes in
// pieces of 4, 40 ms apart, take several of those gaps to arrive, where a whole body takes
// a few milliseconds. (How many pieces the client sees depends on when it gets to read, so
// that is not counted.)
void TestServiceLocal::filetParMorceaux() {
    QVERIFY(m_service.simuler(u"medBaseJSON.php"_s, u"filet:4/40"_s));
    QNetworkAccessManager reseau;
    QElapsedTimer duree;
    duree.start();
    // Declared after the manager, so the reply is deleted first; the manager, its parent, would
    // otherwise delete it too.
    std::unique_ptr<QNetworkReply> reponse(
        reseau.get(QNetworkRequest(m_service.url(u"medBaseJSON.php"_s))));
    QByteArray recu;
    QObject::connect(reponse.get(), &QNetworkReply::readyRead, [&] { recu += reponse->readAll(); });
    QTRY_VERIFY_WITH_TIMEOUT(reponse->isFinished(), 30000);
    // Takes whatever was not read by the last readyRead.
    recu += reponse->readAll();
    QCOMPARE(reponse->error(), QNetworkReply::NoError);
    QCOMPARE(recu, documentFixture);
    // The 16 bytes of the fixture make four pieces with three gaps, 120 ms in all. Asking for only
    // 80 leaves a margin while still ruling out a body sent at once.
    QVERIFY2(duree.elapsed() >= 2 * 40, qPrintable(QString::number(duree.elapsed())));
    QCOMPARE(reponse->rawHeader("Content-Length").toInt(), documentFixture.size());
}

void TestServiceLocal::blocageNeRetientQueSonDocument() {
    QVERIFY(m_service.simuler(u"medBaseJSON.php"_s, u"bloque"_s));

    QNetworkAccessManager reseau;
    QNetworkRequest requeteBloquee(m_service.url(u"medBaseJSON.php"_s));
    // Must stay longer than the other document's answer takes, or the check that this request is
    // still pending would fail.
    requeteBloquee.setTransferTimeout(1000);
    std::unique_ptr<QNetworkReply> bloquee(reseau.get(requeteBloquee));

    // Another document answers while the first one is held.
    const auto autre = m_service.envoyer("GET", m_service.url(u"ordonnances/notice.txt"_s));
    QCOMPARE(autre.statut, 200);
    QVERIFY(!bloquee->isFinished());

    // Nothing comes back: the client's time-out ends the held request.
    QTRY_VERIFY_WITH_TIMEOUT(bloquee->isFinished(), 5000);
    QCOMPARE(bloquee->error(), QNetworkReply::OperationCanceledError);

    // A held request is released by the reset and then gets the normal answer.
    std::unique_ptr<QNetworkReply> liberee(
        reseau.get(QNetworkRequest(m_service.url(u"medBaseJSON.php"_s))));
    // The timed-out request and this one make 2. Waiting for the count proves that the second has
    // reached the server before the reset; a reset that came first would let it be answered
    // without ever being held.
    QTRY_COMPARE_WITH_TIMEOUT(m_service.compteur(u"medBaseJSON.php"_s), 2, 5000);
    QVERIFY(!liberee->isFinished());
    // Called without true, so the counters are kept.
    QVERIFY(m_service.reinitialiser());
    QTRY_VERIFY_WITH_TIMEOUT(liberee->isFinished(), 5000);
    QCOMPARE(liberee->error(), QNetworkReply::NoError);
    QCOMPARE(liberee->readAll(), documentFixture);
}

void TestServiceLocal::compteurParDocument() {
    const QUrl url = m_service.url(u"medBaseJSON.php"_s);
    QCOMPARE(m_service.envoyer("GET", url).statut, 200);
    QCOMPARE(m_service.envoyer("POST", url).statut, 200);
    // A simulated failure counts like a normal answer: GET, POST and this 500 make 3.
    QVERIFY(m_service.simuler(u"medBaseJSON.php"_s, u"erreur500"_s));
    QCOMPARE(m_service.envoyer("GET", url).statut, 500);
    QCOMPARE(m_service.envoyer("GET", m_service.url(u"ordonnances/notice.txt"_s)).statut, 200);

    QCOMPARE(m_service.compteur(u"medBaseJSON.php"_s), 3);
    // The full URL path and the path relative to the folder name the same counter.
    QCOMPARE(m_service.compteur(u"/apps/sorvane/API/medBaseJSON.php"_s), 3);
    QCOMPARE(m_service.compteur(u"ordonnances/notice.txt"_s), 1);
    QCOMPARE(m_service.compteur(u"pharmaPureJSON.php"_s), 0);

    QVERIFY(m_service.reinitialiser());
    QCOMPARE(m_service.compteur(u"medBaseJSON.php"_s), 3);
    QVERIFY(m_service.reinitialiser(true));
    QCOMPARE(m_service.compteur(u"medBaseJSON.php"_s), 0);
}

void TestServiceLocal::arretPendantBlocage() {
    // A second instance, held from its start by the command-line option.
    ServiceLocal service;
    QVERIFY2(service.demarrer(m_racine.filePath(u"donnees"_s), {u"medBaseJSON.php=bloque"_s}),
             qPrintable(service.erreur()));
    // Both instances run at once over the same folder, so each needs its own port.
    QVERIFY(service.port() != m_service.port());

    QNetworkAccessManager reseau;
    std::unique_ptr<QNetworkReply> bloquee(
        reseau.get(QNetworkRequest(service.url(u"medBaseJSON.php"_s))));
    // Makes sure the request is really being held when the stop is asked for.
    QTRY_COMPARE_WITH_TIMEOUT(service.compteur(u"medBaseJSON.php"_s), 1, 5000);

    // The held answer does not keep the program from ending on its own with status 0.
    QVERIFY(service.arreter());
    QTRY_VERIFY_WITH_TIMEOUT(bloquee->isFinished(), 5000);
    // The client sees a cut connection, not a late normal answer as after a reset.
    QVERIFY(bloquee->error() != QNetworkReply::NoError);
}

QTEST_GUILESS_MAIN(TestServiceLocal)
#include "test_service_local.moc"
