// The on-duty rota store: the rota day (09:00 local, calendar days), today's names, first
// download, refresh, self-healing of a rota without today, and failures that keep what
// was stored. The time zone is pinned and the clock fixed.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/connexion_cachee.h"
#include "donnees/pharmacies/garde.h"
#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;

namespace {

// A download fails when fewer than 16 KB arrive in any second.
const telechargement::Limites limitesCourtes{.fenetre = 1s};

const QString docGardes = u"gardePureJSON.php"_s;
const QByteArray zoneDesTests = "Africa/Douala";

void definirZone(const QByteArray& zone) {
    qputenv("TZ", zone);
    tzset();
}

QDateTime local(int annee, int mois, int jour, int heure, int minute) {
    return QDateTime(QDate(annee, mois, jour), QTime(heure, minute));
}

QStringList noms(const NomsDeGarde& liste) {
    return liste ? *liste : QStringList{u"<rien>"_s};
}

json jour(const char* date, const char* pharmacies) {
    return Garde({.theDate = QString::fromUtf8(date),
                  .groupe = u"G"_s,
                  .pharmacies = QString::fromUtf8(pharmacies)})
        .toMap();
}

// The rota of an earlier run: 13 and 14 December 2026.
void stockerCalendrier() {
    attendre(PharmaGardesDBHelper::instance().replaceAllGardes(
        {jour("13.12.2026", "Zoo#abc"), jour("14.12.2026", "ABD# école#")}));
}

int lignesStockees() {
    return attendre(PharmaGardesDBHelper::instance().queryRowCount());
}

// Turns garde_table into a table that stores but cannot read back a day of the pharmacy
// "N1": the rows go to a table beside it, and reading such a row's pharmacies fails (an
// integer overflow); the rows stored before read as they are.
void rendreIlisible() {
    std::shared_ptr<socle::BaseDonnees> base =
        attendre(PharmaGardesDBHelper::instance().database());
    attendre(ConnexionCachee::avec(base, [](socle::BaseDonnees& b) {
        b.executer("ALTER TABLE garde_table RENAME TO garde_reelle");
        b.executer("CREATE VIEW garde_table AS SELECT _id, dates, groupes,"
                   " CASE WHEN pharmacies = 'N1' THEN abs(-9223372036854775807 - 1)"
                   " ELSE pharmacies END AS pharmacies FROM garde_reelle");
        b.executer("CREATE TRIGGER garde_insertion INSTEAD OF INSERT ON garde_table BEGIN"
                   " INSERT INTO garde_reelle (dates, groupes, pharmacies)"
                   " VALUES (NEW.dates, NEW.groupes, NEW.pharmacies); END");
        b.executer("CREATE TRIGGER garde_suppression INSTEAD OF DELETE ON garde_table BEGIN"
                   " DELETE FROM garde_reelle WHERE _id = OLD._id; END");
    }));
}

// The ways a rota download fails: a simulated fault, or a document served as is.
void tableEchecs() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("erreur500") << u"erreur500"_s << QByteArray();
    QTest::newRow("json_malforme") << u"json_malforme"_s << QByteArray();
    QTest::newRow("bloque") << u"bloque"_s << QByteArray();
    QTest::newRow("au compte-gouttes") << u"filet:20/500"_s << QByteArray();
    QTest::newRow("liste vide") << QString() << "[]"_ba;
    QTest::newRow("objet") << QString() << R"({"Date":"14.12.2026"})"_ba;
    QTest::newRow("élément non objet") << QString() << R"([{"Date":"14.12.2026"}, 1])"_ba;
    QTest::newRow("Date nombre") << QString() << R"([{"Date":14122026,"Pharmacies":"A"}])"_ba;
}

} // namespace

class TestPharmaGardesBloc final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    Preferences& _preferences = Preferences::instance();

    void appliquerEchec(const QString& mode, const QByteArray& document) {
        if (!mode.isEmpty())
            QVERIFY(_banc.service().simuler(docGardes, mode));
        else
            _banc.servir(docGardes, document);
    }

private Q_SLOTS:
    void initTestCase() {
        definirZone(zoneDesTests);
        _banc.activerCle();
        _banc.demarrerService(QFINDTESTDATA("fixtures"));
    }
    void init() {
        _banc.reinitialiser();
        socle::Horloge::definir(local(2026, 12, 14, 10, 0));
    }
    void cleanup() {
        definirZone(zoneDesTests);
        QVERIFY(_banc.service().reinitialiser());
        socle::Horloge::reinitialiser();
    }

    void jourDeGarde_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<bool>("utc"); // the moment given in UTC instead of local time
        QTest::addColumn<QString>("jour");
        const QDate d14(2026, 12, 14);
        QTest::newRow("08:59") << zoneDesTests << d14 << QTime(8, 59) << false << u"13.12.2026"_s;
        QTest::newRow("09:00") << zoneDesTests << d14 << QTime(9, 0) << false << u"14.12.2026"_s;
        QTest::newRow("23:59") << zoneDesTests << d14 << QTime(23, 59) << false << u"14.12.2026"_s;
        QTest::newRow("minuit du 1er janvier")
            << zoneDesTests << QDate(2027, 1, 1) << QTime(0, 0) << false << u"31.12.2026"_s;
        // The day after a 23-hour day: 24 hours back would land two calendar days back.
        QTest::newRow("lendemain du passage à l'heure d'été")
            << "Europe/Paris"_ba << QDate(2026, 3, 30) << QTime(0, 30) << false << u"29.03.2026"_s;
        // Local time decides, whatever the moment's own zone.
        QTest::newRow("08:30 UTC = 09:30 à Douala")
            << zoneDesTests << d14 << QTime(8, 30) << true << u"14.12.2026"_s;
        QTest::newRow("07:30 UTC = 08:30 à Douala")
            << zoneDesTests << d14 << QTime(7, 30) << true << u"13.12.2026"_s;
    }
    void jourDeGarde() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, heure);
        QFETCH(bool, utc);
        QFETCH(QString, jour);
        definirZone(zone);
        const QDateTime moment = utc ? QDateTime(date, heure, Qt::UTC) : QDateTime(date, heure);
        QCOMPARE(PharmaGardesBloc::jourDeGarde(moment), jour);
        socle::Horloge::definir(moment);
        QCOMPARE(PharmaGardesBloc::getTheCurrrentDate(), jour);
    }

    // Blank names are dropped: they would match any pharmacy without a name.
    void nomsDe_data() {
        QTest::addColumn<QString>("pharmacies");
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("a#b#c") << u"a#b#c"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("a#b#") << u"a#b#"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("blanc gardé dans un nom") << u"a# b "_s << QStringList{u"a"_s, u" b "_s};
        QTest::newRow("sans #") << u"Pharmacie du Lac"_s << QStringList{u"Pharmacie du Lac"_s};
        QTest::newRow("jour sans garde") << QString() << QStringList();
        QTest::newRow("blancs seuls") << u" #\u00A0#\t"_s << QStringList();
        QTest::newRow("##") << u"##"_s << QStringList();
    }
    void nomsDe() {
        QFETCH(QString, pharmacies);
        QFETCH(QStringList, noms);
        QCOMPARE(PharmaGardesBloc::nomsDe(pharmacies), noms);
    }

    void premierTelechargement() {
        PharmaGardesBloc bloc;
        QCOMPARE(bloc.gardes().valeur(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        QCOMPARE(noms(bloc.gardes().valeur()), (QStringList{u"ABD"_s, u" école"_s}));
        QCOMPARE(bloc.gardesChargeesLe().valeur(), std::optional(local(2026, 12, 14, 10, 0)));
        QCOMPARE(_preferences.lireTexte(PharmaGardesBloc::cleGardesChargeesLe()),
                 std::optional(u"2026-12-14T10:00:00.000"_s));
        QCOMPARE(lignesStockees(), 3);
        QCOMPARE(_banc.service().compteur(docGardes), 1);
    }

    // Names are worked out at start: before 09:00 the previous day's rota holds. Today's
    // day is stored, so no request is sent.
    void basculeA9h_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("08:59") << local(2026, 12, 14, 8, 59) << QStringList{u"Zoo"_s, u"abc"_s};
        QTest::newRow("09:00") << local(2026, 12, 14, 9, 0) << QStringList{u"ABD"_s, u" école"_s};
    }
    void basculeA9h() {
        QFETCH(QDateTime, moment);
        QFETCH(QStringList, noms);
        stockerCalendrier();
        socle::Horloge::definir(moment);
        PharmaGardesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        QCOMPARE(*bloc.gardes().valeur(), noms);
        QCOMPARE(bloc.gardesChargeesLe().valeur(), std::nullopt);
        QCOMPARE(_banc.service().compteur(docGardes), 0);
    }

    // A failed first download publishes no name and stores nothing.
    void premierTelechargementEnEchec_data() { tableEchecs(); }
    void premierTelechargementEnEchec() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, document);
        appliquerEchec(mode, document);
        PharmaGardesBloc bloc(nullptr, limitesCourtes);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, 10000);
        QCOMPARE(*bloc.gardes().valeur(), QStringList());
        QCOMPARE(bloc.gardesChargeesLe().valeur(), std::nullopt);
        QCOMPARE(lignesStockees(), 0);
        QVERIFY(!_preferences.contient(PharmaGardesBloc::cleGardesChargeesLe()));
    }

    void rechargement() {
        stockerCalendrier();
        QVERIFY(_preferences.ecrireTexte(PharmaGardesBloc::cleGardesChargeesLe(),
                                         u"2026-12-10T08:00:00.000"_s));
        PharmaGardesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        QCOMPARE(bloc.gardesChargeesLe().valeur(), std::optional(local(2026, 12, 10, 8, 0)));
        QSignalSpy publications(&bloc.gardes(), &SignalObservable::change);

        _banc.servir(docGardes,
                     "[{\"Date\":\"14.12.2026\",\"Groupe\":\"G\",\"Pharmacies\":\"N1#N2\"}]"_ba);
        socle::Horloge::definir(local(2026, 12, 14, 11, 30));
        QVERIFY(attendre(bloc.reloadAndRefresh()));
        QCOMPARE(publications.size(), 1);
        QCOMPARE(*bloc.gardes().valeur(), (QStringList{u"N1"_s, u"N2"_s}));
        QCOMPARE(bloc.gardesChargeesLe().valeur(), std::optional(local(2026, 12, 14, 11, 30)));
        QCOMPARE(_preferences.lireTexte(PharmaGardesBloc::cleGardesChargeesLe()),
                 std::optional(u"2026-12-14T11:30:00.000"_s));
        QCOMPARE(lignesStockees(), 1);
    }

    // A failed refresh answers false and changes nothing: table, names, download moment.
    void rechargementEnEchec_data() { tableEchecs(); }
    void rechargementEnEchec() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, document);
        stockerCalendrier();
        PharmaGardesBloc bloc(nullptr, limitesCourtes);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        QSignalSpy publications(&bloc.gardes(), &SignalObservable::change);
        appliquerEchec(mode, document);

        QVERIFY(!attendre(bloc.reloadAndRefresh()));
        QCOMPARE(publications.size(), 0);
        QCOMPARE(lignesStockees(), 2);
        QCOMPARE(bloc.gardesChargeesLe().valeur(), std::nullopt);
        QVERIFY(attendre(PharmaGardesDBHelper::instance().hasEntryForDate(u"13.12.2026"_s)));
    }

    // The new rota is stored but today's names cannot be read back from it: a failure,
    // so that no new rota version is recorded, and the old names stay published.
    void rechargementStockeMaisIlisible() {
        stockerCalendrier();
        PharmaGardesBloc bloc(nullptr, limitesCourtes);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        const NomsDeGarde avant = bloc.gardes().valeur();
        QSignalSpy publications(&bloc.gardes(), &SignalObservable::change);
        rendreIlisible();
        _banc.servir(docGardes,
                     "[{\"Date\":\"14.12.2026\",\"Groupe\":\"G\",\"Pharmacies\":\"N1\"}]"_ba);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error:"_s));
        QVERIFY(!attendre(bloc.reloadAndRefresh()));
        // Stored indeed, yet nothing new published.
        QCOMPARE(lignesStockees(), 1);
        QCOMPARE(publications.size(), 0);
        QCOMPARE(bloc.gardes().valeur(), avant);
    }

    // A stored rota without today is downloaded again at start, at most once every 72
    // hours counted from the last successful self-healing download.
    void autoReparation_data() {
        QTest::addColumn<qint64>("ecartTampon"); // ms before now; 0: no stamp
        QTest::addColumn<bool>("telecharge");
        QTest::newRow("jamais") << qint64(0) << true;
        QTest::newRow("il y a 71 h") << qint64(71) * 3600 * 1000 << false;
        QTest::newRow("il y a 72 h") << qint64(72) * 3600 * 1000 << true;
        QTest::newRow("tampon dans le futur") << qint64(-3600) * 1000 << true;
    }
    void autoReparation() {
        QFETCH(qint64, ecartTampon);
        QFETCH(bool, telecharge);
        stockerCalendrier();
        const QDateTime maintenant = local(2026, 12, 20, 10, 0);
        socle::Horloge::definir(maintenant);
        const qint64 ms = maintenant.toMSecsSinceEpoch();
        if (ecartTampon != 0)
            QVERIFY(_preferences.ecrireEntier(PharmaGardesBloc::cleSelfHealLastSuccess(),
                                              ms - ecartTampon));
        const std::optional<std::int64_t> tamponAvant =
            _preferences.lireEntier(PharmaGardesBloc::cleSelfHealLastSuccess());
        _banc.servir(docGardes, R"([{"Date":"20.12.2026","Groupe":"G","Pharmacies":"Guérie"}])"_ba);

        PharmaGardesBloc bloc;
        QList<QStringList> publiees;
        bloc.gardes().ecouter(
            this, [&publiees](const NomsDeGarde& liste) { publiees.append(noms(liste)); });
        if (telecharge) {
            // The stale names first, then the healed ones.
            QTRY_COMPARE_WITH_TIMEOUT(publiees, (QList<QStringList>{{}, {u"Guérie"_s}}),
                                      attenteStockage);
            QCOMPARE(_preferences.lireEntier(PharmaGardesBloc::cleSelfHealLastSuccess()),
                     std::optional<std::int64_t>(ms));
            QCOMPARE(_banc.service().compteur(docGardes), 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(publiees, (QList<QStringList>{{}}), attenteStockage);
            // The check's table query was queued before this one: once this one has
            // answered, the check has decided.
            QCOMPARE(lignesStockees(), 2);
            QCOMPARE(_banc.service().compteur(docGardes), 0);
            QCOMPARE(_preferences.lireEntier(PharmaGardesBloc::cleSelfHealLastSuccess()),
                     tamponAvant);
        }
    }

    // A failed self-healing download writes no stamp, so the next start tries again.
    void autoReparationEnEchec() {
        stockerCalendrier();
        socle::Horloge::definir(local(2026, 12, 20, 10, 0));
        QVERIFY(_banc.service().simuler(docGardes, u"erreur500"_s));
        {
            PharmaGardesBloc bloc;
            QTRY_COMPARE_WITH_TIMEOUT(_banc.service().compteur(docGardes), 1, attenteStockage);
            QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        }
        QVERIFY(!_preferences.contient(PharmaGardesBloc::cleSelfHealLastSuccess()));
        QCOMPARE(lignesStockees(), 2);
        PharmaGardesBloc encore;
        QTRY_COMPARE_WITH_TIMEOUT(_banc.service().compteur(docGardes), 2, attenteStockage);
    }

    void momentStocke_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDateTime>("moment"); // invalid: none
        QTest::newRow("millisecondes")
            << u"2026-12-13T10:15:30.123"_s << local(2026, 12, 13, 10, 15).addMSecs(30123);
        QTest::newRow("microsecondes")
            << u"2026-12-13T10:15:30.123456"_s << local(2026, 12, 13, 10, 15).addMSecs(30123);
        QTest::newRow("pas une date") << u"hier"_s << QDateTime();
    }
    void momentStocke() {
        QFETCH(QString, texte);
        QFETCH(QDateTime, moment);
        stockerCalendrier();
        QVERIFY(_preferences.ecrireTexte(PharmaGardesBloc::cleGardesChargeesLe(), texte));
        PharmaGardesBloc bloc;
        QTRY_VERIFY_WITH_TIMEOUT(bloc.gardes().valeur() != nullptr, attenteStockage);
        QCOMPARE(bloc.gardesChargeesLe().valeur(),
                 moment.isValid() ? std::optional(moment) : std::optional<QDateTime>());
    }
};

QTEST_GUILESS_MAIN(TestPharmaGardesBloc)
#include "test_pharma_gardes_bloc.moc"
