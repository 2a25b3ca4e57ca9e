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
#include <qt6keychain/keychain.h>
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

// The keyring entry itself, past the plug-in: its text, or none when absent.
std::optional<QString> entreeBrute(const QString& cle) {
    auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("Sorvane"));
    job->setAutoDelete(true);
    job->setKey(cle);
    bool fini = false;
    std::optional<QString> valeur;
    QObject::connect(job, &QKeychain::Job::finished, job, [&](QKeychain::Job* j) {
        if (j->error() == QKeychain::NoError)
            valeur = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
        fini = true;
    });
    job->start();
    (void)QTest::qWaitFor([&fini] { return fini; }, 15000);
    return valeur;
}

void supprimerBrute(const QString& cle) {
    auto* job = new QKeychain::DeletePasswordJob(QStringLiteral("Sorvane"));
    job->setAutoDelete(true);
    job->setKey(cle);
    bool fini = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&](QKeychain::Job*) { fini = true; });
    job->start();
    (void)QTest::qWaitFor([&fini] { return fini; }, 15000);
}

// The keys of the parts a header names ("<marker><generation>;<n>;<sha-256>").
QStringList clesDesParties(const std::string& cle, const QString& enTete) {
    const QStringList champs = enTete.section(u';', 1).split(u';');
    QStringList cles;
    if (champs.size() != 3)
        return cles;
    for (int i = 0; i < champs[1].toInt(); ++i)
        cles << QString::fromStdString(cle) + u'#' + champs[0] + u'.' + QString::number(i);
    return cles;
}

// About `octets` bytes of UTF-8 mixing one-, two- and four-byte characters, so that parts
// are cut beside multi-byte characters.
std::string grandTexte(int octets) {
    std::string texte;
    for (int i = 0; static_cast<int>(texte.size()) < octets; ++i)
        texte += "ligne " + std::to_string(i) + " : Paracétamol 500 mg 🩺 \"\n";
    return texte;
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

    // 40 KB cannot sit in one Windows credential: the plug-in keeps it in parts behind a
    // header, reads it back whole, and drops the parts when the value shrinks.
    void grandeValeurEnParties() {
        const std::string cle = nouvelleCle("grande");
        const std::string valeur = grandTexte(40 * 1024);
        ReponseCanal r = appeler("ecrire", Json{{"cle", cle}, {"valeur", valeur}});
        QVERIFY2(r.succes, decrire(r).constData());
        r = appeler("lire", Json{{"cle", cle}});
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, texte(valeur));

        const std::optional<QString> enTete = entreeBrute(QString::fromStdString(cle));
        QVERIFY(enTete && enTete->toUtf8().size() < 200);
        const QStringList parties = clesDesParties(cle, *enTete);
        QVERIFY(parties.size() >= 20);
        for (const QString& partie : parties) {
            const std::optional<QString> brute = entreeBrute(partie);
            QVERIFY(brute && brute->toUtf8().size() <= 2000);
        }

        r = appeler("ecrire", Json{{"cle", cle}, {"valeur", "court"}});
        QVERIFY2(r.succes, decrire(r).constData());
        r = appeler("lire", Json{{"cle", cle}});
        QCOMPARE(r.resultat, texte("court"));
        for (const QString& partie : parties)
            QTRY_VERIFY_WITH_TIMEOUT(!entreeBrute(partie).has_value(), 15000);
    }

    // A part gone missing makes the value absent, never a truncated one; deleting the value
    // takes the remaining parts with it.
    void partieManquante() {
        const std::string cle = nouvelleCle("trouee");
        const std::string valeur = grandTexte(9000);
        ReponseCanal r = appeler("ecrire", Json{{"cle", cle}, {"valeur", valeur}});
        QVERIFY2(r.succes, decrire(r).constData());
        const QStringList parties =
            clesDesParties(cle, entreeBrute(QString::fromStdString(cle)).value_or(QString()));
        QCOMPARE(parties.size(), 5);
        supprimerBrute(parties[2]);

        r = appeler("lire", Json{{"cle", cle}});
        QVERIFY2(r.succes, decrire(r).constData());
        QCOMPARE(r.resultat, QByteArray("null"));
        r = appeler("contient", Json{{"cle", cle}});
        QCOMPARE(r.resultat, QByteArray("false"));

        r = appeler("supprimer", Json{{"cle", cle}});
        QVERIFY2(r.succes, decrire(r).constData());
        for (const QString& partie : parties)
            QTRY_VERIFY_WITH_TIMEOUT(!entreeBrute(partie).has_value(), 15000);
    }

    // A short value that looks like a header is still a value of its own.
    void valeurCommeUnEnTete() {
        const std::string cle = nouvelleCle("marqueur");
        const std::string valeur = "\x1Fsorvane/parties/1;0123456789abcdef;1;00";
        ReponseCanal r = appeler("ecrire", Json{{"cle", cle}, {"valeur", valeur}});
        QVERIFY2(r.succes, decrire(r).constData());
        r = appeler("lire", Json{{"cle", cle}});
        QCOMPARE(r.resultat, texte(valeur));
    }

    // Above 1 MiB the value is refused before the keyring is touched.
    void valeurTropGrande() {
        const std::string cle = nouvelleCle("enorme");
        ReponseCanal r =
            appeler("ecrire", Json{{"cle", cle}, {"valeur", std::string(1024 * 1024 + 1, 'x')}});
        QVERIFY(r.recue);
        QVERIFY(!r.succes);
        QCOMPARE(r.code, QByteArray(MOTEUR_ERREUR_ARGUMENTS));
        r = appeler("contient", Json{{"cle", cle}});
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
