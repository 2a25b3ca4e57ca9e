// The reference-data controller against the stand-in service: first install, the version
// check of later runs, the update and its failures (a trickle, the ceiling, the application
// closing), the leaflets, the memoised list.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/medicaments/notices_db_helper.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "noyau/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// All records point to the leaflet "NT1", which exists in any document that notices() builds with
// a count of at least one.
Json medicament(const std::string& nom) {
    Json m = Json::object();
    m["Nom"] = nom;
    m["DCI"] = "paracetamol";
    m["ClasseMed"] = "Antalgique";
    m["Forme"] = "Comprimé";
    m["NoticeId"] = "NT1";
    return m;
}

// A medicine-base document with the given names.
QByteArray base(const std::string& version, const std::string& dpml,
                std::initializer_list<std::string> noms) {
    Json document = Json::object();
    document["version"] = version;
    // An empty stamp leaves the key out of the document altogether instead of writing an empty
    // text.
    if (!dpml.empty())
        document["dpmlStand"] = dpml;
    document["medicaments"] = Json::array();
    for (const std::string& nom : noms)
        document["medicaments"].push_back(medicament(nom));
    return QByteArray::fromStdString(document.dump());
}

// The leaflets are numbered from 1, so a count of 2 gives the keys "NT1" and "NT2". The version
// written here is the one the controller stores after a download.
QByteArray notices(const std::string& version, int nombre) {
    Json document = Json::object();
    document["version"] = version;
    document["notices"] = Json::object();
    for (int i = 1; i <= nombre; ++i) {
        Json notice = Json::object();
        notice["Effets"] = "effets";
        notice["Interactions"] = "interactions";
        notice["SourceNotice"] = "source";
        notice["URLNotice"] = "https://exemple.test/notice";
        document["notices"]["NT" + std::to_string(i)] = notice;
    }
    return QByteArray::fromStdString(document.dump());
}

// The text holds versions separated by "#". In "2#42#7#30#5" part 1 is the pharmacy directory,
// part 2 the rota, part 3 the medicine base and part 4 the leaflets; part 0 plays no role in the
// check.
QByteArray versions(const QString& lesVersions) {
    Json document = Json::object();
    document["lesVersions"] = lesVersions.toStdString();
    return QByteArray::fromStdString(document.dump());
}

// A missing preference becomes "<absent>", so a test can tell it from one stored as an empty text.
QString pref(const QString& cle) {
    return Preferences::instance().lireTexte(cle).value_or(u"<absent>"_s);
}

int lignesMedicaments() {
    return attendre(MedicamentsDBHelper::instance().queryRowCount());
}

// QCOMPARE wants the same type on both sides, and the expected values are plain int literals,
// hence the cast.
int lignesPharmacies() {
    return static_cast<int>(attendre(PharmaDBHelper::instance().queryAllRows()).size());
}

} // namespace

class TestMedController final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // This reference is bound through _banc, so _banc must stay declared before it: members are
    // initialised in the order of their declaration.
    ServiceLocal& _service = _banc.service();
    std::unique_ptr<MedController> _controleur;

    // The copy of the base built into a run of the application.
    QString asset() const { return _banc.dossier().filePath(u"medBase.json"_s); }

    // A new run over the same files: new controller, connections opened again. A download
    // fails when fewer than 16 KB arrive in 1.5 s.
    MedController& nouveauControleur(QString cheminAsset = {},
                                     std::optional<telechargement::Limites> limites = {}) {
        // The previous controller has to finish and the connections have to close before a new one
        // works on the same files. Any reference returned by an earlier call is dangling from this
        // line on.
        arreterControleur();
        MedController::Reglages reglages;
        reglages.limites = limites.value_or(telechargement::Limites{.fenetre = 1500ms});
        // Preloading starts without delay, so the tests do not have to sit out a pause.
        reglages.delaiPrechargement = 0ms;
        reglages.cheminAsset = cheminAsset.isEmpty() ? asset() : cheminAsset;
        _controleur = std::make_unique<MedController>(reglages);
        return *_controleur;
    }

    // The order matters: background work is awaited while the controller still exists, then the
    // controller is destroyed, and the databases are closed last. Without a controller the
    // databases are still closed, so init() can call this before the first test.
    void arreterControleur() {
        if (_controleur) {
            attendre(_controleur->attendreTravaux());
            _controleur.reset();
        }
        BancEssai::fermerBases();
    }

    // A later run: a first install done earlier with the asset, the leaflets of version 5
    // stored and the given stored versions.
    void installationAnterieure(const QString& pharma, const QString& garde,
                                const QString& medBase) {
        // The state is produced by a real first install from the asset, which leaves two medicines
        // and two leaflets in the files. Only then are the version preferences overwritten with
        // the requested values, since the install writes its own.
        MedController& controleur = nouveauControleur();
        QVERIFY(attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QCOMPARE(controleur.noticesEtatActuel(), NoticesEtat::pret);
        Preferences& preferences = Preferences::instance();
        preferences.ecrireTexte(MedController::clePharmaDbVersion, pharma);
        preferences.ecrireTexte(MedController::cleGardeDbVersion, garde);
        preferences.ecrireTexte(MedController::cleMedBaseVersion, medBase);
        arreterControleur();
        // Resets the request counters, so that the leaflet download made by this install does not
        // appear in the counts the tests check afterwards.
        QVERIFY(_service.reinitialiser(true));
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService(QFINDTESTDATA("../pharmacies/fixtures"));
    }

    void init() {
        // Must come before the files are reset, because a controller left over from the previous
        // test may still be working and its databases are still open.
        arreterControleur();
        _banc.reinitialiser();
        QFile copie(asset());
        // The copy has version 29 and two records, while the service offers version 30 and three.
        // A row count of 2 therefore means that the base came from the copy, and 3 that it came
        // from the service.
        QVERIFY(copie.open(QIODevice::WriteOnly));
        copie.write(base("29", "01/12/2026", {"Asset A", "Asset B"}));
        // Closing flushes the buffered document to disk before a controller reads it.
        copie.close();
        _banc.servir(u"allVersionJSON.php"_s, versions(u"2#42#7#30#5"_s));
        _banc.servir(u"medBaseJSON.php"_s,
                     base("30", "02/12/2026", {"Service A", "Service B", "Service C"}));
        _banc.servir(u"medNoticesJSON.php"_s, notices("5", 2));
    }

    void cleanupTestCase() { arreterControleur(); }

    void premiereInstallation_depuisLaCopieLivree() {
        // The copy shipped in the module itself.
        MedController& controleur = nouveauControleur(u":/data/medBase.json"_s);
        // Connected before the check starts, so a brief offer that was withdrawn again would also
        // be counted. A first install must not offer an update at all.
        QSignalSpy offre(&controleur.newDataUpdateAvailable(), &SignalObservable::change);
        QVERIFY(attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());

        QVERIFY(lignesMedicaments() > 1000);
        QCOMPARE(pref(MedController::cleMedBaseVersion), u"86160"_s);
        QCOMPARE(pref(MedController::cleMedDbVersion), u"2"_s);
        QCOMPARE(pref(MedController::clePharmaDbVersion), u"42"_s);
        QCOMPARE(pref(MedController::cleGardeDbVersion), u"7"_s);
        QCOMPARE(Preferences::instance().lireEntier(MedController::cleFirstInstall), 1);
        QCOMPARE(controleur.dpmlStand(), u"01/12/2026"_s);
        QCOMPARE(controleur.revisionBase().valeur(), 1);
        // Leaflets: downloaded with the document's own version.
        QCOMPARE(controleur.noticesEtatActuel(), NoticesEtat::pret);
        QCOMPARE(attendre(NoticesDBHelper::instance().count()), 2);
        QCOMPARE(pref(MedController::cleMedNoticesVersion), u"5"_s);
        // The shipped copy was enough: the medicine base was never requested, while the leaflets
        // did come from the service.
        QCOMPARE(_service.compteur(u"medBaseJSON.php"_s), 0);
        QCOMPARE(offre.count(), 0);
    }

    void premiereInstallation_sansCopieNiReseau() {
        QVERIFY(_service.simuler(u"*"_s, u"erreur500"_s));
        MedController& controleur = nouveauControleur(_banc.dossier().filePath(u"absent.json"_s));
        // The result says whether this run is a first install, not whether the install succeeded:
        // it is true even though no source was available.
        QVERIFY(attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QCOMPARE(lignesMedicaments(), 0);
        // The marker is written only after a base has been stored. Without it the next start
        // counts as a first install again, which is what the second controller relies on.
        QVERIFY(!Preferences::instance().contient(MedController::cleFirstInstall));
        QCOMPARE(controleur.noticesEtatActuel(), NoticesEtat::indisponible);

        // The next start tries again, this time by download only, and the start after
        // that offers the base: its version was never recorded.
        QVERIFY(_service.reinitialiser());
        MedController& deuxieme = nouveauControleur(_banc.dossier().filePath(u"absent.json"_s));
        QVERIFY(attendre(deuxieme.checkIfFirstInstall()));
        attendre(deuxieme.attendreTravaux());
        QCOMPARE(lignesMedicaments(), 3);
        QCOMPARE(pref(MedController::cleMedBaseVersion), u"<absent>"_s);
        QCOMPARE(deuxieme.dpmlStand(), u"02/12/2026"_s);

        MedController& troisieme = nouveauControleur();
        // The second run stored a base and so set the marker; this run is no longer a first
        // install.
        QVERIFY(!attendre(troisieme.checkIfFirstInstall()));
        attendre(troisieme.attendreTravaux());
        QVERIFY(troisieme.newDataUpdateAvailable().valeur());
        // This controller has a readable copy with the stamp "01/12/2026", yet the stamp of the
        // downloaded base remains: a run after the first install does not replace a filled base
        // with the copy.
        QCOMPARE(troisieme.dpmlStand(), u"02/12/2026"_s);
    }

    void verificationDesVersions_data() {
        QTest::addColumn<QString>("lesVersions");
        QTest::addColumn<QString>("pharma");
        QTest::addColumn<QString>("garde");
        QTest::addColumn<QString>("medBase");
        QTest::addColumn<bool>("offre");
        QTest::addColumn<int>("telechargementsNotices");
        // Stored leaflets are of version 5.
        QTest::newRow("versions égales")
            << u"2#42#7#30#5"_s << u"42"_s << u"7"_s << u"30"_s << false << 0;
        // Part 1 is " 42 " and still equals the stored 42, so blanks around a part are ignored.
        // Leaflet version 6 against the stored 5 triggers a download at once, without an offer to
        // the user.
        QTest::newRow("espaces, notices plus récentes")
            << u"12# 42 #7#30#6"_s << u"42"_s << u"7"_s << u"30"_s << false << 1;
        QTest::newRow("trois parties: base non comparée")
            << u"12#42#7"_s << u"42"_s << u"7"_s << u"1"_s << false << 0;
        // Versions are compared as text, not as numbers: a stored "07" differs from the "7" of the
        // service and leads to an offer.
        QTest::newRow("07 n'est pas 7")
            << u"2#42#7#30#5"_s << u"42"_s << u"07"_s << u"30"_s << true << 0;
        QTest::newRow("base plus récente")
            << u"2#42#7#31#5"_s << u"42"_s << u"7"_s << u"30"_s << true << 0;
        QTest::newRow("partie 0 ignorée")
            << u"99#42#7#30#5"_s << u"42"_s << u"7"_s << u"30"_s << false << 0;
        // With fewer than three parts nothing is compared, so even the stored versions "1", which
        // match nothing, give no offer.
        QTest::newRow("moins de trois parties")
            << u"2#42"_s << u"1"_s << u"1"_s << u"1"_s << false << 0;
        QTest::newRow("lesVersions absent")
            << QString() << u"1"_s << u"1"_s << u"1"_s << false << 0;
    }

    void verificationDesVersions() {
        QFETCH(QString, lesVersions);
        QFETCH(QString, pharma);
        QFETCH(QString, garde);
        QFETCH(QString, medBase);
        QFETCH(bool, offre);
        QFETCH(int, telechargementsNotices);
        // The earlier install must run first, against the default reply set in init(). Serving the
        // reply under test before it would change what that install does.
        installationAnterieure(pharma, garde, medBase);
        // A null text, unlike an empty one, stands for a reply without the "lesVersions" key, so
        // an empty JSON object is served.
        _banc.servir(u"allVersionJSON.php"_s,
                     lesVersions.isNull() ? QByteArray("{}") : versions(lesVersions));

        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        // The check returns before the leaflet work is done; the counts and the leaflet state are
        // final only after this wait.
        attendre(controleur.attendreTravaux());
        QCOMPARE(controleur.newDataUpdateAvailable().valeur(), offre);
        QCOMPARE(_service.compteur(u"medNoticesJSON.php"_s), telechargementsNotices);
        QCOMPARE(controleur.noticesEtatActuel(), NoticesEtat::pret);
        // A later run installs nothing from the copy.
        QCOMPARE(controleur.revisionBase().valeur(), 0);
    }

    void echecDeLaVerification_seulesLesNoticesSontChargees() {
        // All three stored versions differ from those of the service, so a readable reply would
        // lead to an offer. The absence of an offer shows that a failed check compares nothing.
        installationAnterieure(u"1"_s, u"1"_s, u"1"_s);
        QVERIFY(_service.simuler(u"allVersionJSON.php"_s, u"json_malforme"_s));
        attendre(NoticesDBHelper::instance().fermer());
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QVERIFY(!controleur.newDataUpdateAvailable().valeur());
        QCOMPARE(controleur.noticesEtatActuel(), NoticesEtat::pret);
        // No download was made, so the ready state comes from the leaflets already stored by the
        // earlier install.
        QCOMPARE(_service.compteur(u"medNoticesJSON.php"_s), 0);
    }

    void miseAJourAcceptee_remplaceLesDonnees() {
        installationAnterieure(u"1"_s, u"1"_s, u"29"_s);
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QVERIFY(controleur.newDataUpdateAvailable().valeur());
        // The check only makes the offer: the two records of the copy stay until the update is
        // accepted.
        QCOMPARE(lignesMedicaments(), 2);

        QSignalSpy enCours(&controleur.dataUpdating(), &SignalObservable::change);
        attendre(controleur.updateAllOutdatedNow());
        QCOMPARE(enCours.count(), 2); // true, then false
        QVERIFY(!controleur.dataUpdating().valeur());
        QVERIFY(!controleur.dataUpdateFailed().valeur());
        QVERIFY(!controleur.newDataUpdateAvailable().valeur());
        QCOMPARE(lignesMedicaments(), 3);
        // The list is read after the update and must show the new base, not records remembered
        // from the old one.
        QCOMPARE(attendre(controleur.listeMedicaments()).first().nom(), u"Service A"_s);
        QCOMPARE(lignesPharmacies(), 4);
        QCOMPARE(pref(MedController::cleMedBaseVersion), u"30"_s);
        QCOMPARE(pref(MedController::clePharmaDbVersion), u"42"_s);
        QCOMPARE(pref(MedController::cleGardeDbVersion), u"7"_s);

        // The next check finds everything current.
        MedController& suivant = nouveauControleur();
        QVERIFY(!attendre(suivant.checkIfFirstInstall()));
        attendre(suivant.attendreTravaux());
        QVERIFY(!suivant.newDataUpdateAvailable().valeur());
    }

    void miseAJourEnEchec_garderLesDonnees_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("mode");
        QTest::newRow("pharmacies en erreur") << u"pharmaPureJSON.php"_s << u"erreur500"_s;
        QTest::newRow("base malformée") << u"medBaseJSON.php"_s << u"json_malforme"_s;
        QTest::newRow("base bloquée") << u"medBaseJSON.php"_s << u"bloque"_s;
        QTest::newRow("garde bloquée") << u"gardePureJSON.php"_s << u"bloque"_s;
        // About 300 bytes at 20 a second: fewer than 16 KB in 1.5 s.
        QTest::newRow("base au compte-gouttes") << u"medBaseJSON.php"_s << u"filet:20/1000"_s;
        QTest::newRow("pharmacies au compte-gouttes")
            << u"pharmaPureJSON.php"_s << u"filet:20/1000"_s;
    }

    void miseAJourEnEchec_garderLesDonnees() {
        QFETCH(QString, document);
        QFETCH(QString, mode);
        installationAnterieure(u"1"_s, u"1"_s, u"29"_s);
        QVERIFY(_service.simuler(document, mode));
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        attendre(controleur.updateAllOutdatedNow());
        QVERIFY(controleur.dataUpdateFailed().valeur());
        QVERIFY(!controleur.dataUpdating().valeur());

        // The failed set keeps its data and version; the others were updated.
        const bool base = document == u"medBaseJSON.php";
        // Example for "garde bloquée": three medicines, base version 30 and directory version 42,
        // but the rota stays at 1. A failed download does not keep the other sets from being
        // updated.
        const bool pharmacies = document == u"pharmaPureJSON.php";
        const bool garde = document == u"gardePureJSON.php";
        QCOMPARE(lignesMedicaments(), base ? 2 : 3);
        QCOMPARE(pref(MedController::cleMedBaseVersion), base ? u"29"_s : u"30"_s);
        QCOMPARE(pref(MedController::clePharmaDbVersion), pharmacies ? u"1"_s : u"42"_s);
        QCOMPARE(pref(MedController::cleGardeDbVersion), garde ? u"1"_s : u"7"_s);

        controleur.dismissUpdateError();
        QVERIFY(!controleur.dataUpdateFailed().valeur());
        // The next check offers the failed set again.
        QVERIFY(_service.reinitialiser());
        // The same controller checks again. For the failed set the stored version still differs
        // from the service, for instance 1 against 42 for the directory, so the offer returns
        // without any separate record of the failure.
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QVERIFY(controleur.newDataUpdateAvailable().valeur());
    }

    // A directory that downloads but cannot be stored (the disk refuses the write) stops the
    // update there: the failure is shown, the rota is not tried, and neither version moves,
    // so the next check offers both again. The base before it was updated.
    void miseAJour_ecritureRefusee_arreteLaMiseAJour() {
        installationAnterieure(u"1"_s, u"1"_s, u"29"_s);
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        const std::shared_ptr<socle::BaseDonnees> pharmacies =
            attendre(PharmaDBHelper::instance().database());
        // The trigger makes each insert into the directory table fail inside SQLite, so the
        // download succeeds and only the storing fails. It is part of the database schema and
        // would outlast the connection, which is why it is dropped at the end.
        attendre(pharmacies->avec([](socle::BaseDonnees& b) {
            b.executer("CREATE TRIGGER disque_plein BEFORE INSERT ON pharma_table BEGIN "
                       "SELECT RAISE(ABORT, 'disque plein'); END");
        }));

        attendre(controleur.updateAllOutdatedNow());
        QVERIFY(controleur.dataUpdateFailed().valeur());
        QVERIFY(!controleur.dataUpdating().valeur());
        // The base is at 30 while both others stay at 1: the base comes first, then the directory,
        // then the rota. A failed write ends this sequence, whereas a failed download lets it
        // continue.
        QCOMPARE(pref(MedController::cleMedBaseVersion), u"30"_s);
        QCOMPARE(pref(MedController::clePharmaDbVersion), u"1"_s);
        QCOMPARE(pref(MedController::cleGardeDbVersion), u"1"_s);
        attendre(pharmacies->avec(
            [](socle::BaseDonnees& b) { b.executer("DROP TRIGGER disque_plein"); }));
    }

    // The whole update stops at its ceiling: the base, trickling slowly enough for the rate,
    // fails there, and the steps after it fail without a request. Stored data stay.
    void miseAJour_plafond() {
        installationAnterieure(u"1"_s, u"1"_s, u"29"_s);
        // The floor of 10 bytes in 1.5 s is low enough for the trickle to pass, so only the
        // ceiling of 700 ms can end the download. At 20 bytes every 100 ms about 140 bytes arrive
        // by then, less than half of the document.
        MedController& controleur = nouveauControleur(
            {}, telechargement::Limites{
                    .octetsParFenetre = 10, .fenetre = 1500ms, .plafondMiseAJour = 700ms});
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QVERIFY(controleur.newDataUpdateAvailable().valeur());
        // The stores' own first loads end first: from here on, only the update asks.
        controleur.startPharmaBloc();
        const PharmaGardesBloc& gardes = controleur.startGardesBloc();
        // Each store makes its own first load once started. Waiting for the directory's version
        // request and for the first rota keeps those requests out of the counts below.
        QTRY_COMPARE_WITH_TIMEOUT(_service.compteur(u"pharmaDBVersionJSON.php"_s), 1,
                                  attenteStockage);
        QTRY_VERIFY_WITH_TIMEOUT(gardes.gardes().valeur() != nullptr, attenteStockage);
        // Counters start from zero here, so the zeros checked for the directory and the rota mean
        // that the update itself sent no request for them.
        QVERIFY(_service.reinitialiser(true));
        QVERIFY(_service.simuler(u"medBaseJSON.php"_s, u"filet:20/100"_s));

        attendre(controleur.updateAllOutdatedNow());
        QVERIFY(controleur.dataUpdateFailed().valeur());
        QVERIFY(!controleur.dataUpdating().valeur());
        QCOMPARE(_service.compteur(u"medBaseJSON.php"_s), 1);
        QCOMPARE(_service.compteur(u"pharmaPureJSON.php"_s), 0);
        QCOMPARE(_service.compteur(u"gardePureJSON.php"_s), 0);
        QCOMPARE(lignesMedicaments(), 2);
        QCOMPARE(pref(MedController::cleMedBaseVersion), u"29"_s);
        QCOMPARE(pref(MedController::clePharmaDbVersion), u"1"_s);
        QCOMPARE(pref(MedController::cleGardeDbVersion), u"1"_s);
    }

    // Quitting during an update ends it: the base's download is cancelled, and no further
    // step starts, no request goes out and no flag changes.
    void miseAJour_fermetureDeLApplication() {
        installationAnterieure(u"1"_s, u"1"_s, u"29"_s);
        QVERIFY(_service.simuler(u"medBaseJSON.php"_s, u"bloque"_s));
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());

        // Not even a refused attempt at the later steps.
        QTest::failOnWarning(QRegularExpression(u"pharmaPureJSON|gardePureJSON"_s));
        // A QCoro task starts running when it is called, so the update is already under way while
        // the test goes on. The task is kept so that it can be awaited after the closing.
        QCoro::Task<void> miseAJour = controleur.updateAllOutdatedNow();
        // Closing any earlier could stop the update before its first request. Once the service has
        // counted the request, the download is known to be in progress.
        QTRY_COMPARE_WITH_TIMEOUT(_service.compteur(u"medBaseJSON.php"_s), 1, attenteStockage);
        BancEssai::fermerCommeLApplication();
        // The task has to end by itself after the closing; a download left waiting for ever would
        // hang here.
        attendre(std::move(miseAJour));
        attendre(controleur.attendreTravaux());

        QCOMPARE(_service.compteur(u"pharmaPureJSON.php"_s), 0);
        QCOMPARE(_service.compteur(u"gardePureJSON.php"_s), 0);
        // The updating flag stays true because nothing touches the flags once the application is
        // closing. It is the expected end state, not a leftover to be cleared.
        QVERIFY(controleur.dataUpdating().valeur());
        QVERIFY(!controleur.dataUpdateFailed().valeur());
        QCOMPARE(lignesMedicaments(), 2);
        QCOMPARE(lignesPharmacies(), 0);
        QCOMPARE(pref(MedController::cleMedBaseVersion), u"29"_s);
        QCOMPARE(pref(MedController::clePharmaDbVersion), u"1"_s);
        QCOMPARE(pref(MedController::cleGardeDbVersion), u"1"_s);
    }

    void reporter_puisNouvelleVerification_offreDeNouveau() {
        // Only the directory is out of date, 1 against 42; the rota and the base match the
        // service. One differing set is enough for an offer.
        installationAnterieure(u"1"_s, u"7"_s, u"30"_s);
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QVERIFY(controleur.newDataUpdateAvailable().valeur());
        // Postponing withdraws the offer without recording any version, so the difference remains
        // and the next check finds it again.
        controleur.postponeDataUpdate();
        QVERIFY(!controleur.newDataUpdateAvailable().valeur());
        // A change of language runs the check again in the same run.
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QVERIFY(controleur.newDataUpdateAvailable().valeur());
    }

    void verificationsSimultanees_uneSeuleInstallation() {
        MedController& controleur = nouveauControleur();
        // Both checks are started before either is awaited, so the second one arrives while the
        // first is still running. It joins that run and gets the same answer: two requests are
        // counted, but there is one install and one version download.
        QCoro::Task<bool> premiere = controleur.checkIfFirstInstall();
        QCoro::Task<bool> seconde = controleur.checkIfFirstInstall();
        QVERIFY(attendre(std::move(premiere)));
        QVERIFY(attendre(std::move(seconde)));
        attendre(controleur.attendreTravaux());
        QCOMPARE(controleur.demandesVerification(), 2);
        QCOMPARE(controleur.revisionBase().valeur(), 1);
        QCOMPARE(_service.compteur(u"allVersionJSON.php"_s), 1);
    }

    // After the database upgrade that empties the base, a later run installs it again (here
    // by download, no copy being built in); a language change meanwhile joins that check
    // instead of installing a second time.
    void reinstallationEnCours_changementDeLangue_uneSeuleInstallation() {
        installationAnterieure(u"42"_s, u"7"_s, u"30"_s);
        // Emptying the table leaves the first-install marker and the stored versions in place,
        // just the state in which a later run finds no medicines.
        attendre(MedicamentsDBHelper::instance().replaceAllMeds({}));
        // The slow reply keeps the install running long enough for the second check to fall into
        // it.
        QVERIFY(_service.simuler(u"medBaseJSON.php"_s, u"lent:400"_s));
        MedController& controleur = nouveauControleur(_banc.dossier().filePath(u"absent.json"_s));
        // The result is false although a base is being installed, since the marker from the
        // earlier install is still set.
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        QTRY_COMPARE_WITH_TIMEOUT(_service.compteur(u"medBaseJSON.php"_s), 1, attenteStockage);
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QCOMPARE(_service.compteur(u"medBaseJSON.php"_s), 1);
        QCOMPARE(_service.compteur(u"allVersionJSON.php"_s), 1);
        QCOMPARE(controleur.revisionBase().valeur(), 1);
        QCOMPARE(lignesMedicaments(), 3);
    }

    void chargementDeNoticesEnCours_secondAbandonne() {
        // The stored leaflets have version 5. The service then announces 6, which starts a slow
        // download, and 7 while that download is still running.
        installationAnterieure(u"42"_s, u"7"_s, u"30"_s);
        _banc.servir(u"allVersionJSON.php"_s, versions(u"2#42#7#30#6"_s));
        QVERIFY(_service.simuler(u"medNoticesJSON.php"_s, u"lent:600"_s));
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        // The second check must find the download in progress; without this wait it could come
        // before the loading has begun.
        QTRY_VERIFY_WITH_TIMEOUT(controleur.noticesEnCours(), attenteStockage);
        // A second check while the leaflets load, even with a newer version: dropped.
        _banc.servir(u"allVersionJSON.php"_s, versions(u"2#42#7#30#7"_s));
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QCOMPARE(_service.compteur(u"medNoticesJSON.php"_s), 1);
        // The recorded version is the 6 that started the download, not the 7 announced meanwhile.
        // The difference remains visible to a later check.
        QCOMPARE(pref(MedController::cleMedNoticesVersion), u"6"_s);
    }

    void baseVidee_reinstalleeAvantLaVerification() {
        installationAnterieure(u"42"_s, u"7"_s, u"30"_s);
        attendre(MedicamentsDBHelper::instance().replaceAllMeds({}));
        QCOMPARE(lignesMedicaments(), 0);
        MedController& controleur = nouveauControleur();
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        // Two rows, so the base was restored from the copy although the stored version says 30.
        // The revision goes to 1, whereas an ordinary later run leaves it at 0.
        QCOMPARE(lignesMedicaments(), 2);
        QCOMPARE(controleur.revisionBase().valeur(), 1);
    }

    // A base damaged further in (cut to half, or 8 KB of noise over its middle) no longer
    // fails every start: it is kept aside as it was, installed again, and listed.
    void baseEndommagee_gardeeEtReinstallee_data() {
        QTest::addColumn<bool>("coupee");
        QTest::newRow("coupée de moitié") << true;
        QTest::newRow("8 Ko de déchets au milieu") << false;
    }
    void baseEndommagee_gardeeEtReinstallee() {
        QFETCH(bool, coupee);
        const QString livree = u":/data/medBase.json"_s;
        MedController& premier = nouveauControleur(livree);
        QVERIFY(attendre(premier.checkIfFirstInstall()));
        attendre(premier.attendreTravaux());
        QCOMPARE(lignesMedicaments(), 6000);
        // The databases must be closed before the file is altered, otherwise an open connection
        // could still write to it or go on using pages it has already read.
        arreterControleur();
        const QString chemin = _banc.dossier().filePath(MedicamentsDBHelper::nomFichier());
        QByteArray abimee;
        {
            // The inner block closes this handle before the next controller opens the same file.
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::ReadWrite));
            if (coupee) {
                QVERIFY(fichier.resize(fichier.size() / 2));
            } else {
                QVERIFY(fichier.seek(fichier.size() / 2));
                QByteArray bruit(8192, '\0');
                // The fixed seed gives the same noise in every run, so a failure can be
                // reproduced.
                QRandomGenerator generateur(45);
                for (char& octet : bruit)
                    octet = char(generateur.bounded(256));
                QCOMPARE(fichier.write(bruit), bruit.size());
            }
            QVERIFY(fichier.seek(0));
            // Read back after the damage, as this is what the copy set aside must match byte for
            // byte.
            abimee = fichier.readAll();
        }

        MedController& controleur = nouveauControleur(livree);
        // The preferences are separate from the damaged file, so the marker survives and the run
        // is not taken for a first install.
        QVERIFY(!attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        QCOMPARE(lignesMedicaments(), 6000);
        const QList<Medicament> liste = attendre(controleur.listeMedicaments());
        QCOMPARE(liste.size(), 6000);
        // The file set aside gets a variable ending, hence the wildcard. Exactly one is expected:
        // the reinstall must not set the new file aside as well.
        const QStringList copies = _banc.dossier().entryList(
            {MedicamentsDBHelper::nomFichier() + u".illisible-*"_s}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QFile copie(_banc.dossier().filePath(copies.first()));
        QVERIFY(copie.open(QIODevice::ReadOnly));
        QCOMPARE(copie.readAll(), abimee);
    }

    // The service's base is stored as it is sent, also with a byte-order mark or doubly
    // encoded: the same rows and the same authorisation stamp.
    void reinstallation_documentDuService_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("tel quel") << u"normal"_s;
        QTest::newRow("marque d'ordre des octets") << u"bom"_s;
        QTest::newRow("doublement encodé") << u"double_encodage"_s;
    }
    void reinstallation_documentDuService() {
        QFETCH(QString, mode);
        MedController& controleur = nouveauControleur();
        QVERIFY(_service.simuler(u"medBaseJSON.php"_s, mode));
        // Called directly, the reinstall takes the base from the service although a copy is
        // available: three records, against two in the copy.
        QCOMPARE(attendre(controleur.reinitializeMedDb()), MedController::installe);
        const QList<Medicament> liste = attendre(controleur.listeMedicaments());
        QCOMPARE(liste.size(), 3);
        QCOMPARE(liste.first().nom(), u"Service A"_s);
        // The accented letter would come out garbled if the text were decoded one time too few or
        // too many.
        QCOMPARE(liste.first().forme(), u"Comprimé"_s);
        QCOMPARE(controleur.dpmlStand(), u"02/12/2026"_s);
        QCOMPARE(Preferences::instance().lireTexte(MedController::cleDpmlStand), u"02/12/2026"_s);
    }

    void listeEtResume_memorisesJusquALaProchaineBase() {
        MedController& controleur = nouveauControleur();
        QVERIFY(attendre(controleur.checkIfFirstInstall()));
        attendre(controleur.attendreTravaux());
        // Both readings are started before either is awaited, so the second request arrives while
        // the first may still be loading; both must deliver the full list.
        QCoro::Task<QList<Medicament>> a = controleur.listeMedicaments();
        QCoro::Task<QList<Medicament>> b = controleur.listeMedicaments();
        const QList<Medicament> premiere = attendre(std::move(a));
        QCOMPARE(attendre(std::move(b)).size(), 2);
        QCOMPARE(premiere.first().nom(), u"Asset A"_s);
        QVERIFY(!attendre(controleur.resumeClasses()).isEmpty());

        // A saved base is read again.
        QCOMPARE(attendre(controleur.reinitializeMedDb()), MedController::installe);
        QCOMPARE(controleur.revisionBase().valeur(), 2);
        // Three records instead of the two read before: raising the revision goes together with
        // dropping the remembered list.
        QCOMPARE(attendre(controleur.listeMedicaments()).size(), 3);
        // A base without records is refused and the installed one stays.
        _banc.servir(u"medBaseJSON.php"_s, base("31", "", {}));
        // An empty record list counts as an error before anything is replaced. Rows and revision
        // stay as they were, so readers are not told of a change that did not happen.
        QCOMPARE(attendre(controleur.reinitializeMedDb()), MedController::erreur);
        QCOMPARE(lignesMedicaments(), 3);
        QCOMPARE(controleur.revisionBase().valeur(), 2);
    }
};

QTEST_MAIN(TestMedController)
#include "test_med_controller.moc"
