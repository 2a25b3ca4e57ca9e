// The request layer of the prescription service against the stand-in: the envelope, the
// headers, the sessions a "non_connecte" clears, the bound of an exchange, the multipart
// upload and the doctor's images with their offline copies.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/pharmacie_compte.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const char* emailMedecin = "medecin.verifie@exemple.cm";
const char* emailPharmacie = "pharmacie@exemple.cm";

// The OrdErreur a task ends with; fails the test when it ends otherwise.
// A JSON value as text: a string as it is, anything else as JSON text.
QString texte(const Json& valeur) {
    return QString::fromStdString(valeur.is_string() ? valeur.get<std::string>() : valeur.dump());
}

} // namespace

class TestOrdApi final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    ControleOrdonnances _controle{_banc};

    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }
    void forcer(const Json& forcage) { _controle.forcer(forcage); }
    Json journal() { return _controle.journal(); }

    // Signs in on the stand-in and opens the matching session with the answer.
    QString connecter(bool pharmacie) {
        const Json reponse =
            demander("POST",
                     pharmacie ? u"/apps/sorvane/API/ordonnances/pharmacie_connexion.php"_s
                               : u"/apps/sorvane/API/ordonnances/connexion.php"_s,
                     Json{{"email", pharmacie ? emailPharmacie : emailMedecin},
                          {"mot_de_passe", pharmacie ? "ordonnance-40" : "ordonnance-12"},
                          {"appareil", "Sorvane windows"}});
        const QString jeton = QString::fromStdString(reponse.value("jeton", ""));
        if (pharmacie)
            attendre(PharmaSession::instance().ouvrir(
                jeton, std::make_shared<const ComptePharmacie>(
                           ComptePharmacie::fromJson(reponse["pharmacie"]))));
        else
            attendre(OrdSession::instance().ouvrir(
                jeton, std::make_shared<const Medecin>(Medecin::fromJson(reponse["medecin"]))));
        return jeton;
    }

    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _controle.nouveauCas();
        OrdApi::_definirDelaisPourTests();
        OrdApi::cacheImages().clear();
    }

    // The answer is judged by its envelope alone, never by the status.
    void enveloppe_data() {
        QTest::addColumn<QString>("forcage");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("champ");

        const QString aucun;
        QTest::newRow("succès") << aucun << aucun << aucun << 200 << aucun;
        QTest::newRow("ok sous 500")
            << uR"({"statut":500,"ok":true})"_s << aucun << aucun << 500 << aucun;
        QTest::newRow("ok faux sous 200")
            << uR"({"ok":false})"_s << aucun << u"inconnue"_s << 200 << aucun;
        QTest::newRow("ok en texte")
            << uR"({"ok":"true"})"_s << aucun << u"inconnue"_s << 200 << aucun;
        QTest::newRow("erreur nulle, champ") << uR"({"statut":422,"erreur":null,"champ":"email"})"_s
                                             << aucun << u"inconnue"_s << 422 << u"email"_s;
        QTest::newRow("erreur numérique")
            << uR"({"statut":400,"ok":false,"erreur":42})"_s << aucun << u"42"_s << 400 << aucun;
        QTest::newRow("code du service")
            << uR"({"statut":403,"ok":false,"erreur":"pin_incorrect","champ":"pin","autres":{"essais_restants":2}})"_s
            << aucun << u"pin_incorrect"_s << 403 << u"pin"_s;
        QTest::newRow("liste vide") << uR"({"statut":200,"brut":"liste"})"_s << aucun
                                    << u"reponse_invalide"_s << 200 << aucun;
        QTest::newRow("page html") << uR"({"statut":502,"brut":"html"})"_s << aucun
                                   << u"reponse_invalide"_s << 502 << aucun;
        QTest::newRow("json malformé")
            << aucun << u"json_malforme"_s << u"reponse_invalide"_s << 200 << aucun;
        QTest::newRow("erreur 500 en texte")
            << aucun << u"erreur500"_s << u"reponse_invalide"_s << 500 << aucun;
        QTest::newRow("marque d'ordre d'octets") << aucun << u"bom"_s << aucun << 200 << aucun;
    }
    void enveloppe() {
        QFETCH(QString, forcage);
        QFETCH(QString, mode);
        QFETCH(QString, code);
        QFETCH(int, statut);
        QFETCH(QString, champ);
        connecter(false);
        if (!forcage.isEmpty()) {
            Json corps = Json::parse(forcage.toStdString());
            corps["chemin"] = "profil.php";
            forcer(corps);
        }
        if (!mode.isEmpty())
            QVERIFY(_banc.service().simuler(u"ordonnances/profil.php"_s, mode));

        if (code.isEmpty()) {
            const Json reponse = attendre(OrdApi::_get(u"profil.php"_s));
            QCOMPARE(reponse.value("ok", false), true);
            return;
        }
        const auto erreur = erreurDe(OrdApi::_get(u"profil.php"_s));
        QVERIFY(erreur);
        QCOMPARE(erreur->code(), code);
        QCOMPARE(erreur->statutHttp(), statut);
        QCOMPARE(erreur->champ().value_or(QString()), champ);
        if (code == "reponse_invalide"_L1)
            QCOMPARE(texte(erreur->reponse()), u"{}"_s);
        else
            QCOMPARE(texte(erreur->reponse()),
                     QString::fromUtf8(
                         _banc.service()
                             .envoyer("GET", _banc.service().url(u"ordonnances/profil.php"_s))
                             .corps));
        // Only "non_connecte" touches a session.
        QVERIFY(OrdSession::instance().jeton());
    }

    void texteDeLErreur() {
        QCOMPARE(OrdErreur(u"reseau"_s, 0).toString(), u"OrdErreur(reseau, 0, null)"_s);
        QCOMPARE(OrdErreur(u"champ_invalide"_s, 422, u"email"_s).toString(),
                 u"OrdErreur(champ_invalide, 422, email)"_s);
        QCOMPARE(QString::fromUtf8(OrdErreur(u"42"_s, 400).what()), u"OrdErreur(42, 400, null)"_s);
    }

    // Each side's token goes with its own requests only; GET carries no content type, POST
    // the JSON one with the body as JSON text; the query stays as encoded.
    void entetesEtMethodes() {
        (void)erreurDe(OrdApi::_get(u"profil.php?q="_s + OrdApi::encoderRequete(u"a b+é&"_s)));
        const QString medecin = connecter(false);
        const QString pharmacie = connecter(true);
        (void)attendre(OrdApi::_get(u"profil.php"_s));
        (void)erreurDe(PharmaApi::_post(u"appareils.php"_s, Json{{"action", "essai"}, {"n", 7.0}}));
        (void)erreurDe(OrdApi::_post(u"appareils.php"_s, Json{{"action", "essai"}}));

        const Json entrees = journal();
        // Sign-ins of the test itself come first.
        QCOMPARE(entrees.size(), std::size_t(6));
        const Json& sansJeton = entrees[0];
        QCOMPARE(texte(sansJeton["methode"]), u"GET"_s);
        QCOMPARE(texte(sansJeton["cible"]),
                 u"/apps/sorvane/API/ordonnances/profil.php?q=a+b%2B%C3%A9%26"_s);
        QVERIFY(sansJeton["jeton"].is_null());
        QCOMPARE(texte(sansJeton["type_contenu"]), u""_s);

        QCOMPARE(texte(entrees[3]["jeton"]), medecin);
        QCOMPARE(texte(entrees[3]["type_contenu"]), u""_s);
        const Json& postPharmacie = entrees[4];
        QCOMPARE(texte(postPharmacie["methode"]), u"POST"_s);
        QCOMPARE(texte(postPharmacie["jeton"]), pharmacie);
        QCOMPARE(texte(postPharmacie["type_contenu"]), u"application/json"_s);
        QCOMPARE(texte(postPharmacie["corps"]), uR"({"action":"essai","n":7.0})"_s);
        QCOMPARE(texte(entrees[5]["jeton"]), medecin);
    }

    void encoderRequete_data() {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("encodee");
        QTest::newRow("espace") << u"Dupont Marie"_s << u"Dupont+Marie"_s;
        QTest::newRow("plus") << u"a+b"_s << u"a%2Bb"_s;
        QTest::newRow("réservés") << u"&=?#/%:;,@"_s << u"%26%3D%3F%23%2F%25%3A%3B%2C%40"_s;
        QTest::newRow("non ASCII") << u"é€"_s << u"%C3%A9%E2%82%AC"_s;
        QTest::newRow("gardés") << u"Az09*-._"_s << u"Az09*-._"_s;
        QTest::newRow("tilde et retour") << u"~\n"_s << u"%7E%0A"_s;
    }
    void encoderRequete() {
        QFETCH(QString, valeur);
        QFETCH(QString, encodee);
        QCOMPARE(OrdApi::encoderRequete(valeur), encodee);
    }

    // "non_connecte" clears the session of the side that asked, and only that one.
    void nonConnecteEffaceSaSession() {
        const QString medecin = connecter(false);
        connecter(true);
        // The pharmacy's token is no doctor's: the profile refuses it.
        const auto pharmacie = erreurDe(PharmaApi::_get(u"profil.php"_s));
        QVERIFY(pharmacie);
        QCOMPARE(pharmacie->code(), u"non_connecte"_s);
        QCOMPARE(pharmacie->statutHttp(), 401);
        QVERIFY(!PharmaSession::instance().jeton());
        QVERIFY(PharmaSession::instance().pharmacie().valeur() == nullptr);
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(PharmaSession::entreeJeton)));
        QCOMPARE(OrdSession::instance().jeton().value_or(QString()), medecin);
        QVERIFY(OrdSession::instance().medecin().valeur() != nullptr);

        attendre(OrdSession::instance().ouvrir(u"jeton-inconnu"_s, nullptr));
        const auto docteur = erreurDe(OrdApi::_get(u"profil.php"_s));
        QVERIFY(docteur);
        QCOMPARE(docteur->code(), u"non_connecte"_s);
        QVERIFY(!OrdSession::instance().jeton());
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(OrdSession::entreeJeton)));
    }

    // An exchange without an answer within its bound is "reseau"; its request runs on, and
    // the answer it finally gets is dropped: the "non_connecte" it carries clears nothing.
    void echangeSansReponse() {
        OrdApi::_definirDelaisPourTests(300ms, 400ms);
        const QString jeton = connecter(false);
        forcer(Json{{"chemin", "profil.php"}, {"statut", 401}, {"erreur", "non_connecte"}});
        QVERIFY(_banc.service().simuler(u"ordonnances/profil.php"_s, u"bloque"_s));
        QVERIFY(_banc.service().simuler(u"ordonnances/fichiers.php"_s, u"bloque"_s));

        const auto requete = erreurDe(OrdApi::_get(u"profil.php"_s));
        QVERIFY(requete);
        QCOMPARE(requete->toString(), u"OrdErreur(reseau, 0, null)"_s);
        QCOMPARE(texte(requete->reponse()), u"{}"_s);
        const auto envoi = erreurDe(
            OrdApi::_envoyerFichier(u"fichiers.php"_s, u"logo"_s, "\x89PNG\r\n\x1a\n", u"l.png"_s));
        QVERIFY(envoi);
        QCOMPARE(envoi->code(), u"reseau"_s);
        const auto enCours = [] {
            return QCoreApplication::instance()->findChildren<QNetworkReply*>().size();
        };
        QVERIFY(enCours() >= 2);

        QVERIFY(_banc.service().simuler(u"ordonnances/profil.php"_s, u"normal"_s));
        QVERIFY(_banc.service().simuler(u"ordonnances/fichiers.php"_s, u"normal"_s));
        // The released replies end and go away by themselves.
        QTRY_COMPARE_WITH_TIMEOUT(enCours(), 0, 10000);
        QCOMPARE(OrdSession::instance().jeton().value_or(QString()), jeton);
        QVERIFY(OrdSession::instance().medecin().valeur() != nullptr);
    }

    // A refused connection is "reseau" as well, and clears nothing.
    void echecsDeLEchange() {
        connecter(false);
        pointerSur(BancEssai::adresseSansService());
        const auto refusee = erreurDe(OrdApi::_post(u"appareils.php"_s, Json::object()));
        QVERIFY(refusee);
        QCOMPARE(refusee->toString(), u"OrdErreur(reseau, 0, null)"_s);
        QVERIFY(OrdSession::instance().jeton());
    }

    // One text field "type" and one file part "fichier" as octet-stream under the caller's
    // file name, bytes unchanged.
    void envoiMultipart() {
        const QString jeton = connecter(false);
        QByteArray jpeg("\xff\xd8\xff\xe0", 4);
        for (int i = 0; i < 2000; ++i)
            jpeg.append(char(i * 7));
        jpeg.append("\r\n--\r\n", 6);
        const Json reponse = attendre(
            OrdApi::_envoyerFichier(u"fichiers.php"_s, u"logo"_s, jpeg, u"mon \"logo\".jpg"_s));
        QCOMPARE(reponse["medecin"].value("a_logo", false), true);

        const Json entree = journal().back();
        QCOMPARE(texte(entree["methode"]), u"POST"_s);
        QCOMPARE(texte(entree["jeton"]), jeton);
        QVERIFY(entree["type_contenu"].get<std::string>().starts_with(
            "multipart/form-data; boundary="));
        const Json& parties = entree["parties"];
        QCOMPARE(parties.size(), std::size_t(2));
        for (const Json& partie : parties) {
            if (partie["nom"] == "type") {
                QCOMPARE(texte(partie["contenu"]), u"logo"_s);
            } else {
                QCOMPARE(texte(partie["nom"]), u"fichier"_s);
                QCOMPARE(texte(partie["fichier"]), u"mon %22logo%22.jpg"_s);
                QCOMPARE(texte(partie["type_contenu"]), u"application/octet-stream"_s);
                QCOMPARE(partie.value("taille", 0), jpeg.size());
                QCOMPARE(texte(partie["empreinte"]),
                         QString::fromLatin1(
                             QCryptographicHash::hash(jpeg, QCryptographicHash::Sha256).toHex()));
            }
        }
        QCOMPARE(attendre(OrdApi::image(u"logo"_s)).value_or(QByteArray()), jpeg);
        // The copy for offline use lands before the next case closes the databases.
        QTRY_VERIFY_WITH_TIMEOUT(
            attendre(OrdLocales::lireCache(OrdLocales::cleImage(12, u"logo"_s))) == jpeg,
            attenteStockage);
    }

    // Online the service's bytes (or none on 404) are kept; offline the kept copy answers,
    // an empty copy as none, and an image never fetched is "reseau".
    void imagesEtCopieHorsLigne() {
        connecter(false);
        const auto signature = attendre(OrdApi::image(u"signature"_s));
        QVERIFY(signature && signature->startsWith("\x89PNG"));
        QVERIFY(!attendre(OrdApi::image(u"logo"_s)));
        const auto gardee = [](const QString& type) {
            return attendre(OrdLocales::lireCache(OrdLocales::cleImage(12, type)));
        };
        QTRY_VERIFY_WITH_TIMEOUT(gardee(u"signature"_s) == signature, attenteStockage);
        QTRY_VERIFY_WITH_TIMEOUT(gardee(u"logo"_s) == QByteArray(), attenteStockage);

        // A success envelope in place of an image gives none and keeps nothing; an error
        // envelope is the service's error.
        forcer(Json{{"chemin", "fichiers.php"}, {"statut", 500}, {"ok", true}});
        QVERIFY(!attendre(OrdApi::image(u"logo_structure"_s)));
        forcer(
            Json{{"chemin", "fichiers.php"}, {"statut", 403}, {"erreur", "documents_verrouilles"}});
        const auto refus = erreurDe(OrdApi::image(u"cachet"_s));
        QVERIFY(refus);
        QCOMPARE(refus->code(), u"documents_verrouilles"_s);
        QCOMPARE(refus->statutHttp(), 403);

        pointerSur(BancEssai::adresseSansService());
        QCOMPARE(attendre(OrdApi::image(u"signature"_s)), signature);
        QVERIFY(!attendre(OrdApi::image(u"logo"_s)));
        for (const QString& jamais : {u"cachet"_s, u"logo_structure"_s}) {
            const auto horsLigne = erreurDe(OrdApi::image(jamais));
            QVERIFY(horsLigne);
            QCOMPARE(horsLigne->toString(), u"OrdErreur(reseau, 0, null)"_s);
        }
    }

    // Doctor 12 builds a PDF (its images in the PDF's map and kept offline), its session
    // ends by expiry, doctor 13 signs in on the same PC: 12's images are gone from the map
    // and from the offline cache, and offline 13 gets none of them. An image answer that
    // arrives after its session ended is dropped.
    void imagesDUnSeulMedecin() {
        const Medecin douze =
            attendre(OrdApi::connexion(u"medecin.verifie@exemple.cm"_s, u"ordonnance-12"_s));
        for (const QString& type : {u"signature"_s, u"cachet"_s}) {
            const auto octets = attendre(OrdApi::image(type));
            QVERIFY(octets && !octets->isEmpty());
            OrdApi::cacheImages()[type] = octets;
            QTRY_VERIFY_WITH_TIMEOUT(
                attendre(OrdLocales::lireCache(OrdLocales::cleImage(douze.id(), type))) == octets,
                attenteStockage);
        }
        // What an earlier version kept without a doctor goes as well.
        attendre(OrdLocales::ecrireCache(u"image_signature"_s, "ancienne"));

        forcer(Json{{"chemin", "profil.php"}, {"statut", 401}, {"erreur", "non_connecte"}});
        QCOMPARE(erreurDe(OrdApi::profil())->code(), u"non_connecte"_s);
        QVERIFY(OrdApi::cacheImages().empty());
        forcer(Json{{"chemin", "profil.php"}, {"retirer", true}});

        const Medecin treize =
            attendre(OrdApi::connexion(u"medecin.attente@exemple.cm"_s, u"ordonnance-13"_s));
        QVERIFY(treize.id() != douze.id());
        QTRY_COMPARE_WITH_TIMEOUT(OrdApi::_copiesProfilEnCours(), 0, attenteStockage);
        for (const QString& cle :
             {OrdLocales::cleImage(douze.id(), u"signature"_s),
              OrdLocales::cleImage(douze.id(), u"cachet"_s), u"image_signature"_s})
            QVERIFY2(!attendre(OrdLocales::lireCache(cle)), qPrintable(cle));

        pointerSur(BancEssai::adresseSansService());
        for (const QString& type : {u"signature"_s, u"cachet"_s}) {
            const auto horsLigne = erreurDe(OrdApi::image(type));
            QVERIFY(horsLigne);
            QCOMPARE(horsLigne->code(), u"reseau"_s);
        }

        // Asked under doctor 13's session (the request is out before the next line runs),
        // answered once another session is open: dropped.
        pointerSur(_banc.service().base());
        auto demande = OrdApi::image(u"signature"_s);
        attendre(OrdSession::instance().ouvrir(u"jeton-douze"_s,
                                               std::make_shared<const Medecin>(douze)));
        const auto perimee = erreurDe(std::move(demande));
        QVERIFY(perimee);
        QCOMPARE(perimee->code(), u"reseau"_s);
    }
};

QTEST_GUILESS_MAIN(TestOrdApi)
#include "test_ord_api.moc"
