// Drives the secure storage plug-in through the engine's messenger against the real
// keyring. Needs a D-Bus session with an unlocked Secret Service, for example
//   XDG_DATA_HOME=$(mktemp -d) dbus-run-session -- bash -c 'echo "" |
//   gnome-keyring-daemon --unlock --components=secrets >/dev/null; test_stockage_securise'
// Every key carries a per-run UUID, so parallel runs never share an entry.

#include "reponse_canal.h"
#include "stockage_securise/stockage_securise_plugin.h"

#include <QStringList>
#include <QUuid>
#include <QtTest>
#include <list>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Why a call failed, for the failure message of a check.
QByteArray decrire(const ReponseCanal& reponse) {
    if (!reponse.recue)
        return "pas de réponse";
    return reponse.code + ": " + reponse.message;
}

QByteArray texte(const Json& valeur) {
    return QByteArray::fromStdString(valeur.dump());
}

} // namespace

class TestStockageSecurise final : public QObject {
    Q_OBJECT

private:
    // Calls the channel and waits for the answer, which comes from the event loop.
    ReponseCanal appeler(const char* methode, const QByteArray& arguments) {
        // Answers land in storage that outlives the call, so one arriving after a
        // time-out writes nowhere dangerous.
        ReponseCanal& reponse = _reponses.emplace_back();
        MoteurMessagerAppeler(MoteurObtenirMessager(_moteur), STOCKAGE_SECURISE_CANAL, methode,
                              arguments.constData(), &ReponseCanal::recevoir, &reponse);
        // A time-out shows as recue == false, which every check reports.
        (void)QTest::qWaitFor([&reponse] { return reponse.recue; }, 15000);
        return reponse;
    }
    ReponseCanal appeler(const char* methode, const Json& arguments) {
        return appeler(methode, texte(arguments));
    }

    // A key of this run, deleted at the end.
    std::string nouvelleCle(const char* nom) {
        const std::string cle = _prefixe + nom;
        _cles.push_back(cle);
        return cle;
    }

    MoteurMoteurRef _moteur = nullptr;
    std::string _prefixe;
    std::list<std::string> _cles;
    std::list<ReponseCanal> _reponses;

private Q_SLOTS:
    void initTestCase() {
        const MoteurProjet projet{}; // never executed: only the messenger is used
        _moteur = MoteurCreer(&projet);
        QVERIFY(_moteur != nullptr);
        MoteurRegistrarRef registrar = MoteurObtenirRegistrar(_moteur, "stockage_securise");
        QVERIFY(registrar != nullptr);
        StockageSecurisePluginEnregistrer(registrar);
        _prefixe = "test-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + '-';
    }

    void cleanupTestCase() {
        if (_moteur == nullptr)
            return;
        for (const std::string& cle : _cles) {
            const ReponseCanal r = appeler("supprimer", Json{{"cle", cle}});
            QVERIFY2(r.succes, decrire(r).constData());
        }
        MoteurDetruire(_moteur);
    }

    // Write, read back, overwrite with a value that needs JSON escaping, delete.
    void cycleDeVie() {
        const Json cle = {{"cle", nouvelleCle("cycle")}};

        ReponseCanal r = appeler("ecrire", Json{{"cle", cle["cle"]}, {"valeur", "premier"}});
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, QByteArray("null"));
        r = appeler("lire", cle);
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, texte("premier"));
        r = appeler("contient", cle);
        QCOMPARE(r.resultat, QByteArray("true"));

        const Json autre = "clé \"secrète\"\n\\ 🔑 ";
        r = appeler("ecrire", Json{{"cle", cle["cle"]}, {"valeur", autre}});
        QVERIFY2(r.succes, decrire(r).constData());
        r = appeler("lire", cle);
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, texte(autre));

        r = appeler("supprimer", cle);
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, QByteArray("null"));
        r = appeler("lire", cle);
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, QByteArray("null"));
        r = appeler("contient", cle);
        QCOMPARE(r.resultat, QByteArray("false"));
    }

    // An empty value is a value: it is present and reads back as "".
    void valeurVide() {
        const Json cle = {{"cle", nouvelleCle("vide")}};
        ReponseCanal r = appeler("ecrire", Json{{"cle", cle["cle"]}, {"valeur", ""}});
        QVERIFY2(r.succes, decrire(r).constData());
        r = appeler("lire", cle);
        QCOMPARE(r.resultat, texte(""));
        r = appeler("contient", cle);
        QCOMPARE(r.resultat, QByteArray("true"));
    }

    // A key never written: reading gives null, it is not contained, deleting succeeds.
    void cleAbsente_data() {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QByteArray>("attendu");
        QTest::newRow("lire") << QByteArray("lire") << QByteArray("null");
        QTest::newRow("contient") << QByteArray("contient") << QByteArray("false");
        QTest::newRow("supprimer") << QByteArray("supprimer") << QByteArray("null");
    }
    void cleAbsente() {
        QFETCH(QByteArray, methode);
        QFETCH(QByteArray, attendu);
        const ReponseCanal r = appeler(methode.constData(), Json{{"cle", _prefixe + "absente"}});
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, attendu);
    }

    // Malformed arguments are refused before the keyring is touched: a refused write
    // leaves nothing behind.
    void argumentsInvalides_data() {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QByteArray>("arguments");
        const std::string cle = nouvelleCle("refusee");
        QTest::newRow("pas du JSON") << QByteArray("lire") << QByteArray("{cle: ");
        QTest::newRow("texte vide") << QByteArray("contient") << QByteArray("");
        QTest::newRow("tableau") << QByteArray("lire") << texte(Json::array({"a"}));
        QTest::newRow("sans cle") << QByteArray("supprimer") << QByteArray("{}");
        QTest::newRow("cle nombre") << QByteArray("lire") << texte(Json{{"cle", 3}});
        QTest::newRow("cle vide") << QByteArray("contient") << texte(Json{{"cle", ""}});
        QTest::newRow("sans valeur") << QByteArray("ecrire") << texte(Json{{"cle", cle}});
        QTest::newRow("valeur nulle")
            << QByteArray("ecrire") << texte(Json{{"cle", cle}, {"valeur", nullptr}});
        QTest::newRow("valeur objet")
            << QByteArray("ecrire") << texte(Json{{"cle", cle}, {"valeur", {{"a", "b"}}}});
    }
    void argumentsInvalides() {
        QFETCH(QByteArray, methode);
        QFETCH(QByteArray, arguments);
        ReponseCanal r = appeler(methode.constData(), arguments);
        QVERIFY(r.recue);
        QVERIFY(!r.succes);
        QCOMPARE(r.code, QByteArray(MOTEUR_ERREUR_ARGUMENTS));
        QVERIFY(!r.message.isEmpty());

        r = appeler("contient", Json{{"cle", _prefixe + "refusee"}});
        QCOMPARE(r.resultat, QByteArray("false"));
    }

    void methodeInconnue() {
        const ReponseCanal r = appeler("effacerTout", QByteArray("{}"));
        QVERIFY(r.recue);
        QVERIFY(!r.succes);
        QCOMPARE(r.code, QByteArray(MOTEUR_ERREUR_NON_IMPLEMENTE));
    }
};

QTEST_MAIN(TestStockageSecurise)
#include "test_stockage_securise.moc"
