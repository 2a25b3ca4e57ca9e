// The pharmacy store against the stand-in service: first download when nothing is stored,
// reading the stored directory, updates, and failures that keep what was there.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharmacies_bloc.h"

#include <QSignalSpy>
#include <QTest>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using socle::BaseDonnees;

namespace {

// A download fails when fewer than 16 KB arrive in any second.
const telechargement::Limites limitesCourtes{.fenetre = 1s};

const QString docPharmacies = u"pharmaPureJSON.php"_s;
const QString docVersion = u"pharmaDBVersionJSON.php"_s;

QStringList noms(const ListePharmacies& liste) {
    QStringList resultat;
    if (liste)
        for (const Pharmacie& p : *liste)
            resultat.append(p.nom());
    return resultat;
}

QStringList nomsStockes() {
    QStringList resultat;
    for (const auto& ligne : attendre(PharmaDBHelper::instance().queryAllRows()))
        resultat.append(Pharmacie::fromDbRow(ligne).nom());
    return resultat;
}

QList<qint64> versionsStockees() {
    auto base = attendre(PharmaDBHelper::instance().database());
    return attendre(base->avec([](BaseDonnees& b) {
        QList<qint64> versions;
        socle::Requete r =
            b.preparer("SELECT colverstable FROM pharma_version_table ORDER BY versid");
        while (r.etape())
            versions.append(r.entier(0));
        return versions;
    }));
}

const QStringList triees{u"abc"_s, u"ABD"_s, u"Zoo"_s, u"école"_s};

// The ways a directory download fails: a simulated fault of the service, or a document
// (served as is) that is not a non-empty array of pharmacy objects.
void tableEchecs() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("erreur500") << u"erreur500"_s << QByteArray();
    QTest::newRow("json_malforme") << u"json_malforme"_s << QByteArray();
    QTest::newRow("bloque") << u"bloque"_s << QByteArray();
    QTest::newRow("au compte-gouttes") << u"filet:20/500"_s << QByteArray();
    QTest::newRow("liste vide") << QString() << "[]"_ba;
    QTest::newRow("objet") << QString() << R"({"Nom":"A"})"_ba;
    QTest::newRow("élément non objet") << QString() << R"([{"Nom":"A"}, "B"])"_ba;
    QTest::newRow("Contact nombre")
        << QString() << R"([{"Nom":"A"}, {"Nom":"B","Contact":699}])"_ba;
}

} // namespace

class TestPharmaciesBloc final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // The directory of the fixture, stored by a first run.
    void premierDemarrage() {
        PharmaciesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, attenteStockage);
        QTRY_COMPARE_WITH_TIMEOUT(versionsStockees().size(), 1, attenteStockage);
        BancEssai::fermerBases();
        QVERIFY(_banc.service().reinitialiser(true));
    }

    void appliquerEchec(const QString& mode, const QByteArray& document) {
        if (!mode.isEmpty())
            QVERIFY(_banc.service().simuler(docPharmacies, mode));
        else
            _banc.servir(docPharmacies, document);
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService(QFINDTESTDATA("fixtures"));
    }
    void init() { _banc.reinitialiser(); }
    void cleanup() { QVERIFY(_banc.service().reinitialiser()); }

    void premierTelechargement_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<qint64>("stockee");
        QTest::newRow("42 entouré de blancs") << " 42 \n"_ba << qint64(42);
        QTest::newRow("lettre devant") << "a42"_ba << qint64(1);
        QTest::newRow("vide") << QByteArray() << qint64(1);
    }
    void premierTelechargement() {
        QFETCH(QByteArray, version);
        QFETCH(qint64, stockee);
        _banc.servir(docVersion, version);

        PharmaciesBloc bloc;
        // Nothing is published by the constructor itself.
        QCOMPARE(bloc.pharmacies().valeur(), nullptr);
        QSignalSpy publications(&bloc.pharmacies(), &SignalObservable::change);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, attenteStockage);
        QCOMPARE(publications.size(), 1);
        // Sorted by lower-case name in code-unit order: é after every plain letter.
        QCOMPARE(noms(bloc.pharmacies().valeur()), triees);
        const Pharmacie& abd = bloc.pharmacies().valeur()->at(1);
        QCOMPARE(abd.ville(), QString());
        QCOMPARE(abd.contact(), QString());

        QTRY_COMPARE_WITH_TIMEOUT(versionsStockees(), QList<qint64>{stockee}, attenteStockage);
        QCOMPARE(nomsStockes(), triees);
        QCOMPARE(_banc.service().compteur(docPharmacies), 1);
    }

    void versionEnEchec() {
        QVERIFY(_banc.service().simuler(docVersion, u"erreur500"_s));
        PharmaciesBloc bloc;
        QTRY_COMPARE_WITH_TIMEOUT(versionsStockees(), QList<qint64>{1}, attenteStockage);
        QCOMPARE(nomsStockes(), triees);
    }

    // A stored directory is published without any request.
    void depuisLaTable() {
        premierDemarrage();
        QVERIFY(_banc.service().simuler(docPharmacies, u"erreur500"_s));
        PharmaciesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, attenteStockage);
        QCOMPARE(noms(bloc.pharmacies().valeur()), triees);
        QCOMPARE(bloc.pharmacies().valeur()->at(0).contact(), u"677 00 00 03 / 699 00 00 04"_s);
        QCOMPARE(_banc.service().compteur(docPharmacies), 0);
        QCOMPARE(_banc.service().compteur(docVersion), 0);
    }

    // A failed first download publishes the empty directory and stores nothing, so the
    // next start downloads again.
    void premierTelechargementEnEchec_data() { tableEchecs(); }
    void premierTelechargementEnEchec() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, document);
        appliquerEchec(mode, document);
        {
            PharmaciesBloc bloc(nullptr, limitesCourtes);
            QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, 10000);
            QVERIFY(bloc.pharmacies().valeur()->isEmpty());
            QCOMPARE(attendre(PharmaDBHelper::instance().queryRowCount()), 0);
            QCOMPARE(versionsStockees(), QList<qint64>());
            QCOMPARE(_banc.service().compteur(docVersion), 0);
        }
        BancEssai::fermerBases();
        QVERIFY(_banc.service().reinitialiser());
        _banc.servirOriginal(docPharmacies);
        PharmaciesBloc bloc;
        QTRY_COMPARE_WITH_TIMEOUT(noms(bloc.pharmacies().valeur()), triees, attenteStockage);
        QTRY_COMPARE_WITH_TIMEOUT(versionsStockees(), QList<qint64>{42}, attenteStockage);
    }

    void miseAJour() {
        premierDemarrage();
        PharmaciesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, attenteStockage);
        const ListePharmacies ancienne = bloc.pharmacies().valeur();
        _banc.servir(
            docPharmacies,
            R"([{"Nom":"Nouvelle","Region":"Nord","Ville":"Garoua"},{"Nom":"Autre","Region":"Nord"}])"_ba);

        QVERIFY(attendre(bloc.updatePharmaciesNow()));
        QCOMPARE(noms(bloc.pharmacies().valeur()), (QStringList{u"Autre"_s, u"Nouvelle"_s}));
        QCOMPARE(nomsStockes(), (QStringList{u"Autre"_s, u"Nouvelle"_s}));
        // The earlier publication is a list of its own, left as it was.
        QCOMPARE(noms(ancienne), triees);
        // No version row for an update.
        QCOMPARE(versionsStockees(), QList<qint64>{42});
    }

    // A stored directory that cannot be read (the database will not open: no key yet)
    // publishes nothing but says so, instead of leaving the screens waiting; once it can
    // be read, reessayer() reads and publishes it, without a download.
    void lectureEnEchec_reessayer() {
        premierDemarrage();
        base_chiffree::oublierCle();
        PharmaciesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.lectureEchouee().valeur(), attenteStockage);
        QCOMPARE(bloc.pharmacies().valeur(), nullptr);
        bloc.reessayer(); // still no key: fails again
        QTRY_VERIFY_WITH_TIMEOUT(bloc.lectureEchouee().valeur(), attenteStockage);

        _banc.activerCle();
        bloc.reessayer();
        QVERIFY(!bloc.lectureEchouee().valeur());
        QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, attenteStockage);
        QCOMPARE(noms(bloc.pharmacies().valeur()), triees);
        QVERIFY(!bloc.lectureEchouee().valeur());
        QCOMPARE(_banc.service().compteur(docPharmacies), 0);
    }

    // A failed update answers false and leaves the published and stored directories.
    void miseAJourEnEchec_data() { tableEchecs(); }
    void miseAJourEnEchec() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, document);
        premierDemarrage();
        PharmaciesBloc bloc(nullptr, limitesCourtes);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.pharmacies().valeur() != nullptr, attenteStockage);
        const ListePharmacies publiee = bloc.pharmacies().valeur();
        QSignalSpy publications(&bloc.pharmacies(), &SignalObservable::change);
        appliquerEchec(mode, document);

        QVERIFY(!attendre(bloc.updatePharmaciesNow()));
        QCOMPARE(publications.size(), 0);
        QCOMPARE(bloc.pharmacies().valeur(), publiee);
        QCOMPARE(nomsStockes(), triees);
    }
};

QTEST_GUILESS_MAIN(TestPharmaciesBloc)
#include "test_pharmacies_bloc.moc"
