// The reference-data download helper against the stand-in service: the limits and where
// they apply, a trickle failing as a network failure, the ceiling of a sequence, and the
// end of a sequence once a download is cancelled because the application is closing.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/telechargement.h"
#include "donnees/medicaments/med_controller.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString document = u"medBaseJSON.php"_s;

// The failure of a download, caught inside a coroutine.
QCoro::Task<std::optional<socle::ErreurHttp>> attraper(QCoro::Task<socle::ReponseHttp> tache) {
    try {
        co_await tache;
    } catch (const socle::ErreurHttp& erreur) {
        co_return erreur;
    }
    co_return std::nullopt;
}

} // namespace

class TestTelechargement final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    ServiceLocal& _service = _banc.service();

    std::optional<socle::ErreurHttp> echec(telechargement::Limites limites,
                                           telechargement::Sequence sequence) {
        return attendre(attraper(telechargement::telecharger(
            telechargement::Methode::get, _service.url(document), limites, sequence)));
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.demarrerService();
        // 2,000 bytes.
        _banc.servir(document, "[\"" + QByteArray(1996, 'a') + "\"]");
    }
    void init() { QVERIFY(_service.reinitialiser(true)); }

    // One place for the limits: 16 KB in any 60 s, 10 minutes for a whole update, and the
    // controller starts from them.
    void limites() {
        const telechargement::Limites limites;
        QCOMPARE(limites.octetsParFenetre, qint64(16 * 1024));
        QCOMPARE(limites.fenetre, std::chrono::milliseconds(60s));
        QCOMPARE(limites.plafondMiseAJour, std::chrono::milliseconds(10min));
        const MedController::Reglages reglages;
        QCOMPARE(reglages.limites.octetsParFenetre, limites.octetsParFenetre);
        QCOMPARE(reglages.limites.fenetre, limites.fenetre);
        QCOMPARE(reglages.limites.plafondMiseAJour, limites.plafondMiseAJour);
    }

    void telechargementComplet_data() {
        QTest::addColumn<bool>("poste");
        QTest::newRow("GET") << false;
        QTest::newRow("POST") << true;
    }
    void telechargementComplet() {
        QFETCH(bool, poste);
        const socle::ReponseHttp reponse = attendre(telechargement::telecharger(
            poste ? telechargement::Methode::post : telechargement::Methode::get,
            _service.url(document), telechargement::Limites()));
        QCOMPARE(reponse.statut, 200);
        QCOMPARE(reponse.corps.size(), 2000);
    }

    // 20 bytes every 50 ms against 1 KB in any 500 ms: a failure of the time-out kind long
    // before the 5 s the body would take.
    void filetTropLent() {
        QVERIFY(_service.simuler(document, u"filet:20/50"_s));
        const auto erreur = echec({.octetsParFenetre = 1024, .fenetre = 500ms}, {});
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::delai_depasse);
    }

    // Past the ceiling the download in flight fails, and the next of the sequence is refused
    // without a request.
    void plafondDeLaSequence() {
        QVERIFY(_service.simuler(document, u"filet:20/50"_s));
        const auto sequence = telechargement::Sequence::avecPlafond(400ms);
        const telechargement::Limites souples{.octetsParFenetre = 10, .fenetre = 5s};
        const auto erreur = echec(souples, sequence);
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::delai_depasse);
        QVERIFY(sequence.tempsRestant() == std::optional(0ms));

        QVERIFY(_service.reinitialiser());
        const auto suivante = echec(souples, sequence);
        QVERIFY(suivante.has_value());
        QCOMPARE(suivante->type(), socle::TypeErreurHttp::delai_depasse);
        QCOMPARE(_service.compteur(document), 1);
        QVERIFY(!sequence.interrompue());
    }

    // A download cancelled because the application is closing interrupts its sequence: no
    // further download of it goes out. Another sequence is not concerned.
    void fermetureInterromptLaSequence() {
        QVERIFY(_service.simuler(document, u"bloque"_s));
        const telechargement::Sequence sequence;
        QCoro::Task<std::optional<socle::ErreurHttp>> enCours = attraper(
            telechargement::telecharger(telechargement::Methode::get, _service.url(document),
                                        telechargement::Limites(), sequence));
        QTRY_COMPARE_WITH_TIMEOUT(_service.compteur(document), 1, attenteStockage);
        BancEssai::fermerCommeLApplication();
        const auto erreur = attendre(std::move(enCours));
        QVERIFY(erreur.has_value());
        QCOMPARE(erreur->type(), socle::TypeErreurHttp::annule);
        QVERIFY(sequence.interrompue());

        QVERIFY(_service.reinitialiser());
        const auto suivante = echec(telechargement::Limites(), sequence);
        QVERIFY(suivante.has_value());
        QCOMPARE(suivante->type(), socle::TypeErreurHttp::annule);
        QCOMPARE(_service.compteur(document), 1);

        QVERIFY(!echec(telechargement::Limites(), telechargement::Sequence()).has_value());
        QCOMPARE(_service.compteur(document), 2);
    }
};

QTEST_GUILESS_MAIN(TestTelechargement)
#include "test_telechargement.moc"
