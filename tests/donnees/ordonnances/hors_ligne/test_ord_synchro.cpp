// The upload of prescriptions issued offline: batches of 50 newest first, each result
// applied to the row at its position, refusals, a revoked PC, one run at a time.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "noyau/horloge.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// One batch as the service received it.
struct Envoi {
    // The PC the batch is sent under, as passed to the upload. It comes from the summaries and may
    // differ from the current PC.
    std::int64_t appareil = 0;
    // Taken from the summaries, because the items have no id field of their own.
    QStringList ids;
    Json articles;
};

// Padded to three digits, so id(7) is "R007".
QString id(int n) {
    return u"R%1"_s.arg(n, 3, 10, QLatin1Char('0'));
}

// The PC is written in the summary's "a=" line and nowhere else in the row, and the upload has to
// find it there. The signature is plain text: the replaced upload does not verify it.
OrdLocale ligne(const QString& id, std::int64_t medecin, std::int64_t poste) {
    return OrdLocale({.id = id,
                      .medecinId = medecin,
                      .resume = u"SV1\ni=%1\na=%2\nm=Mballa"_s.arg(id).arg(poste),
                      .signature = u"sig-"_s + id,
                      .contenu = u"{\"lignes\":[]}"_s,
                      .pin = u"0042"_s,
                      .cleClient = u"cle-"_s + id,
                      .ordonnance = Json{{"id", id.toStdString()}}});
}

// A refused row is written "R003:signature_invalide" and one without a code just "R000". The order
// of the rows is kept, and a null status takes them all.
QStringList idsDe(const std::vector<OrdLocale>& lignes, const char* statut = nullptr) {
    QStringList resultat;
    for (const OrdLocale& l : lignes) {
        if (statut == nullptr || l.statut() == QLatin1String(statut))
            resultat << l.id() + (l.code().isEmpty() ? QString() : u':' + l.code());
    }
    return resultat;
}

} // namespace

class TestOrdSynchro final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Filled by the upload that init() installs, in sending order, and emptied before each test.
    std::vector<Envoi> _envois;
    // What the service answers a batch; every item "ok" unless a test sets it.
    std::function<Json(const Envoi&)> _reponse;
    const QDateTime _maintenant = utc("2026-05-04T09:00:00Z");

    // Opens the session directly with a made-up token and profile, without signing in on the
    // service.
    void connecter(std::int64_t medecin = 12) {
        Medecin::Champs champs{.id = medecin, .nom = u"Mballa"_s};
        attendre(OrdSession::instance().ouvrir(u"jeton-test"_s,
                                               std::make_shared<const Medecin>(champs)));
    }

    // Any 32 bytes do for the key, as nothing is signed with it here. The contact is set to 1
    // April so that a run that records a new one can be seen.
    void poste(std::int64_t id, std::int64_t medecin) {
        _banc.stockage().definir(QString::fromUtf16(PosteHorsLigne::entreeCle),
                                 QString::fromLatin1(QByteArray(32, '\x11').toBase64()));
        _banc.stockage().definir(
            QString::fromUtf16(PosteHorsLigne::entreeInfo),
            QString::fromStdString(
                PosteInfo(id, u"Poste"_s, medecin, utc("2026-04-01T00:00:00Z")).toJson().dump()));
        PosteHorsLigne::_reinitialiserPourTests();
    }

    // Rows 0..n-1 of the doctor, stored one millisecond apart: the last is the newest.
    void stocker(int n, std::int64_t medecin = 12, std::int64_t poste = 7, int premier = 0) {
        for (int i = premier; i < premier + n; ++i) {
            // The clock moves with each row: row 0 is stored 1000 ms before _maintenant and row
            // 119 at 881 ms before. Starting from a higher number therefore adds newer rows after
            // those of an earlier call.
            socle::Horloge::definir(_maintenant.addMSecs(i - 1000));
            attendre(OrdLocales::ajouter(ligne(id(i), medecin, poste)));
        }
        // Back to the fixed moment, which is the contact date the tests expect from a run.
        socle::Horloge::definir(_maintenant);
    }

    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }

    std::vector<OrdLocale> lignes(std::int64_t medecin = 12) {
        return attendre(OrdLocales::duMedecin(medecin));
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _banc.reinitialiser();
        pointerSur(_banc.service().base());
        _banc.stockage().vider();
        attendre(OrdSession::instance().effacer());
        PosteHorsLigne::_reinitialiserPourTests();
        socle::Horloge::definir(_maintenant);
        _envois.clear();
        // Accepts the whole batch: as many "ok" results as items. Tests replace this function to
        // answer otherwise.
        _reponse = [](const Envoi& envoi) {
            Json resultats = Json::array();
            // As the service answers: one result per item, naming none.
            for (qsizetype n = envoi.ids.size(); n > 0; --n)
                resultats.push_back(Json{{"statut", "ok"}});
            return resultats;
        };
        // Stands in place of the network: it notes the batch, then lets _reponse decide the
        // answer.
        OrdSynchro::_definirEnvoiPourTests(
            [this](std::int64_t appareil, Json articles) -> QCoro::Task<Json> {
                Envoi envoi{appareil, {}, articles};
                for (const Json& article : articles) {
                    const QString resume = QString::fromStdString(article["resume"]);
                    // The second line of the summary is "i=R119"; dropping its first two
                    // characters leaves the id.
                    envoi.ids << resume.section(u'\n', 1, 1).mid(2);
                }
                _envois.push_back(envoi);
                co_return _reponse(envoi);
            });
    }

    void cleanup() {
        // The installed upload points to this test object, so it is taken out again after each
        // test.
        OrdSynchro::_definirEnvoiPourTests();
        socle::Horloge::reinitialiser();
    }

    // 120 rows go as 50, 50 and 20, newest first, under the PC of their summary; each item
    // carries the row's five texts; the contact is recorded.
    void lotsDeCinquante() {
        connecter();
        poste(7, 12);
        stocker(120);
        // The result is the number of rows the service accepted, added up over the three batches.
        QCOMPARE(attendre(OrdSynchro::lancer()), 120);
        QCOMPARE(_envois.size(), std::size_t(3));
        QStringList attendus;
        for (int i = 119; i >= 0; --i)
            attendus << id(i);
        // The batches are R119 to R070, R069 to R020, then R019 to R000.
        QCOMPARE(_envois[0].ids, attendus.mid(0, 50));
        QCOMPARE(_envois[1].ids, attendus.mid(50, 50));
        QCOMPARE(_envois[2].ids, attendus.mid(100));
        for (const Envoi& envoi : _envois)
            QCOMPARE(envoi.appareil, std::int64_t(7));
        // Compared as text below, so an extra field or another order of fields would fail.
        const Json article{{"resume", "SV1\ni=R119\na=7\nm=Mballa"},
                           {"signature", "sig-R119"},
                           {"contenu", "{\"lignes\":[]}"},
                           {"pin", "0042"},
                           {"cle_client", "cle-R119"}};
        QCOMPARE(QString::fromStdString(_envois[0].articles[0].dump()),
                 QString::fromStdString(article.dump()));
        // Accepted rows are deleted from this PC.
        QVERIFY(lignes().empty());
        QCOMPARE(OrdSynchro::enAttente().valeur(), 0);
        // The contact moves from 1 April, set by poste(), to the time of the run.
        QCOMPARE(attendre(PosteHorsLigne::lire())->contact(), std::optional(_maintenant));
    }

    // Result k answers row k of the batch, as sent (newest first), whether it names the
    // row or not; one that names another row, or is no object, leaves its row waiting, and
    // so does a row without a result. Refused rows are never sent again.
    void resultatsParPosition_data() {
        QTest::addColumn<QString>("resultats");
        QTest::addColumn<int>("acceptees");
        QTest::addColumn<QStringList>("restantes");
        // Five results for R005 down to R000. "ok" and "deja" accept R005 and R004. R003 is
        // refused with its code and R002 without one, noted as "inconnue". The unexpected status
        // "doublon" with an empty code also refuses R001 as "inconnue". R000 has no result and
        // keeps waiting.
        QTest::newRow("sans id")
            << uR"([{"statut":"ok"},{"statut":"deja"},)"
               uR"({"statut":"refuse","code":"signature_invalide"},{"statut":"refuse"},)"
               uR"({"statut":"doublon","code":""}])"_s
            << 2
            << QStringList{u"R003:signature_invalide"_s, u"R002:inconnue"_s, u"R001:inconnue"_s,
                           u"R000"_s};
        // R005 is named correctly and R002 gets a null id, so both are accepted. R004 and R003 get
        // results that name another row, and the refusal naming R002 is not applied to R002
        // either. R001 gets a number and R000 a string, so they wait. The seventh result has no
        // row and is ignored.
        QTest::newRow("id juste ou faux")
            << uR"([{"id":"R005","statut":"ok"},{"id":"R999","statut":"ok"},)"
               uR"({"id":"R002","statut":"refuse","code":"doublon"},{"id":null,"statut":"deja"},)"
               uR"(42,"R000",{"statut":"ok"}])"_s
            << 2 << QStringList{u"R004"_s, u"R003"_s, u"R001"_s, u"R000"_s};
    }
    void resultatsParPosition() {
        QFETCH(QString, resultats);
        QFETCH(int, acceptees);
        QFETCH(QStringList, restantes);
        connecter();
        poste(7, 12);
        stocker(6);
        const Json reponse = Json::parse(resultats.toStdString());
        _reponse = [reponse](const Envoi&) { return reponse; };
        QCOMPARE(attendre(OrdSynchro::lancer()), acceptees);
        QCOMPARE(idsDe(lignes()), restantes);
        // The count covers refused rows as well as waiting ones: it is 4 in the first case, where
        // a single row still waits.
        QCOMPARE(OrdSynchro::enAttente().valeur(), int(restantes.size()));

        // Entries without a colon have no refusal code: these are the rows that a second run has
        // to send again.
        QStringList enAttente;
        for (const QString& reste : restantes) {
            if (!reste.contains(u':'))
                enAttente << reste;
        }
        // An empty answer accepts and refuses nothing, so this run changes no row and just shows
        // which ones are sent.
        _reponse = [](const Envoi&) { return Json::array(); };
        QCOMPARE(attendre(OrdSynchro::lancer()), 0);
        QCOMPARE(_envois.back().ids, enAttente);
    }

    // A PC the service no longer accepts: the batch's rows are refused with its code, the
    // run stops, and this PC forgets its identity only when it is that PC. Any other error
    // leaves every row waiting.
    void posteRefuse_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::int64_t>("posteActuel");
        QTest::addColumn<std::int64_t>("medecinDuPoste");
        QTest::addColumn<QStringList>("restantes");
        QTest::addColumn<bool>("identiteGardee");
        const QStringList refusees{u"R001:appareil_revoque"_s, u"R000:appareil_revoque"_s};
        QTest::newRow("révoqué") << u"appareil_revoque"_s << std::int64_t(7) << std::int64_t(12)
                                 << refusees << false;
        QTest::newRow("inconnu") << u"appareil_inconnu"_s << std::int64_t(7) << std::int64_t(12)
                                 << QStringList{u"R001:appareil_inconnu"_s,
                                                u"R000:appareil_inconnu"_s}
                                 << false;
        // The rows were signed as PC 7, but the PC is now number 9 of doctor 13. The refusal of 7
        // falls on the rows and must not cost PC 9 its identity.
        QTest::newRow("poste repris par un autre médecin")
            << u"appareil_revoque"_s << std::int64_t(9) << std::int64_t(13) << refusees << true;
        // A network failure says nothing about the PC, so the rows keep no code and can be sent
        // again.
        QTest::newRow("sans réseau") << u"reseau"_s << std::int64_t(7) << std::int64_t(12)
                                     << QStringList{u"R001"_s, u"R000"_s} << true;
    }
    void posteRefuse() {
        QFETCH(QString, code);
        QFETCH(std::int64_t, posteActuel);
        QFETCH(std::int64_t, medecinDuPoste);
        QFETCH(QStringList, restantes);
        QFETCH(bool, identiteGardee);
        connecter();
        poste(posteActuel, medecinDuPoste);
        stocker(2);
        OrdSynchro::_definirEnvoiPourTests(
            [this, code](std::int64_t appareil, Json) -> QCoro::Task<Json> {
                _envois.push_back(Envoi{appareil, {}, {}});
                throw OrdErreur(code, 403);
                // Not reached, but it makes the lambda a coroutine. Without it the exception would
                // leave the call itself instead of coming out when the task is awaited.
                co_return Json();
            });
        // The run ends normally with 0: the error of the upload does not reach the caller.
        QCOMPARE(attendre(OrdSynchro::lancer()), 0);
        QCOMPARE(_envois.size(), std::size_t(1));
        // PC 7 comes from the rows' summaries, also in the case where the current PC is 9.
        QCOMPARE(_envois[0].appareil, std::int64_t(7));
        QCOMPARE(idsDe(lignes()), restantes);
        // Refused or waiting, both rows are still counted.
        QCOMPARE(OrdSynchro::enAttente().valeur(), 2);
        QCOMPARE(PosteHorsLigne::poste().valeur().has_value(), identiteGardee);
        // The stored key must go together with the identity held in memory, and stay when the
        // identity stays.
        QCOMPARE(_banc.stockage().valeur(QString::fromUtf16(PosteHorsLigne::entreeCle)).isEmpty(),
                 !identiteGardee);
        if (identiteGardee)
            QCOMPARE(PosteHorsLigne::poste().valeur()->id(), posteActuel);
    }

    // Rows signed on an earlier identity of this PC go under that PC's id, in their own
    // batch; the doctor's other rows stay out.
    void unLotParPoste() {
        connecter();
        poste(8, 12);
        // R000 and R001 are signed as PC 7, R002 and R003 as PC 8, and R004 belongs to doctor 13.
        // Four rows would fit in one batch of 50, so two batches show that the split is by PC.
        stocker(2, 12, 7, 0);
        stocker(2, 12, 8, 2);
        stocker(1, 13, 8, 4);
        QCOMPARE(attendre(OrdSynchro::lancer()), 4);
        QCOMPARE(_envois.size(), std::size_t(2));
        // The batch with the newest rows goes first.
        QCOMPARE(_envois[0].appareil, std::int64_t(8));
        QCOMPARE(_envois[0].ids, (QStringList{u"R003"_s, u"R002"_s}));
        QCOMPARE(_envois[1].appareil, std::int64_t(7));
        QCOMPARE(_envois[1].ids, (QStringList{u"R001"_s, u"R000"_s}));
        QCOMPARE(idsDe(lignes(13)), QStringList{u"R004"_s});
    }

    // Without a doctor signed in nothing is sent and the count stays as it was.
    void sansMedecin() {
        poste(7, 12);
        // The rows and the PC are ready to send; only the session, cleared by init(), is lacking.
        stocker(3);
        QCOMPARE(attendre(OrdSynchro::lancer()), 0);
        QVERIFY(_envois.empty());
        QCOMPARE(lignes().size(), std::size_t(3));
    }

    // Two calls while a run lasts share it; the next call starts a new one.
    void uneSeuleExecution() {
        connecter();
        poste(7, 12);
        stocker(3);
        // Both calls are made before either is awaited, so the second finds the first still going.
        // Each returns the 3 of the shared run, and a single batch is sent.
        auto premiere = OrdSynchro::lancer();
        auto seconde = OrdSynchro::lancer();
        QCOMPARE(attendre(std::move(premiere)), 3);
        QCOMPARE(attendre(std::move(seconde)), 3);
        QCOMPARE(_envois.size(), std::size_t(1));
        // Numbered from 3, so the new row does not reuse the id of one already sent.
        stocker(1, 12, 7, 3);
        QCOMPARE(attendre(OrdSynchro::lancer()), 1);
        QCOMPARE(_envois.size(), std::size_t(2));
    }

    // One 300-second timer for the whole run, and an upload at each start.
    void demarrage() {
        connecter();
        poste(7, 12);
        stocker(1);
        OrdSynchro::demarrer();
        // The row goes well before the timer could fire, so it is the start itself that uploads.
        QTRY_VERIFY_WITH_TIMEOUT(lignes().empty(), attenteStockage);
        stocker(1, 12, 7, 1);
        OrdSynchro::demarrer();
        QTRY_VERIFY_WITH_TIMEOUT(lignes().empty(), attenteStockage);
        QCOMPARE(_envois.size(), std::size_t(2));
        // The timer is found by its object name among the application's children. A second one
        // created by the second start would show up here.
        const auto minuteries =
            QCoreApplication::instance()->findChildren<QTimer*>(u"OrdSynchro"_s);
        QCOMPARE(minuteries.size(), 1);
        QCOMPARE(minuteries[0]->interval(), 300000);
        QVERIFY(minuteries[0]->isActive());
    }

    // On the stand-in: a registered PC issues without network, another profile's keys
    // verify it, the upload delivers it once the service is back (a second copy counts as
    // already received), and a revoked PC's issue is refused and costs it its identity.
    void surLeService() {
        // init() replaced the upload and fixed the clock. This test takes both back, so batches go
        // to the test service at the real time.
        OrdSynchro::_definirEnvoiPourTests();
        socle::Horloge::reinitialiser();
        const Medecin medecin =
            attendre(OrdApi::connexion(u"medecin.verifie@exemple.cm"_s, u"ordonnance-12"_s));
        QTRY_VERIFY_WITH_TIMEOUT(attendre(OrdApi::profilHorsLigne()).has_value(), attenteStockage);
        const PosteInfo info = attendre(PosteHorsLigne::enregistrer(medecin, u"Poste accueil"_s));
        // The keys are fetched while the service can be reached; the check made further down
        // without network relies on this copy.
        QVERIFY(attendre(ClesPostes::actualiser()).contains(info.id()));
        const Json brouillon{{"cle_client", "cle-hors-ligne"},
                             {"patient", Json{{"nom", "Zoé Ékambi"},
                                              {"age", 34},
                                              {"age_unite", "ans"},
                                              {"poids_kg", 61.5},
                                              {"sexe", "F"}}},
                             {"renouvellements", 1},
                             {"lignes", Json::array({Json{{"libelle", "PARACÉTAMOL"},
                                                          {"dci", "paracétamol"},
                                                          {"forme", "Comprimé 500 mg"},
                                                          {"conditionnement", "Boîte de 16"},
                                                          {"amm", "10021/19/DPML"},
                                                          {"code_atc", "N02BE01"},
                                                          {"posologie", "1 matin et soir"},
                                                          {"duree", "5 jours"},
                                                          {"quantite", "1 boîte"},
                                                          {"non_substituable", false},
                                                          {"texte_libre", false}}})}};

        pointerSur(BancEssai::adresseSansService());
        const Ordonnance ordonnance = attendre(emettreHorsLigne(medecin, brouillon));
        // The failed upload gives 0 and leaves the row waiting, without a code.
        QCOMPARE(attendre(OrdSynchro::lancer()), 0);
        QCOMPARE(idsDe(lignes(), "attente"), QStringList{ordonnance.id()});
        QCOMPARE(OrdSynchro::enAttente().valeur(), 1);
        // An absent QR text becomes an empty one, which is no offline QR text: the check after it
        // fails cleanly instead of an empty optional being read.
        const auto verification =
            attendre(verifierQrHorsLigne(ordonnance.qr().value_or(QString())));
        QVERIFY(verification);
        QCOMPARE(verification->etat(), EtatSignature::valide);

        pointerSur(_banc.service().base());
        // A copy of the row, taken now because the next run deletes it; it is stored again below.
        const std::optional<OrdLocale> ligne = attendre(OrdLocales::parId(ordonnance.id()));
        QVERIFY(ligne);
        QCOMPARE(attendre(OrdSynchro::lancer()), 1);
        QVERIFY(lignes().empty());
        QCOMPARE(OrdSynchro::enAttente().valeur(), 0);
        const Ordonnance recue = attendre(OrdApi::ordonnance(ordonnance.id()));
        QCOMPARE(recue.id(), ordonnance.id());
        // The PIN drawn without network is the one the service holds after the upload.
        QCOMPARE(recue.pin(), ordonnance.pin());
        QVERIFY(!recue.enAttente());

        // The same row a second time, as if the first answer had been lost on the way. It counts
        // as accepted and is deleted, so sending again does no harm.
        attendre(OrdLocales::ajouter(*ligne));
        QCOMPARE(attendre(OrdSynchro::lancer()), 1);
        QVERIFY(lignes().empty());

        // Nothing to send: the service is reached all the same, and that counts as contact.
        const QDateTime demain = QDateTime::currentDateTimeUtc().addDays(1);
        // Cut to whole seconds so that the comparison of contact dates does not depend on
        // milliseconds. One day ahead makes it differ from the contacts recorded so far.
        socle::Horloge::definir(QDateTime::fromSecsSinceEpoch(demain.toSecsSinceEpoch(), Qt::UTC));
        QCOMPARE(attendre(OrdSynchro::lancer()), 0);
        QCOMPARE(attendre(PosteHorsLigne::lire())->contact(),
                 std::optional(socle::Horloge::maintenant().toUTC()));
        socle::Horloge::reinitialiser();

        (void)attendre(OrdApi::revoquerAppareil(info.id()));
        // The PC was revoked on the service only. Its local identity is still there, so issuing
        // succeeds, and the refusal comes with the upload.
        const Ordonnance refusee = attendre(emettreHorsLigne(medecin, brouillon));
        QCOMPARE(attendre(OrdSynchro::lancer()), 0);
        QCOMPARE(idsDe(lignes()), QStringList{refusee.id() + u":appareil_revoque"_s});
        // The run that brought the refusal also removed the identity, which is why the next issue
        // fails before anything is sent.
        QVERIFY(!attendre(PosteHorsLigne::lire()));
        // Returns the code of the error, or nothing when the issue succeeds, so a refusal that
        // does not come fails the comparison.
        const auto erreur = [&]() -> std::optional<QString> {
            try {
                (void)attendre(emettreHorsLigne(medecin, brouillon));
            } catch (const OrdErreur& e) {
                return e.code();
            }
            return std::nullopt;
        }();
        QCOMPARE(erreur, std::optional(u"poste_non_enregistre"_s));
    }
};

QTEST_GUILESS_MAIN(TestOrdSynchro)
#include "test_ord_synchro.moc"
