// The prescription settings: how an answer of "config.php" is applied, the copy kept for
// the next start, the load at start-up with and without the service, and the visibility
// of the two spaces.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "noyau/preferences.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Expected address in each case whose answer carries no usable "url_verification". It ends with a
// slash, like the addresses the settings hand out.
const QString urlIntegree = u"https://www.sorvane.example/o/"_s;

// "code:days" of each country, joined by ",".
QString resumePays() {
    // Folds the whole list into one text, so a single comparison checks the number of countries,
    // their order, their codes and their days. SN with 30 days followed by CI with 90 gives
    // "SN:30,CI:90". Names and medical councils are left out and need their own checks.
    QStringList parties;
    for (const OrdPays& pays : OrdReglages::pays())
        parties << pays.code + u':' + QString::number(pays.validiteJours);
    return parties.join(u',');
}

// No length is passed, so fromUtf16 reads up to the terminating zero: the key must stay a
// zero-terminated UTF-16 string. The cases use it both to plant a kept copy and to read back what
// a load has stored.
QString cleConfig() {
    return QString::fromUtf16(OrdReglages::entree);
}

} // namespace

// The settings and sessions are reached through static calls, so their state outlives a single
// case. Qt Test runs init() before and cleanup() after every case, and for every data row too,
// which lets each one start from the built-in settings.
class TestOrdReglages final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Built from _banc, so it must stay declared after it: members are initialised in declaration
    // order.
    ControleOrdonnances _controle{_banc};

    // The fields go out inside the service's usual envelope: chargementEnLigne() expects "ok":true
    // in front of the ones passed here. The status stays 200 unless given, so a refusal can be
    // carried by the body alone.
    void forcer(const char* fichier, Json autres, int statut = 200) {
        _controle.forcerEnveloppe(fichier, std::move(autres), statut);
    }
    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }

    void connecterMedecin() {
        (void)attendre(OrdApi::connexion(u"medecin.verifie@exemple.cm"_s, u"ordonnance-12"_s));
    }
    void connecterPharmacie() {
        (void)attendre(PharmaApi::connexion(u"pharmacie@exemple.cm"_s, u"ordonnance-40"_s));
    }

private Q_SLOTS:
    // Runs once, before the first case; the key and the service then serve all the cases.
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    // The offline copies of the profile an answer started land before the databases go.
    void cleanup() {
        // The macro keeps the event loop turning while it polls, which lets the pending copies
        // finish, and fails the case if the count has not reached 0 in time.
        QTRY_COMPARE_WITH_TIMEOUT(OrdApi::_copiesProfilEnCours(), 0, attenteStockage);
    }

    // Without the reset, an address or a country list applied by one case would survive into the
    // next, since an answer without usable ones leaves them in place.
    void init() {
        _controle.nouveauCas();
        OrdReglages::_reinitialiserPourTests();
    }

    // One answer applied over the built-in settings.
    void appliquer_data() {
        // The columns must match the order and types of the values streamed into each row, and the
        // names and types fetched in appliquer().
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("actif");
        QTest::addColumn<bool>("pharmacies");
        QTest::addColumn<bool>("inscriptions");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("pays");

        const QString cm = u"CM:90"_s;
        QTest::newRow("vide") << u"{}"_s << false << false << true << urlIntegree << cm;
        QTest::newRow("espace médecin")
            << uR"({"ok":true,"actif":true})"_s << true << false << true << urlIntegree << cm;
        QTest::newRow("pharmacies, inscriptions fermées")
            << uR"({"pharmacies_actif":true,"inscriptions_ouvertes":false})"_s << false << true
            << false << urlIntegree << cm;
        // Only real JSON booleans count. The text "true" and the number 1 leave the spaces off,
        // and the number 0 leaves registrations open, their default.
        QTest::newRow("pas de booléens JSON")
            << uR"({"actif":"true","pharmacies_actif":1,"inscriptions_ouvertes":0})"_s << false
            << false << true << urlIntegree << cm;
        // The missing final slash is added; the next row shows that an existing one is not
        // doubled.
        QTest::newRow("adresse sans barre")
            << uR"({"url_verification":"https://verif.exemple.cm/o"})"_s << false << false << true
            << u"https://verif.exemple.cm/o/"_s << cm;
        QTest::newRow("adresse avec barre")
            << uR"({"url_verification":"https://verif.exemple.cm/v/"})"_s << false << false << true
            << u"https://verif.exemple.cm/v/"_s << cm;
        // Refused addresses leave the built-in one in place: another scheme, no scheme, no host,
        // and "httpsx", which begins with the right letters but is not an https address. Each
        // address also names its row.
        for (const char* refusee : {"http://verif.exemple.cm/o/", "ftp://verif.exemple.cm/o/",
                                    "verif.exemple.cm/o/", "https://", "https:///o/", "httpsx"})
            QTest::newRow(refusee)
                << QString::fromStdString(Json{{"url_verification", refusee}}.dump()) << false
                << false << true << urlIntegree << cm;
        QTest::newRow("adresse nombre")
            << uR"({"url_verification":42})"_s << false << false << true << urlIntegree << cm;
        QTest::newRow("pays vide")
            << uR"({"pays":[]})"_s << false << false << true << urlIntegree << cm;
        QTest::newRow("pays sans objet")
            << uR"({"pays":[1,"SN"]})"_s << false << false << true << urlIntegree << cm;
        // Entries are judged one by one: "x" is not an object and is dropped without losing its
        // neighbours, and CI, which gives no validity, gets 90 days.
        QTest::newRow("deux pays")
            << uR"({"pays":[{"code":"SN","validite_jours":30},"x",{"code":"CI"}]})"_s << false
            << false << true << urlIntegree << u"SN:30,CI:90"_s;
        // A numeric code becomes text, and 45.9 days are cut to 45, not rounded to 46. Zero, a
        // negative number, null, a text and 1e12, which is too large for a 32-bit int, all fall
        // back to 90.
        QTest::newRow("validités")
            << uR"({"pays":[{"code":237,"validite_jours":45.9},{"code":"A","validite_jours":0},{"code":"B","validite_jours":-3},{"code":"C","validite_jours":null},{"code":"D","validite_jours":"30"},{"code":"E","validite_jours":1e12}]})"_s
            << false << false << true << urlIntegree << u"237:45,A:90,B:90,C:90,D:90,E:90"_s;
    }
    void appliquer() {
        QFETCH(QString, reponse);
        QFETCH(bool, actif);
        QFETCH(bool, pharmacies);
        QFETCH(bool, inscriptions);
        QFETCH(QString, url);
        QFETCH(QString, pays);
        OrdReglages::_appliquer(Json::parse(reponse.toStdString()));
        QCOMPARE(OrdReglages::actif(), actif);
        QCOMPARE(OrdReglages::pharmaciesActif(), pharmacies);
        QCOMPARE(OrdReglages::inscriptionsOuvertes(), inscriptions);
        QCOMPARE(OrdReglages::urlVerification(), url);
        QCOMPARE(resumePays(), pays);
        // Without a token the flags are the service's.
        QCOMPARE(OrdReglages::espaceVisible().valeur(), actif);
        QCOMPARE(OrdReglages::pharmaciesVisible().valeur(), pharmacies);
    }

    // Each application overwrites the three switches; the address and the countries stay
    // when the new answer has no usable ones. The built-in country is the council's.
    void applicationsSuccessives() {
        // Read only before the first _appliquer(), which replaces the list this reference points
        // into.
        const OrdPays& cameroun = OrdReglages::pays().at(0);
        QCOMPARE(cameroun.nom, u"Cameroun"_s);
        QCOMPARE(cameroun.ordreMedecins, u"Ordre National des Médecins du Cameroun (ONMC)"_s);

        const Json premiere{{"actif", true},
                            {"inscriptions_ouvertes", false},
                            {"url_verification", "https://a.cm/v/"},
                            {"pays", Json::array({Json{{"code", "SN"},
                                                       {"nom", "Sénégal"},
                                                       {"ordre_medecins", "Ordre SN"},
                                                       {"validite_jours", 30}}})}};
        OrdReglages::_appliquer(premiere);
        // Leaves out "actif" and "inscriptions_ouvertes" on purpose: they must return to off and
        // open instead of keeping the first answer's values. The ftp address and the empty list
        // are both unusable, so the first answer's address and SN must remain.
        OrdReglages::_appliquer(Json{{"url_verification", "ftp://b.cm/"},
                                     {"pays", Json::array()},
                                     {"pharmacies_actif", true}});
        QVERIFY(!OrdReglages::actif());
        QVERIFY(OrdReglages::pharmaciesActif());
        QVERIFY(OrdReglages::inscriptionsOuvertes());
        QCOMPARE(OrdReglages::urlVerification(), u"https://a.cm/v/"_s);
        QCOMPARE(OrdReglages::pays().size(), std::size_t(1));
        QCOMPARE(OrdReglages::pays()[0].nom, u"Sénégal"_s);
        QCOMPARE(OrdReglages::pays()[0].ordreMedecins, u"Ordre SN"_s);
        QCOMPARE(OrdReglages::validiteJours(u"SN"_s), 30);
        // CM is no longer in the list, which now holds SN alone, so 90 is the fallback for an
        // unknown code.
        QCOMPARE(OrdReglages::validiteJours(u"CM"_s), 90);
    }

    // A flag tells its observers only when it changes.
    void observateursDesDrapeaux() {
        // The spies are attached after init() has reset the settings, so they count only the
        // changes made below: off to on once for the first answer, nothing for the second, which
        // repeats "actif".
        QSignalSpy espace(&OrdReglages::espaceVisible(), &SignalObservable::change);
        QSignalSpy pharmacies(&OrdReglages::pharmaciesVisible(), &SignalObservable::change);
        OrdReglages::_appliquer(Json{{"actif", true}});
        OrdReglages::_appliquer(Json{{"actif", true}, {"inscriptions_ouvertes", false}});
        QCOMPARE(espace.size(), 1);
        QCOMPARE(pharmacies.size(), 0);
    }

    // First start, no network, nothing kept: the built-in settings, and each space offered
    // only to the side that holds a token.
    void premierDemarrageHorsLigne() {
        // A token with no profile is enough: the built-in "actif" is off, so the token alone makes
        // the doctors' space visible after the load.
        attendre(OrdSession::instance().ouvrir(u"jeton-garde"_s, nullptr));
        pointerSur(BancEssai::adresseSansService());
        attendre(OrdReglages::charger());
        QVERIFY(OrdReglages::espaceVisible().valeur());
        QVERIFY(!OrdReglages::pharmaciesVisible().valeur());
        QVERIFY(OrdReglages::inscriptionsOuvertes());
        QCOMPARE(OrdReglages::urlVerification(), urlIntegree);
        QCOMPARE(resumePays(), u"CM:90"_s);
        // A failed load must not store the built-in settings as if the service had sent them.
        QVERIFY(!Preferences::instance().contient(cleConfig()));
        // The token is kept: an unreachable service is not a sign-out.
        QVERIFY(OrdSession::instance().jeton());
    }

    // Without network the copy kept from the last run applies.
    void copieGardeeHorsLigne() {
        QVERIFY(Preferences::instance().ecrireTexte(
            cleConfig(),
            uR"({"ok":true,"pharmacies_actif":true,"pays":[{"code":"SN","validite_jours":30}]})"_s));
        pointerSur(BancEssai::adresseSansService());
        attendre(OrdReglages::charger());
        // The kept copy has no "actif" and nobody is signed in, so this space stays hidden while
        // the copy's own flag opens the pharmacies.
        QVERIFY(!OrdReglages::espaceVisible().valeur());
        QVERIFY(OrdReglages::pharmaciesVisible().valeur());
        QCOMPARE(resumePays(), u"SN:30"_s);
    }

    // Online: the answer is applied and kept whole, then both signed-in accounts are
    // fetched again and published. A damaged kept copy is skipped, not a dead end.
    void chargementEnLigne_data() {
        QTest::addColumn<QString>("gardee");
        QTest::newRow("rien de gardé") << QString();
        // Cut-off JSON fails to parse, whereas the list in the next row parses but is not an
        // object; the load has to get past both.
        QTest::newRow("copie abîmée") << u"{\"actif\": tr"_s;
        QTest::newRow("copie en liste") << u"[1]"_s;
    }
    void chargementEnLigne() {
        QFETCH(QString, gardee);
        if (!gardee.isEmpty())
            QVERIFY(Preferences::instance().ecrireTexte(cleConfig(), gardee));
        connecterMedecin();
        connecterPharmacie();
        // Signing in may already have published the accounts. Emptying both first means that the
        // non-null values checked at the end come from the load.
        OrdSession::instance().publier(nullptr);
        PharmaSession::instance().publier(nullptr);
        const Json reponse{{"actif", true},
                           {"url_verification", "https://v.exemple.cm/o"},
                           {"pays", Json::array({Json{{"code", "CM"}, {"validite_jours", 60}}})},
                           {"autre", {1, 2.5}}};
        forcer("config.php", reponse);

        attendre(OrdReglages::charger());
        QVERIFY(OrdReglages::espaceVisible().valeur());
        // The answer has no "pharmacies_actif", so it is the pharmacy's token that makes this
        // space visible.
        QVERIFY(OrdReglages::pharmaciesVisible().valeur());
        QCOMPARE(OrdReglages::urlVerification(), u"https://v.exemple.cm/o/"_s);
        QCOMPARE(OrdReglages::validiteJours(u"CM"_s), 60);
        // The kept copy is compared as text, so field order matters: ordered_json keeps insertion
        // order, with "ok" first and the answer's fields after it. The unknown field "autre" must
        // survive as well.
        Json attendue{{"ok", true}};
        attendue.update(reponse);
        QCOMPARE(Preferences::instance().lireTexte(cleConfig()).value_or(QString()),
                 QString::fromStdString(attendue.dump()));
        QVERIFY(OrdSession::instance().medecin().valeur() != nullptr);
        QVERIFY(PharmaSession::instance().pharmacie().valeur() != nullptr);
    }

    // The stand-in's own settings offer both spaces, as the menus then show them.
    void reglagesDuService() {
        attendre(OrdReglages::charger());
        QVERIFY(OrdReglages::espaceVisible().valeur());
        QVERIFY(OrdReglages::pharmaciesVisible().valeur());
        QVERIFY(!OrdReglages::pays().empty());
    }

    // A call during a load joins it; a call after it starts a new one.
    void uneSeuleChargeALaFois() {
        // The slowed answer keeps the first load pending while the second call is made.
        QVERIFY(_banc.service().simuler(u"ordonnances/config.php"_s, u"lent:300"_s));
        auto premiere = OrdReglages::charger();
        QVERIFY(OrdReglages::chargementEnCours());
        auto seconde = OrdReglages::charger();
        // The second call is awaited first: once it ends, the shared load is over, even though the
        // first task has not been awaited yet. The counter then shows one request for the two
        // calls.
        attendre(std::move(seconde));
        QVERIFY(!OrdReglages::chargementEnCours());
        attendre(std::move(premiere));
        QCOMPARE(_banc.service().compteur(u"ordonnances/config.php"_s), 1);
        attendre(OrdReglages::charger());
        QCOMPARE(_banc.service().compteur(u"ordonnances/config.php"_s), 2);
    }

    // A stale token clears the session at once, but the space stays offered until the next
    // start.
    void nonConnecteGardeLEspace() {
        connecterMedecin();
        // An empty answer leaves "actif" off, so the space is visible through the token alone, the
        // very token that is lost below.
        forcer("config.php", Json::object());
        attendre(OrdReglages::charger());
        QVERIFY(OrdReglages::espaceVisible().valeur());
        forcer("profil.php", Json{{"erreur", "non_connecte"}});
        try {
            (void)attendre(OrdApi::profil());
            // Without this line, a profile call that succeeded would skip the catch block and its
            // check unnoticed.
            QFAIL("the profile should be refused");
        } catch (const OrdErreur& erreur) {
            QCOMPARE(erreur.code(), u"non_connecte"_s);
        }
        QVERIFY(!OrdSession::instance().jeton());
        // The token is gone and "actif" is off, so the flag still holds the value set by the load:
        // losing the session does not recompute it.
        QVERIFY(OrdReglages::espaceVisible().valeur());
    }
};

QTEST_GUILESS_MAIN(TestOrdReglages)
#include "test_ord_reglages.moc"
