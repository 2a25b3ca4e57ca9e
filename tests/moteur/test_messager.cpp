// Channels between the module and the plug-ins: answers, errors, and calls nobody takes.

#include "reponse_canal.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <moteur/moteur.h>

namespace {

// Echo handler: "echo" answers its arguments, "echec" fails, "plus_tard" answers from
// the event loop, anything else is not implemented.
void echo(const char* methode, const char* arguments, MoteurReponseRef reponse, void*) {
    // The wrapper makes == compare text rather than addresses. In the "plus_tard" branch the
    // lambda copies the answer handle, which stays usable after this handler has returned.
    const QByteArray nom(methode);
    if (nom == "echo")
        MoteurReponseSucces(reponse, arguments);
    else if (nom == "echec")
        MoteurReponseErreur(reponse, "refus", "refusé : é");
    else if (nom == "plus_tard")
        QTimer::singleShot(10, [reponse] { MoteurReponseSucces(reponse, "42"); });
    else
        MoteurReponseNonImplementee(reponse);
}

} // namespace

// Each test function, and each data row, starts with a fresh engine from init. A test that
// destroys its engine or gives it to a controller must put a new one in _moteur, because cleanup
// destroys whatever is there.
class TestMessager final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;
    // Obtained from the engine made in init and not destroyed separately. It is not renewed when a
    // test replaces _moteur, so it must not be used after that point.
    MoteurMessagerRef _messager = nullptr;

    // Turns an asynchronous call into a returned value. The callback writes into a local object
    // through its address, so this function may not return while the answer is pending; qFatal
    // ends the program on a timeout instead. The QVERIFY macros cannot serve here, since they
    // return without a value.
    ReponseCanal appeler(const char* canal, const char* methode, const char* arguments) {
        ReponseCanal reponse;
        MoteurMessagerAppeler(_messager, canal, methode, arguments, &ReponseCanal::recevoir,
                              &reponse);
        // Never answered inside the call itself.
        if (reponse.recue)
            qFatal("answer delivered synchronously");
        // Waiting this way keeps the event loop turning, which the 10 ms timer behind "plus_tard"
        // needs in order to fire.
        if (!QTest::qWaitFor([&] { return reponse.recue; }, 5000))
            qFatal("no answer");
        return reponse;
    }

private Q_SLOTS:
    void init() {
        _moteur = MoteurCreer(nullptr);
        _messager = MoteurObtenirMessager(_moteur);
        // The handler is set through a registrar's messenger while appeler calls through
        // _messager; the tests pass only if both lead to the same channels.
        MoteurMessagerDefinirGestionnaire(
            MoteurRegistrarMessager(MoteurObtenirRegistrar(_moteur, "essai")), "sorvane/essai",
            &echo, nullptr);
    }
    void cleanup() { MoteurDetruire(_moteur); }

    // A row fills either resultat or code, never both: success leaves the code empty, failure
    // leaves the result empty.
    void allerRetour_data() {
        QTest::addColumn<QByteArray>("canal");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<bool>("succes");
        QTest::addColumn<QByteArray>("resultat");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("réponse") << QByteArray("sorvane/essai") << QByteArray("echo") << true
                                 << QByteArray(R"({"cle":"é"})") << QByteArray();
        QTest::newRow("réponse différée") << QByteArray("sorvane/essai") << QByteArray("plus_tard")
                                          << true << QByteArray("42") << QByteArray();
        QTest::newRow("erreur") << QByteArray("sorvane/essai") << QByteArray("echec") << false
                                << QByteArray() << QByteArray("refus");
        // A known channel with an unknown method and an unknown channel give two different codes,
        // so a caller can tell which of the two is absent.
        QTest::newRow("méthode absente")
            << QByteArray("sorvane/essai") << QByteArray("inconnue") << false << QByteArray()
            << QByteArray(MOTEUR_ERREUR_NON_IMPLEMENTE);
        QTest::newRow("canal inconnu") << QByteArray("sorvane/rien") << QByteArray("echo") << false
                                       << QByteArray() << QByteArray(MOTEUR_ERREUR_CANAL_INCONNU);
    }
    void allerRetour() {
        QFETCH(QByteArray, canal);
        QFETCH(QByteArray, methode);
        QFETCH(bool, succes);
        QFETCH(QByteArray, resultat);
        QFETCH(QByteArray, code);
        // Every row sends the same arguments. Only "echo" gives them back, and the accented letter
        // checks that UTF-8 bytes come through unchanged.
        const ReponseCanal reponse =
            appeler(canal.constData(), methode.constData(), R"({"cle":"é"})");
        QCOMPARE(reponse.succes, succes);
        QCOMPARE(reponse.resultat, resultat);
        QCOMPARE(reponse.code, code);
        // Both sides are booleans: the message must be empty on success and filled on failure,
        // including for the two errors the engine produces itself.
        QCOMPARE(reponse.message.isEmpty(), succes);
        // Only this failure has its wording set by the handler above, so only here is the exact
        // text compared.
        if (methode == "echec")
            QCOMPARE(QString::fromUtf8(reponse.message), QStringLiteral("refusé : é"));
    }

    void gestionnaireRetire() {
        // A null handler removes the one set in init; the channel then answers as if it had never
        // existed.
        MoteurMessagerDefinirGestionnaire(_messager, "sorvane/essai", nullptr, nullptr);
        QCOMPARE(appeler("sorvane/essai", "echo", "1").code,
                 QByteArray(MOTEUR_ERREUR_CANAL_INCONNU));
    }

    void reponseApresArretIgnoree() {
        // A handler that answers after the engine stopped must not reach the caller.
        MoteurReponseRef gardee = nullptr;
        // The handler stores the handle and answers nothing, which leaves the call open. A lambda
        // without captures is required for a C function pointer, so the address of gardee travels
        // through donnees.
        MoteurMessagerDefinirGestionnaire(
            _messager, "sorvane/lent",
            [](const char*, const char*, MoteurReponseRef reponse, void* donnees) {
                *static_cast<MoteurReponseRef*>(donnees) = reponse;
            },
            &gardee);
        ReponseCanal reponse;
        MoteurMessagerAppeler(_messager, "sorvane/lent", "m", "null", &ReponseCanal::recevoir,
                              &reponse);
        QTRY_VERIFY(gardee != nullptr);
        MoteurDetruire(_moteur);
        // Created before the late answer, so that the answer is given while another engine is
        // alive, and so that cleanup has one to destroy.
        _moteur = MoteurCreer(nullptr);
        MoteurReponseSucces(gardee, "1");
        // Answers arrive through the event loop, so checking at once would prove nothing; these 20
        // ms give a wrongly queued answer time to show up.
        QTest::qWait(20);
        QVERIFY(!reponse.recue);
    }

    void controleurSansModule() {
        // The project names no module: the controller exists without engine or view and
        // says why, which is how the runner knows to stop.
        MoteurControleurVueRef controleur = MoteurControleurVueCreer(200, 100, _moteur);
        QVERIFY(controleur != nullptr);
        QVERIFY(MoteurControleurVueMoteur(controleur) == nullptr);
        QVERIFY(MoteurControleurVueVue(controleur) == nullptr);
        QVERIFY(QByteArray(MoteurControleurVueErreur(controleur)).contains("module"));
        MoteurControleurVueDetruire(controleur);
        // Destroying the controller took the engine with it, so the old pointer must not reach
        // cleanup.
        _moteur = MoteurCreer(nullptr);
    }
};

QTEST_MAIN(TestMessager)
#include "test_messager.moc"
