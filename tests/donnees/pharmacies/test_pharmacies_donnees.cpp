// Pharmacy and rota records, and the two place databases: creation, round trip, bulk
// replacement that keeps the old rows on failure, rota queries.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/pharmacies/garde.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "donnees/pharmacies/pharmacie.h"

#include <QTest>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using socle::BaseDonnees;

namespace {

// Rows are built through Pharmacie::toMap(), so they carry the same columns as real records. Only
// the name varies: the region is fixed and the other fields are left unset.
std::vector<json> lignesPharmacies(std::initializer_list<const char*> noms) {
    std::vector<json> lignes;
    for (const char* nom : noms)
        lignes.push_back(Pharmacie({.nom = QString::fromUtf8(nom), .region = u"Ouest"_s}).toMap());
    return lignes;
}

// Reads the whole table back through fromDbRow(), in the order queryAllRows() gives. Comparing the
// full list therefore catches leftover or duplicated rows as well as missing ones.
QStringList nomsStockes() {
    QStringList noms;
    for (const json& ligne : attendre(PharmaDBHelper::instance().queryAllRows()))
        noms.append(Pharmacie::fromDbRow(ligne).nom());
    return noms;
}

// A rota row as replaceAllGardes() takes it. The day is passed on as plain text and the group is
// left unset.
json garde(const char* jour, const char* pharmacies) {
    return Garde({.theDate = QString::fromUtf8(jour), .pharmacies = QString::fromUtf8(pharmacies)})
        .toMap();
}

// The names come sorted, so a comparison doesn't depend on creation order, and SQLite's internal
// tables are filtered out. The statement lives and ends inside the lambda; only the strings leave
// it.
QStringList tables(const std::shared_ptr<BaseDonnees>& base) {
    return attendre(base->avec([](BaseDonnees& b) {
        QStringList noms;
        socle::Requete requete = b.preparer("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (requete.etape())
            noms.append(requete.texte(0));
        return noms;
    }));
}

} // namespace

class TestPharmaciesDonnees final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    // Runs once for the whole class, so a test that drops the key has to activate it again itself,
    // as ouvertureRateeRetentee() does.
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService(QFINDTESTDATA("fixtures"));
    }
    // Runs before each test and each data row. Tests count on starting with empty tables:
    // creation() expects 0 rows whatever ran before it.
    void init() { _banc.reinitialiser(); }

    void pharmacieDepuisJson_data() {
        // The expected texts follow a fixed order: nom, region, ville, emplacement, contact,
        // coordonnees. The test reads positions 2 and 5 directly.
        QTest::addColumn<QByteArray>("objet");
        QTest::addColumn<QStringList>("champs"); // empty: the object is refused
        QTest::newRow("complète")
            << R"({"Nom":"Pharmacie du Lac","Region":"Centre","Ville":"Yaoundé","Emplacement":"Bastos","Contact":"699","Coordonnees":"3.8, 11.5"})"_ba
            << QStringList{u"Pharmacie du Lac"_s, u"Centre"_s, u"Yaoundé"_s,
                           u"Bastos"_s,           u"699"_s,    u"3.8, 11.5"_s};
        // An absent key and a null value are both accepted and read as an empty text.
        QTest::newRow("Ville absente, Contact null")
            << R"({"Nom":"A","Region":"Ouest","Emplacement":"E","Contact":null,"Coordonnees":"1,2"})"_ba
            << QStringList{u"A"_s, u"Ouest"_s, QString(), u"E"_s, QString(), u"1,2"_s};
        // Six empty texts, not an empty list: the object is accepted with blank fields, whereas an
        // empty list would announce a refusal.
        QTest::newRow("objet vide") << "{}"_ba << QStringList(6, QString());
        // A value of another type is refused, not converted: 699000000 doesn't become "699000000".
        QTest::newRow("Contact nombre") << R"({"Nom":"A","Contact":699000000})"_ba << QStringList();
        QTest::newRow("Nom liste") << R"({"Nom":["A"]})"_ba << QStringList();
        QTest::newRow("Ville booléen") << R"({"Ville":true})"_ba << QStringList();
        // A bare string is valid JSON, so parsing succeeds and the refusal has to come from
        // fromJson().
        QTest::newRow("pas un objet") << R"("Pharmacie")"_ba << QStringList();
    }
    void pharmacieDepuisJson() {
        QFETCH(QByteArray, objet);
        QFETCH(QStringList, champs);
        // Parsed outside the exception check, so the exception expected below can only come from
        // fromJson().
        const json valeur = json::parse(objet.toStdString());
        if (champs.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Pharmacie::fromJson(valeur));
            return;
        }
        const Pharmacie p = Pharmacie::fromJson(valeur);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE((QStringList{p.nom(), p.region(), p.ville(), p.emplacement(), p.contact(),
                              p.coordonnees()}),
                 champs);
        // Through the place interface too.
        const Lieu& lieu = p;
        QCOMPARE(lieu.ville(), champs.at(2));
        // Every column of the row is a text, none is missing.
        const json ligne = p.toMap();
        QCOMPARE(ligne.size(), 6u);
        for (const auto& [cle, v] : ligne.items())
            QVERIFY2(v.is_string(), cle.c_str());
        // Back from the row, the last field still has its value, which completes the trip from
        // JSON to row to record.
        QCOMPARE(Pharmacie::fromDbRow(ligne).coordonnees(), champs.at(5));
    }

    // The JSON keys (Date, Pharmacies, Groupe) differ from the column names (dates, pharmacies,
    // groupes); the test covers the passage from one to the other.
    void gardeDepuisJson() {
        const Garde g = Garde::fromJson(
            json::parse("{\"Date\":\"14.12.2026\",\"Pharmacies\":\"A#B\",\"Groupe\":null}"));
        QCOMPARE(g.theDate(), u"14.12.2026"_s);
        QCOMPARE(g.groupe(), QString());
        // An ordered_json writes its keys in insertion order, so this text fixes the column order
        // too: groupes comes second although Groupe was last in the input. The null group is
        // stored as an empty text.
        QCOMPARE(g.toMap().dump(),
                 "{\"dates\":\"14.12.2026\",\"groupes\":\"\",\"pharmacies\":\"A#B\"}");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 Garde::fromJson(json::parse(R"({"Date":14})")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Garde::fromJson(json::parse("[]")));
    }

    // Two records are equal when name, region and town agree, even if location, contact and
    // coordinates differ. A different town or a different letter case in the name makes them
    // distinct.
    void egalite() {
        const Pharmacie a(
            {.nom = u"A"_s, .region = u"Ouest"_s, .ville = u"Dschang"_s, .contact = u"1"_s});
        const Pharmacie memeAutreContact({.nom = u"A"_s,
                                          .region = u"Ouest"_s,
                                          .ville = u"Dschang"_s,
                                          .emplacement = u"x"_s,
                                          .contact = u"2"_s,
                                          .coordonnees = u"1,2"_s});
        const Pharmacie autreVille({.nom = u"A"_s, .region = u"Ouest"_s, .ville = u"Bafoussam"_s});
        const Pharmacie autreCasse({.nom = u"a"_s, .region = u"Ouest"_s, .ville = u"Dschang"_s});
        QVERIFY(a == memeAutreContact);
        // Equal records must hash alike, or a QSet or QHash could hold both.
        QCOMPARE(qHash(a), qHash(memeAutreContact));
        QVERIFY(!(a == autreVille));
        QVERIFY(!(a == autreCasse));
    }

    // Stricter than fromJson(): a missing column is refused here just like a number, instead of
    // being read as an empty text.
    void fromDbRowRefuseUnNonTexte() {
        json ligne = Pharmacie({.nom = u"A"_s}).toMap();
        ligne["contact"] = 5;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Pharmacie::fromDbRow(ligne));
        ligne.erase("contact");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Pharmacie::fromDbRow(ligne));
    }

    // Asking for the connection is enough to create the tables. Each helper has its own database
    // with a data table and a version table, at user version 1 from the start.
    void creation() {
        auto pharmacies = attendre(PharmaDBHelper::instance().database());
        auto gardes = attendre(PharmaGardesDBHelper::instance().database());
        QCOMPARE(tables(pharmacies), (QStringList{u"pharma_table"_s, u"pharma_version_table"_s}));
        QCOMPARE(tables(gardes), (QStringList{u"garde_table"_s, u"garde_version_table"_s}));
        QCOMPARE(attendre(pharmacies->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })),
                 1);
        QCOMPARE(attendre(gardes->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 1);
        QCOMPARE(attendre(PharmaDBHelper::instance().queryRowCount()), 0);
        QCOMPARE(attendre(PharmaGardesDBHelper::instance().queryRowCount()), 0);
    }

    // Concurrent first uses share one opening; later uses get the same connection.
    void connexionUnique() {
        PharmaDBHelper& db = PharmaDBHelper::instance();
        // Both tasks are requested before either is awaited, so the second call doesn't wait for
        // the first to finish.
        QCoro::Task<std::shared_ptr<BaseDonnees>> premiere = db.database();
        QCoro::Task<std::shared_ptr<BaseDonnees>> seconde = db.database();
        // A QCoro task can't be copied, so it has to be moved into the wait.
        const auto a = attendre(std::move(premiere));
        const auto b = attendre(std::move(seconde));
        QVERIFY(a != nullptr);
        QCOMPARE(a.get(), b.get());
        QCOMPARE(attendre(db.database()).get(), a.get());
    }

    // Without the key nothing opens and nothing is kept: the next call opens.
    void ouvertureRateeRetentee() {
        // This relies on init() having left no connection open: the count has to go through an
        // opening, which needs the key.
        base_chiffree::oublierCle();
        QVERIFY_THROWS_EXCEPTION(socle::ErreurBase,
                                 attendre(PharmaGardesDBHelper::instance().queryRowCount()));
        attendre(base_chiffree::activerChiffrementBases());
        // A failure remembered from the first attempt would come out again here.
        QCOMPARE(attendre(PharmaGardesDBHelper::instance().queryRowCount()), 0);
    }

    void allerRetourPharmacies() {
        PharmaDBHelper& db = PharmaDBHelper::instance();
        attendre(db.replaceAllPharmacies(lignesPharmacies({"abc", "ABD", "Zoo"})));
        QCOMPARE(nomsStockes(), (QStringList{u"abc"_s, u"ABD"_s, u"Zoo"_s}));
        // A new run reads the same rows back.
        BancEssai::fermerBases();
        QCOMPARE(attendre(db.queryRowCount()), 3);
        // The new list replaces the old one without merging: abc and ABD disappear, and Zoo,
        // present in both, is there once.
        attendre(db.replaceAllPharmacies(lignesPharmacies({"Zoo", "école"})));
        QCOMPARE(nomsStockes(), (QStringList{u"Zoo"_s, u"école"_s}));
        // An empty list is a valid replacement and empties the table.
        attendre(db.replaceAllPharmacies({}));
        QCOMPARE(attendre(db.queryRowCount()), 0);

        // insertVersion() returns the identifier of the new row, and the next insertion gets the
        // following one.
        const std::int64_t premiere = attendre(db.insertVersion(42));
        QCOMPARE(attendre(db.insertVersion(1)), premiere + 1);
        auto base = attendre(db.database());
        const auto versions = attendre(base->avec([](BaseDonnees& b) {
            QList<qint64> v;
            socle::Requete r =
                b.preparer("SELECT colverstable FROM pharma_version_table ORDER BY versid");
            while (r.etape())
                v.append(r.entier(0));
            return v;
        }));
        // Versions accumulate, unlike pharmacies. Read by identifier, 42 comes before 1, so the
        // order is that of insertion and not of value.
        QCOMPARE(versions, (QList<qint64>{42, 1}));
    }

    // A replacement that fails on its way (a constraint, an unknown column, a row with
    // other columns) leaves the previous rows whole.
    void remplacementRateGardeLesLignes_data() {
        QTest::addColumn<int>("defaut");
        QTest::newRow("nom null (NOT NULL)") << 0;
        QTest::newRow("colonne inconnue") << 1;
        QTest::newRow("colonnes différentes") << 2;
    }
    void remplacementRateGardeLesLignes() {
        QFETCH(int, defaut);
        PharmaDBHelper& db = PharmaDBHelper::instance();
        attendre(db.replaceAllPharmacies(lignesPharmacies({"ancienne 1", "ancienne 2"})));
        std::vector<json> nouvelles = lignesPharmacies({"n1", "n2", "n3"});
        switch (defaut) {
        case 0:
            // The fault sits in the last row, after two valid ones, so a replacement that kept its
            // partial work would show n1 and n2.
            nouvelles[2]["nom"] = nullptr;
            QVERIFY_THROWS_EXCEPTION(socle::ErreurBase,
                                     attendre(db.replaceAllPharmacies(nouvelles)));
            break;
        case 1:
            nouvelles[1] = json{{"nom", "x"}, {"nom) VALUES ('y'); --", "z"}};
            // Rows 0 and 1 get the same columns, so what is refused is the unknown column name and
            // not a difference between rows.
            nouvelles[0] = nouvelles[1];
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     attendre(db.replaceAllPharmacies(nouvelles)));
            break;
        default:
            // Only the middle row loses a column: row 0 has six, row 1 has five.
            nouvelles[1].erase("contact");
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     attendre(db.replaceAllPharmacies(nouvelles)));
            break;
        }
        QCOMPARE(nomsStockes(), (QStringList{u"ancienne 1"_s, u"ancienne 2"_s}));
    }

    void requetesDuCalendrier() {
        PharmaGardesDBHelper& db = PharmaGardesDBHelper::instance();
        attendre(db.replaceAllGardes({garde("13.12.2026", "X"), garde("14.12.2026", "A#B"),
                                      garde("14.12.2026", "C"), garde("04.12.2026", "D")}));
        QCOMPARE(attendre(db.queryRowCount()), 4);
        // Two rows share this day; the answer is the first one given, "A#B", not "C" nor the two
        // joined.
        QCOMPARE(attendre(db.selectCurrentPharmaciesOnCall(u"14.12.2026"_s)), u"A#B"_s);
        // A day without a rota gives an empty text, not an exception.
        QCOMPARE(attendre(db.selectCurrentPharmaciesOnCall(u"15.12.2026"_s)), QString());
        QVERIFY(attendre(db.hasEntryForDate(u"04.12.2026"_s)));
        // Days are matched as exact text, so the leading zero counts: "4.12.2026" doesn't find
        // "04.12.2026".
        QVERIFY(!attendre(db.hasEntryForDate(u"4.12.2026"_s)));
        // A failed replacement keeps the rota.
        std::vector<json> rate{garde("20.12.2026", "Y"), garde("21.12.2026", "Z")};
        // The first row stays valid and the second one fails, so the last check of this test would
        // find 20.12.2026 if the first had been kept.
        rate[1]["pharmacies"] = nullptr;
        QVERIFY_THROWS_EXCEPTION(socle::ErreurBase, attendre(db.replaceAllGardes(rate)));
        QCOMPARE(attendre(db.queryRowCount()), 4);
        QVERIFY(!attendre(db.hasEntryForDate(u"20.12.2026"_s)));
    }
};

QTEST_GUILESS_MAIN(TestPharmaciesDonnees)
#include "test_pharmacies_donnees.moc"
