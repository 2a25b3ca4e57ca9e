// The leaflet database: whole replacement, its rollback, and reading one leaflet.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/medicaments/notices_db_helper.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Builds leaflets N0 to N(nombre-1), so notices("nouveau", 2999) ends at N2998. The prefix goes
// into the effects text, which lets a later read tell which replacement a row came from.
ordered_json notices(const std::string& prefixe, int nombre) {
    ordered_json objet = ordered_json::object();
    for (int i = 0; i < nombre; ++i) {
        objet["N" + std::to_string(i)] = {
            {"Effets", prefixe + " effets " + std::to_string(i)},
            {"Interactions", "interactions"},
            {"SourceNotice", "Source"},
            {"URLNotice", "https://exemple.test/" + std::to_string(i)}};
    }
    return objet;
}

} // namespace

class TestNoticesDb final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    NoticesDBHelper& _db = NoticesDBHelper::instance();

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    void init() { _banc.reinitialiser(); }
    void cleanupTestCase() { BancEssai::fermerBases(); }

    void nouveauFichier() {
        auto base = attendre(_db.database());
        QCOMPARE(base->chemin(), base_chiffree::cheminBase(u"NoticesDB.db"_s));
        // The schema version is already 1 once the new file is open, before any replacement has
        // run.
        QCOMPARE(attendre(base->avec([](socle::BaseDonnees& b) { return b.versionUtilisateur(); })),
                 1);
        QCOMPARE(attendre(_db.count()), 0);
        QVERIFY(!attendre(_db.getNotice(u"N0"_s)));
    }

    void remplacementEtLecture() {
        attendre(_db.replaceAll(notices("ancien", 3000)));
        QCOMPARE(attendre(_db.count()), 3000);
        // One leaflet fewer than the first set: N2999 existed only in the old one, so its absence
        // below shows that old rows are removed and not merely overwritten.
        attendre(_db.replaceAll(notices("nouveau", 2999)));
        QCOMPARE(attendre(_db.count()), 2999);
        const auto notice = attendre(_db.getNotice(u"N12"_s));
        QVERIFY(notice.has_value());
        QCOMPARE(notice->effets(), u"nouveau effets 12"_s);
        QCOMPARE(notice->interactions(), u"interactions"_s);
        QCOMPARE(notice->source(), u"Source"_s);
        QVERIFY(!attendre(_db.getNotice(u"N2999"_s)));
        // Ids are compared with case: N12 exists at this point, n12 does not.
        QVERIFY(!attendre(_db.getNotice(u"n12"_s)));
    }

    void valeursManquantesOuAutres() {
        // Numbers are stored as their text (3 becomes "3", 1.5 becomes "1.5"), while null and an
        // absent key both read back as an empty string.
        attendre(_db.replaceAll(ordered_json::parse(R"({
            "sans-url": {"Effets": "é", "Interactions": "i", "SourceNotice": "s"},
            "nuls": {"Effets": null, "Interactions": 3, "SourceNotice": 1.5, "URLNotice": null},
            "vide": {}
        })")));
        QCOMPARE(attendre(_db.count()), 3);
        const auto nuls = attendre(_db.getNotice(u"nuls"_s));
        QVERIFY(nuls.has_value());
        QCOMPARE(nuls->effets(), QString());
        QCOMPARE(nuls->interactions(), u"3"_s);
        QCOMPARE(nuls->source(), u"1.5"_s);
        QCOMPARE(attendre(_db.getNotice(u"vide"_s))->source(), QString());
        auto base = attendre(_db.database());
        // Asked in SQL because url = '' is not true for NULL: a count of 3 proves the column holds
        // empty text in these rows, which the getters could not tell apart.
        const auto urls = attendre(base->avec([](socle::BaseDonnees& b) {
            socle::Requete requete = b.preparer("SELECT COUNT(*) FROM notices_table WHERE url = '' "
                                                "AND id IN ('sans-url', 'nuls', 'vide')");
            requete.etape();
            return requete.entier(0);
        }));
        QCOMPARE(urls, 3);
    }

    // A set the database cannot take leaves the previous leaflets readable.
    void remplacementRefuse_data() {
        QTest::addColumn<QByteArray>("texte");
        // The first entry is valid and the second is not, so the set has to be refused as a whole
        // instead of keeping A.
        QTest::newRow("valeur texte") << QByteArray(R"({"A": {"Effets": "e"}, "B": "texte"})");
        QTest::newRow("valeur nulle") << QByteArray(R"({"A": null})");
        // An empty object is refused as well, so a replacement cannot be used to empty the table.
        QTest::newRow("vide") << QByteArray("{}");
        // The element would make a valid leaflet, but a list gives it no id.
        QTest::newRow("liste") << QByteArray(R"([{"Effets": "e"}])");
    }
    void remplacementRefuse() {
        QFETCH(QByteArray, texte);
        attendre(_db.replaceAll(notices("ancien", 10)));
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            attendre(_db.replaceAll(ordered_json::parse(texte.toStdString()))));
        QCOMPARE(attendre(_db.count()), 10);
        QCOMPARE(attendre(_db.getNotice(u"N3"_s))->effets(), u"ancien effets 3"_s);
    }

    void echecDansLaTransaction() {
        attendre(_db.replaceAll(notices("ancien", 10)));
        // A trigger refuses one leaflet: that insert fails after the delete has run.
        auto base = attendre(_db.database());
        attendre(base->avec([](socle::BaseDonnees& b) {
            b.executer("CREATE TRIGGER refus BEFORE INSERT ON notices_table WHEN NEW.id = 'N5' "
                       "BEGIN SELECT RAISE(ABORT, 'refus'); END");
        }));
        QVERIFY_THROWS_EXCEPTION(socle::ErreurBase,
                                 attendre(_db.replaceAll(notices("nouveau", 10))));
        QCOMPARE(attendre(_db.count()), 10);
        // N0 comes before the refused N5 in the set, so its old text shows that a half-done
        // replacement does not survive the failure.
        QCOMPARE(attendre(_db.getNotice(u"N0"_s))->effets(), u"ancien effets 0"_s);
    }

    void idVideSansRequete() {
        // The empty id has to be answered without a database opening being counted. The counter is
        // read after counting has stopped.
        auto compte = _banc.compterOuvertures();
        QVERIFY(!attendre(_db.getNotice(QString())));
        _banc.arreterDeCompter();
        QCOMPARE(compte->load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNoticesDb)
#include "test_notices_db.moc"
