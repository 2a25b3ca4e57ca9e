// The URL launcher plug-in on its channel: what it accepts and refuses. Nothing here
// reaches the system's handler (an address it can open would start a browser).

#include "lanceur_url/lanceur_url_plugin.h"
#include "reponse_canal.h"

#include <QRegularExpression>
#include <QTest>
#include <list>

using namespace Qt::StringLiterals;

// Calls go over the channel as raw JSON and come back as copies. The tests separate three
// outcomes: an accepted address, a refusal with an error code, and a successful call that answers
// false.
class TestLanceurUrlPlugin final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;
    // Elements keep their address as the list grows, so an answer arriving after a time-out still
    // lands in live storage.
    std::list<ReponseCanal> _reponses;

    // Blocks for up to 5 seconds while the event loop runs. A time-out is not reported here: the
    // copy comes back with recue false, so callers have to check that field first.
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
        QTest::newRow("tel") << QByteArray("{\"url\":\"tel:+237699000000\"}") << QByteArray("true");
        QTest::newRow("fichier") << QByteArray("{\"url\":\"file:///tmp/ordonnance.pdf\"}")
                                 << QByteArray("true");
        // The bracket of the IPv6 address is not closed, so the URL does not parse. Since http is
        // an accepted scheme, the answer is a successful false and not the refusal code.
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

    void refus_data() {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QByteArray>("code");
        const QByteArray refus(LANCEUR_URL_ERREUR_REFUS);
        // The explicit return type forces a real QByteArray even when Qt's string builder is
        // enabled, so no expression referring to temporaries leaves the lambda.
        const auto lien = [](const char* url) -> QByteArray {
            return QByteArray("{\"url\":\"") + url + "\",\"mode\":\"externe\"}";
        };
        // Every scheme but the five is refused by both methods, before anything is launched.
        for (const char* methode : {"ouvrir", "peutOuvrir"}) {
            const QByteArray m(methode);
            // addRow() formats the row name, here "ouvrir, javascript" and then "peutOuvrir,
            // javascript". Six addresses for two methods make twelve rows.
            QTest::addRow("%s, javascript", methode) << m << lien("javascript:alert(1)") << refus;
            QTest::addRow("%s, data", methode) << m << lien("data:text/html,x") << refus;
            QTest::addRow("%s, ftp", methode) << m << lien("ftp://exemple.cm/a") << refus;
            QTest::addRow("%s, sans schéma", methode) << m << lien("exemple.cm") << refus;
            QTest::addRow("%s, vide", methode) << m << lien("") << refus;
            QTest::addRow("%s, fichier distant", methode)
                << m << lien("file://serveur/partage/a.pdf") << refus;
        }
        QTest::newRow("sans url") << QByteArray("ouvrir") << QByteArray("{\"mode\":\"externe\"}")
                                  << QByteArray(MOTEUR_ERREUR_ARGUMENTS);
        QTest::newRow("url non texte") << QByteArray("peutOuvrir") << QByteArray("{\"url\":1}")
                                       << QByteArray(MOTEUR_ERREUR_ARGUMENTS);
        QTest::newRow("autre méthode")
            << QByteArray("autre") << QByteArray("{}") << QByteArray(MOTEUR_ERREUR_NON_IMPLEMENTE);
    }

    void refus() {
        QFETCH(QByteArray, methode);
        QFETCH(QByteArray, arguments);
        QFETCH(QByteArray, code);
        // Only refused addresses are expected to log this warning. An ignored message that does
        // not arrive fails the test, so announcing it for the argument or unknown-method rows
        // would break them.
        if (code == LANCEUR_URL_ERREUR_REFUS)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Lien refusé"_s));
        const ReponseCanal reponse = appeler(methode.constData(), arguments.constData());
        QVERIFY(reponse.recue && !reponse.succes);
        QCOMPARE(reponse.code, code);
    }

    void illisible_nonLance() {
        // An allowed scheme that does not parse answers false; nothing is launched.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Lien non ouvert"_s));
        const ReponseCanal reponse =
            appeler("ouvrir", "{\"url\":\"http://[::1\",\"mode\":\"externe\"}");
        // The call itself succeeds; only its result says that nothing was opened.
        QVERIFY(reponse.recue && reponse.succes);
        QCOMPARE(reponse.resultat, QByteArray("false"));
    }
};

// The class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestLanceurUrlPlugin)
#include "test_lanceur_url_plugin.moc"
