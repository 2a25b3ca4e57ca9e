// Decoding of downloaded JSON (byte order mark, malformed bytes, doubly encoded texts), on
// its own and end to end through the HTTP client against the stand-in service; the client's
// own limits (loopback-only http, time-outs, minimum rate, body cap).

#include "banc_essai.h"
#include "donnees/commun/json_utils.h"
#include "noyau/client_http.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;

namespace {

QByteArray texteDe(const json& valeur) {
    return QByteArray::fromStdString(valeur.dump());
}

// texteDe, with each infinity written "inf" or "-inf" (JSON would write null) and each
// float marked by a trailing "f", so that a decimal 2.0 and an integer 2 stay apart.
QByteArray texteTypeDe(json valeur) {
    std::vector<json*> pile{&valeur};
    while (!pile.empty()) {
        json* courant = pile.back();
        pile.pop_back();
        if (courant->is_number_float()) {
            const double nombre = courant->get<double>();
            *courant =
                std::isinf(nombre) ? (nombre > 0 ? "inf" : "-inf") : json(nombre).dump() + "f";
        } else if (courant->is_structured()) {
            for (json& element : *courant)
                pile.push_back(&element);
        }
    }
    return texteDe(valeur);
}

// The failure of a request, caught inside a coroutine: QCoro 0.8's waitFor never returns
// when the awaited task throws after it has suspended.
QCoro::Task<std::optional<socle::ErreurHttp>> attraper(QCoro::Task<socle::ReponseHttp> tache) {
    try {
        co_await tache;
    } catch (const socle::ErreurHttp& erreur) {
        co_return erreur;
    }
    co_return std::nullopt;
}

// The answer, or the failure, of a request.
QCoro::Task<std::pair<socle::ReponseHttp, std::optional<socle::ErreurHttp>>>
attraperReponse(QCoro::Task<socle::ReponseHttp> tache) {
    try {
        socle::ReponseHttp reponse = co_await tache;
        co_return std::pair(std::move(reponse), std::optional<socle::ErreurHttp>());
    } catch (const socle::ErreurHttp& erreur) {
        co_return std::pair(socle::ReponseHttp(), std::optional(erreur));
    }
}

std::optional<socle::ErreurHttp> echecDe(QCoro::Task<socle::ReponseHttp> tache) {
    auto attente = attraper(std::move(tache));
    return QCoro::waitFor(attente);
}

// The fixture as written: texts as the stand-in stores them, nothing repaired.
json fixtureBrute(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return nullptr;
    return json::parse(fichier.readAll().toStdString());
}

} // namespace

class TestJsonUtils final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    ServiceLocal& _service = _banc.service();
    json _fixture;

private Q_SLOTS:
    void initTestCase() {
        const QString fixture = QFINDTESTDATA("fixtures/json/textes.json");
        QVERIFY(!fixture.isEmpty());
        _fixture = fixtureBrute(fixture);
        QVERIFY(_fixture.is_object());
        _banc.demarrerService(QFileInfo(fixture).path());
    }
    void init() {
        if (_service.estDemarre())
            QVERIFY(_service.reinitialiser(true));
    }

    // --- decoding bytes -------------------------------------------------------------------

    void decodage_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QByteArray>("attendu"); // compact dump of the expected value

        QTest::newRow("BOM puis objet vide") << "\xEF\xBB\xBF{}"_ba
                                             << "{}"_ba;
        QTest::newRow("seul le premier BOM part") << "\xEF\xBB\xBF\"\xEF\xBB\xBFx\""_ba
                                                  << "\"\xEF\xBB\xBFx\""_ba;
        QTest::newRow("liste réparée") << R"(["MÃ©dicament","Âge"])"_ba
                                       << R"(["Médicament","Âge"])"_ba;
        QTest::newRow("clé gardée, valeur réparée") << R"({"prÃ©nom":"JosÃ©"})"_ba
                                                    << R"({"prÃ©nom":"José"})"_ba;
        QTest::newRow("é et Ã© ensemble") << R"(["é et Ã©"])"_ba
                                          << R"(["é et Ã©"])"_ba;
        QTest::newRow("Ã et U+2019") << R"(["lâ€™Ã©cole","l’Ã©cole"])"_ba
                                     << R"(["lâ€™Ã©cole","l’Ã©cole"])"_ba;
        QTest::newRow("imbriqué à toute profondeur")
            << R"({"a":[{"b":["CafÃ©",{"c":"Ã©tÃ©"}]}],"d":{"e":{"f":"ChÃ¢teau"}},"g":"Ã "})"_ba
            << R"({"a":[{"b":["Café",{"c":"été"}]}],"d":{"e":{"f":"Château"}},"g":"Ã "})"_ba;
        QTest::newRow("échappements JSON") << R"(["M\u00c3\u00a9dicament"])"_ba
                                           << R"(["Médicament"])"_ba;
        // One U+FFFD per maximal subpart: a truncated sequence, an overlong, a surrogate.
        QTest::newRow("octets invalides") << "[\"a\xFF"
                                             "b\xE2\x82"
                                             "c\xF0\x80\x80"
                                             "d\xED\xA0\x80\"]"_ba
                                          << "[\"a\xEF\xBF\xBD"
                                             "b\xEF\xBF\xBD"
                                             "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                             "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"]"_ba;
        QTest::newRow("BOM et octet invalide") << "\xEF\xBB\xBF[\"\xC3\"]"_ba
                                               << "[\"\xEF\xBF\xBD\"]"_ba;
        QTest::newRow("entier, réel, ordre des clés")
            << R"({"z":7,"a":7.0,"m":-0.5,"b":[true,false,null]})"_ba
            << R"({"z":7,"a":7.0,"m":-0.5,"b":[true,false,null]})"_ba;
        QTest::newRow("nombre seul") << " 12 "_ba
                                     << "12"_ba;
        QTest::newRow("texte seul") << "\"texte\""_ba
                                    << "\"texte\""_ba;
        QTest::newRow("null seul") << "null"_ba
                                   << "null"_ba;
        QTest::newRow("blancs après la valeur") << "{\"a\":1} \t\r\n"_ba
                                                << R"({"a":1})"_ba;
    }
    void decodage() {
        QFETCH(QByteArray, octets);
        QFETCH(QByteArray, attendu);
        QCOMPARE(texteDe(json_utils::decodeJsonBytes(octets)), attendu);
    }

    void nombresGardentLeurType() {
        const json valeur = json_utils::decodeJsonBytes(R"([7,7.0])"_ba);
        QVERIFY(valeur[0].is_number_integer());
        QVERIFY(valeur[1].is_number_float());
    }

    void formatInvalide_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("accolade seule") << "{"_ba;
        QTest::newRow("vide") << ""_ba;
        QTest::newRow("BOM seul") << "\xEF\xBB\xBF"_ba;
        QTest::newRow("virgule finale") << "[1,]"_ba;
        QTest::newRow("deux BOM") << "\xEF\xBB\xBF\xEF\xBB\xBF{}"_ba;
        QTest::newRow("suite après la valeur") << "[1] [2]"_ba;
        QTest::newRow("NUL puis suite") << "{\"a\":1}\0garbage"_ba;
        QTest::newRow("NUL final") << "[1]\0"_ba;
        QTest::newRow("NUL dans un texte") << "[\"a\0b\"]"_ba;
        QTest::newRow("commentaire") << "// note\n{}"_ba;
        QTest::newRow("guillemets simples") << "{'a':1}"_ba;
        // What standard JSON allows is taken, but a fault elsewhere still refuses the whole.
        QTest::newRow("nombre trop grand, puis une faute") << "[1e999,]"_ba;
        QTest::newRow("surrogat isolé, puis une faute") << "[\"\\ud800\",]"_ba;
        QTest::newRow("échappement incomplet") << "[\"\\ud80\"]"_ba;
    }
    void formatInvalide() {
        QFETCH(QByteArray, octets);
        QVERIFY_THROWS_EXCEPTION(json_utils::ErreurFormat, json_utils::decodeJsonBytes(octets));
    }

    // Standard JSON that a double or UTF-8 cannot hold as written: a number beyond a
    // double's range is an infinity of its sign (a tiny one 0), an escaped surrogate that is
    // not half of a pair is U+FFFD; the rest of the document is read as usual.
    void auDelaDesTypes_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QByteArray>("attendu");
        QTest::newRow("nombre trop grand") << "[1e999]"_ba
                                           << R"(["inf"])"_ba;
        QTest::newRow("négatif trop grand") << "[-1.5E+400]"_ba
                                            << R"(["-inf"])"_ba;
        QTest::newRow("entier de 400 chiffres") << "[" + QByteArray(400, '9') + "]"
                                                << R"(["inf"])"_ba;
        QTest::newRow("trop petit: 0") << "[1e-999, -0.0000e-400]"_ba
                                       << R"(["0.0f","-0.0f"])"_ba;
        QTest::newRow("surrogat haut isolé") << R"(["\ud800"])"_ba
                                             << "[\"\xEF\xBF\xBD\"]"_ba;
        QTest::newRow("surrogat bas isolé, en clé aussi") << R"({"a\uDC00": "b\uDfFfc"})"_ba
                                                          << "{\"a\xEF\xBF\xBD\":\"b\xEF\xBF\xBD"
                                                             "c\"}"_ba;
        QTest::newRow("deux hauts de suite") << R"(["\uD83D\uD83D\uDE00"])"_ba
                                             << "[\"\xEF\xBF\xBD\xF0\x9F\x98\x80\"]"_ba;
        QTest::newRow("paire intacte") << R"(["\uD83D\uDE00"])"_ba
                                       << "[\"\xF0\x9F\x98\x80\"]"_ba;
        QTest::newRow("échappés, pas des échappements") << R"(["\\uD800", "1e999"])"_ba
                                                        << R"(["\\uD800","1e999"])"_ba;
        // Every other number keeps its place and its type beside the infinities.
        QTest::newRow("mélange")
            << R"({"a": 1e999, "b": [2, -1e400, 3.5, 18446744073709551616], "c": "\ud800",)"
               R"( "d": 7})"_ba
            << "{\"a\":\"inf\",\"b\":[2,\"-inf\",\"3.5f\",\"1.8446744073709552e+19f\"],"
               "\"c\":\"\xEF\xBF\xBD\",\"d\":7}"_ba;
    }
    void auDelaDesTypes() {
        QFETCH(QByteArray, octets);
        QFETCH(QByteArray, attendu);
        QCOMPARE(texteTypeDe(json_utils::decodeJsonBytes(octets)), attendu);
    }

    // Only texts whose characters all fit in Latin-1 and form strict UTF-8 as bytes change.
    void doubleEncodage_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("réparé") << u"MÃ©dicament"_s << u"Médicament"_s;
        QTest::newRow("Â suivi d'un octet de suite") << u"Â©"_s << u"©"_s;
        QTest::newRow("sans Ã ni Â") << u"â€™"_s << u"â€™"_s;
        QTest::newRow("Âge") << u"Âge"_s << u"Âge"_s;
        QTest::newRow("Ã en fin de texte") << u"CafÃ"_s << u"CafÃ"_s;
        QTest::newRow("au-delà de Latin-1") << u"Ã©\u0153"_s << u"Ã©\u0153"_s;
        QTest::newRow("surrogat") << u"Â© \u00ED\u00A0\u0080"_s << u"Â© \u00ED\u00A0\u0080"_s;
        QTest::newRow("au-delà de U+10FFFF")
            << u"Â© \u00F4\u0090\u0080\u0080"_s << u"Â© \u00F4\u0090\u0080\u0080"_s;
        QTest::newRow("forme trop longue") << u"Â© \u00C0\u00A9"_s << u"Â© \u00C0\u00A9"_s;
        QTest::newRow("quatre octets") << u"Â© \u00F0\u009F\u0092\u008A"_s << u"© \U0001F48A"_s;
    }
    void doubleEncodage() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        const std::string repare = json_utils::_fixDoubleEncodedString(texte.toStdString());
        QCOMPARE(QString::fromStdString(repare), attendu);
    }

    // --- end to end through the client and the stand-in -----------------------------------

    void documentServi_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("textesDOrigine");
        // Served as stored, the one doubly encoded text of the fixture is repaired.
        QTest::newRow("normal") << u"normal"_s << false;
        QTest::newRow("bom") << u"bom"_s << false;
        // The stand-in encodes the whole body once more: one repair gives the file's texts.
        QTest::newRow("double_encodage") << u"double_encodage"_s << true;
    }
    void documentServi() {
        QFETCH(QString, mode);
        QFETCH(bool, textesDOrigine);
        QVERIFY(_service.simuler(u"textes.json"_s, mode));

        socle::OptionsHttp options;
        options.delaiTotal = 10s;
        auto tache = socle::ClientHttp::instance().get(_service.url(u"textes.json"_s), options);
        const socle::ReponseHttp reponse = QCoro::waitFor(tache);
        QCOMPARE(reponse.statut, 200);
        QVERIFY(reponse.ok());
        QVERIFY(reponse.entete("content-TYPE").startsWith("application/json"));

        json attendu = _fixture;
        if (!textesDOrigine)
            attendu["1"][0]["ancien"] = "Paracétamol";
        QCOMPARE(texteDe(json_utils::decodeJsonResponse(reponse)), texteDe(attendu));
    }

    void documentPoste() {
        auto tache = socle::ClientHttp::instance().post(_service.url(u"textes.json"_s), "{}"_ba,
                                                        "application/json"_ba);
        const socle::ReponseHttp reponse = QCoro::waitFor(tache);
        QCOMPARE(reponse.statut, 200);
        const json valeur = json_utils::decodeJsonResponse(reponse);
        QCOMPARE(QString::fromStdString(valeur.at("1").at(0).at("ancien").get<std::string>()),
                 u"Paracétamol"_s);
    }

    void jsonMalforme() {
        QVERIFY(_service.simuler(u"textes.json"_s, u"json_malforme"_s));
        auto tache = socle::ClientHttp::instance().get(_service.url(u"textes.json"_s));
        const socle::ReponseHttp reponse = QCoro::waitFor(tache);
        QCOMPARE(reponse.statut, 200);
        QVERIFY_THROWS_EXCEPTION(json_utils::ErreurFormat, json_utils::decodeJsonResponse(reponse));
    }

    // An HTTP error status is an answer, not an exception.
    void statutsDErreur_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("statut");
        QTest::newRow("erreur500") << u"textes.json"_s << 500;
        QTest::newRow("introuvable") << u"absent.json"_s << 404;
    }
    void statutsDErreur() {
        QFETCH(QString, document);
        QFETCH(int, statut);
        QVERIFY(_service.simuler(u"textes.json"_s, u"erreur500"_s));
        auto tache = socle::ClientHttp::instance().get(_service.url(document));
        const socle::ReponseHttp reponse = QCoro::waitFor(tache);
        QCOMPARE(reponse.statut, statut);
        QVERIFY(!reponse.ok());
        QVERIFY(!reponse.corps.isEmpty());
    }

    // No answer in time: time-outs are parameters, so no test waits for a minute.
    void delais_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("inactiviteMs"); // 0: none
        QTest::addColumn<int>("totalMs");      // 0: none
        QTest::newRow("bloque, inactivité") << u"bloque"_s << 1000 << 0;
        QTest::newRow("lent, délai total") << u"lent:5000"_s << 0 << 300;
    }
    void delais() {
        QFETCH(QString, mode);
        QFETCH(int, inactiviteMs);
        QFETCH(int, totalMs);
        QVERIFY(_service.simuler(u"textes.json"_s, mode));

        socle::OptionsHttp options;
        if (inactiviteMs > 0)
            options.delaiInactivite = std::chrono::milliseconds(inactiviteMs);
        if (totalMs > 0)
            options.delaiTotal = std::chrono::milliseconds(totalMs);
        const auto erreur =
            echecDe(socle::ClientHttp::instance().get(_service.url(u"textes.json"_s), options));
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::delai_depasse);
        QCOMPARE(erreur->statut(), 0);
    }

    // A slow answer within the inactivity time-out arrives.
    void lentSansDepasser() {
        QVERIFY(_service.simuler(u"textes.json"_s, u"lent:200"_s));
        socle::OptionsHttp options;
        options.delaiInactivite = 5s;
        auto tache = socle::ClientHttp::instance().get(_service.url(u"textes.json"_s), options);
        QCOMPARE(QCoro::waitFor(tache).statut, 200);
    }

    void sansServeur() {
        // A port that was free a moment ago: nothing listens there.
        QTcpServer serveur;
        QVERIFY(serveur.listen(QHostAddress::LocalHost));
        QUrl adresse(u"http://127.0.0.1/apps/sorvane/API/textes.json"_s);
        adresse.setPort(serveur.serverPort());
        serveur.close();

        const auto erreur = echecDe(socle::ClientHttp::instance().get(adresse));
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::reseau);
        QCOMPARE(erreur->statut(), 0);
    }

    // The stand-in speaks plain HTTP: a TLS handshake with it fails, and is not ignored.
    void tlsEchoue() {
        QUrl adresse = _service.url(u"textes.json"_s);
        adresse.setScheme(u"https"_s);
        const auto erreur = echecDe(socle::ClientHttp::instance().get(adresse));
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::tls);
    }

    void requeteInvalide_data() {
        QTest::addColumn<QUrl>("adresse");
        QTest::addColumn<QByteArray>("valeurEntete");
        QTest::newRow("schéma") << QUrl(u"ftp://127.0.0.1/x"_s) << "a"_ba;
        QTest::newRow("en-tête avec saut de ligne") << QUrl() << "a\r\nX-Autre: b"_ba;
    }
    void requeteInvalide() {
        QFETCH(QUrl, adresse);
        QFETCH(QByteArray, valeurEntete);
        socle::OptionsHttp options;
        options.entetes.append({"X-Essai"_ba, valeurEntete});
        const QUrl cible = adresse.isEmpty() ? _service.url(u"textes.json"_s) : adresse;
        const auto erreur = echecDe(socle::ClientHttp::instance().get(cible, options));
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::requete_invalide);
        QCOMPARE(_service.compteur(u"textes.json"_s), 0);
    }

    // Plain http goes to loopback only; a refused address fails before any connection (the
    // accepted ones here fail on the closed port 1 instead).
    void httpHorsBoucleLocale_data() {
        QTest::addColumn<QUrl>("adresse");
        QTest::addColumn<bool>("refusee");
        QTest::newRow("nom d'hôte") << QUrl(u"http://exemple.test/x"_s) << true;
        QTest::newRow("adresse privée") << QUrl(u"http://10.0.0.1/x"_s) << true;
        QTest::newRow("nom commençant par 127")
            << QUrl(u"http://127.0.0.1.exemple.test/x"_s) << true;
        QTest::newRow("localhost suivi d'un nom")
            << QUrl(u"http://localhost.exemple.test/x"_s) << true;
        QTest::newRow("IPv4 dans IPv6") << QUrl(u"http://[::ffff:10.0.0.1]/x"_s) << true;
        QTest::newRow("127.0.0.0/8") << QUrl(u"http://127.8.9.10:1/x"_s) << false;
        QTest::newRow("::1") << QUrl(u"http://[::1]:1/x"_s) << false;
        QTest::newRow("LOCALHOST") << QUrl(u"http://LOCALHOST:1/x"_s) << false;
    }
    void httpHorsBoucleLocale() {
        QFETCH(QUrl, adresse);
        QFETCH(bool, refusee);
        const auto erreur = echecDe(socle::ClientHttp::instance().get(adresse));
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(),
                 refusee ? socle::TypeErreurHttp::requete_invalide : socle::TypeErreurHttp::reseau);
        if (refusee)
            QVERIFY2(QString::fromUtf8(erreur->what()).contains(u"boucle locale"_s),
                     erreur->what());
    }

    // The body cap, whether the size is announced (the stand-in) or only seen as the body
    // arrives (a server that gives no length and closes the connection at the end).
    void corpsTropVolumineux_data() {
        QTest::addColumn<bool>("annonce");
        QTest::addColumn<qint64>("plafond");
        QTest::addColumn<bool>("refuse");
        const qint64 taille = QFileInfo(QFINDTESTDATA("fixtures/json/textes.json")).size();
        QTest::newRow("annoncé, trop grand") << true << taille - 1 << true;
        QTest::newRow("reçu, trop grand") << false << taille - 1 << true;
        QTest::newRow("annoncé, juste") << true << taille << false;
        QTest::newRow("reçu, juste") << false << taille << false;
    }
    void corpsTropVolumineux() {
        QFETCH(bool, annonce);
        QFETCH(qint64, plafond);
        QFETCH(bool, refuse);
        QCOMPARE(socle::OptionsHttp().tailleMaxCorps, qint64(64) * 1024 * 1024);

        QFile fixture(QFINDTESTDATA("fixtures/json/textes.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray corps = fixture.readAll();
        QTcpServer sansLongueur;
        QVERIFY(sansLongueur.listen(QHostAddress::LocalHost));
        QObject::connect(&sansLongueur, &QTcpServer::newConnection, &sansLongueur, [&] {
            QTcpSocket* socket = sansLongueur.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, corps] {
                socket->readAll();
                if (socket->property("repondu").toBool())
                    return;
                socket->setProperty("repondu", true);
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + corps);
                socket->disconnectFromHost();
            });
        });
        QUrl adresse = _service.url(u"textes.json"_s);
        if (!annonce)
            adresse.setPort(sansLongueur.serverPort());

        socle::OptionsHttp options;
        options.tailleMaxCorps = plafond;
        options.delaiTotal = 10s;
        auto tache = socle::ClientHttp::instance().get(adresse, options);
        auto attente = attraperReponse(std::move(tache));
        const auto [reponse, erreur] = QCoro::waitFor(attente);
        QCOMPARE(erreur.has_value(), refuse);
        if (refuse) {
            QCOMPARE(erreur->type(), socle::TypeErreurHttp::trop_volumineux);
            QVERIFY2(QString::fromUtf8(erreur->what()).contains(u"trop volumineuse"_s),
                     erreur->what());
        } else {
            QCOMPARE(reponse.corps, corps);
        }
    }

    // The minimum rate: a trickle, or nothing at all, fails as a time-out; the same trickle
    // against a lower threshold arrives (about 700 ms for the fixture's 283 bytes).
    void debitMinimal_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("octets");
        QTest::addColumn<int>("fenetreMs");
        QTest::addColumn<bool>("echoue");
        QTest::newRow("20 octets toutes les 50 ms")
            << u"filet:20/50"_s << qint64(1000) << 400 << true;
        QTest::newRow("rien du tout") << u"bloque"_s << qint64(1000) << 300 << true;
        QTest::newRow("même filet, seuil plus bas")
            << u"filet:20/50"_s << qint64(100) << 400 << false;
    }
    void debitMinimal() {
        QFETCH(QString, mode);
        QFETCH(qint64, octets);
        QFETCH(int, fenetreMs);
        QFETCH(bool, echoue);
        QVERIFY(_service.simuler(u"textes.json"_s, mode));
        socle::OptionsHttp options;
        options.debitMinimal = socle::DebitMinimal{octets, std::chrono::milliseconds(fenetreMs)};
        options.delaiTotal = 20s;
        const auto erreur =
            echecDe(socle::ClientHttp::instance().get(_service.url(u"textes.json"_s), options));
        QCOMPARE(erreur.has_value(), echoue);
        if (echoue) {
            QCOMPARE(erreur->type(), socle::TypeErreurHttp::delai_depasse);
            QVERIFY2(QString::fromUtf8(erreur->what()).contains(u"débit trop faible"_s),
                     erreur->what());
        }
    }
};

QTEST_GUILESS_MAIN(TestJsonUtils)
#include "test_json_utils.moc"
