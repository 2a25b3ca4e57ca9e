// The module's side of the channels, awaited with co_await.

#include "noyau/client_canal.h"

#include <QCoro/QCoroTask>
#include <QTest>

namespace {

// A stand-in plug-in: "double" answers twice its number, anything else fails.
void doubler(const char* methode, const char* arguments, MoteurReponseRef reponse, void*) {
    // Wrapping the name in a QByteArray compares the characters; a bare const char* would compare
    // addresses. The return after the error keeps the reply from being answered twice.
    if (QByteArray(methode) != "double") {
        MoteurReponseErreur(reponse, "inconnu", "méthode inconnue");
        return;
    }
    const auto valeur = nlohmann::ordered_json::parse(arguments);
    // The answer is JSON text: {"n":21} gives "42". The string made by dump() lives until the end
    // of this statement, so its pointer is good for the call only.
    MoteurReponseSucces(reponse,
                        nlohmann::ordered_json(valeur.at("n").get<int>() * 2).dump().c_str());
}

} // namespace

class TestClientCanal final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;

private Q_SLOTS:
    void initTestCase() {
        _moteur = MoteurCreer(nullptr);
        MoteurMessagerRef messager = MoteurObtenirMessager(_moteur);
        MoteurMessagerDefinirGestionnaire(messager, "sorvane/calcul", &doubler, nullptr);
        // The messenger is set on the class itself, not on an object, so this must run before any
        // test calls appeler.
        socle::ClientCanal::definirMessager(messager);
    }
    void cleanupTestCase() {
        // Cleared before the engine goes, so ClientCanal never holds the messenger of a destroyed
        // engine.
        socle::ClientCanal::definirMessager(nullptr);
        MoteurDetruire(_moteur);
    }

    void appelAttendu() {
        const auto resultat = QCoro::waitFor(socle::ClientCanal::appeler(
            QStringLiteral("sorvane/calcul"), QStringLiteral("double"), {{"n", 21}}));
        QCOMPARE(resultat.get<int>(), 42);
    }

    void erreurs_data() {
        QTest::addColumn<QString>("canal");
        QTest::addColumn<QString>("code");
        QTest::newRow("erreur du gestionnaire")
            << QStringLiteral("sorvane/calcul") << QStringLiteral("inconnu");
        // No handler is registered on this channel, so the code cannot come from doubler.
        QTest::newRow("canal inconnu")
            << QStringLiteral("sorvane/aucun") << QStringLiteral(MOTEUR_ERREUR_CANAL_INCONNU);
    }
    void erreurs() {
        QFETCH(QString, canal);
        QFETCH(QString, code);
        // The coroutine reads canal through the lambda's captures, which live in the lambda object
        // and not in the coroutine frame. Keeping it in a named variable makes it outlive the
        // wait.
        auto appel = [&]() -> QCoro::Task<QString> {
            try {
                co_await socle::ClientCanal::appeler(canal, QStringLiteral("triple"));
            } catch (const socle::ErreurCanal& erreur) {
                co_return erreur.code();
            }
            // Reached only when the call did not fail; the empty text then differs from a code
            // such as "inconnu" and the row fails.
            co_return QString();
        };
        QCOMPARE(QCoro::waitFor(appel()), code);
    }
};

QTEST_MAIN(TestClientCanal)
#include "test_client_canal.moc"
