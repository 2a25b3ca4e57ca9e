// The rows of a medicine list as a model: order, favourites, and the first row with a known
// authorisation, looked for among the first 30 rows only and kept per list object.

#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/modele_medicaments.h"
#include "donnees/medicaments/statut_amm.h"
#include "noyau/horloge.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A record whose authorisation is known (valid) or not.
Medicament medicament(const QString& nom, bool connue = false) {
    return Medicament({.nom = nom,
                       .forme = u"Comprimé"_s,
                       .amm = connue ? u"AMM-1"_s : QString(),
                       .finAmm = connue ? u"2030-01-01"_s : QString(),
                       .correspondanceDpml = connue ? u"sûre"_s : QString()});
}

ListeMedicaments liste(int inconnues, bool puisConnue) {
    QList<Medicament> medicaments;
    for (int i = 0; i < inconnues; ++i)
        medicaments.append(medicament(u"M%1"_s.arg(i)));
    if (puisConnue)
        medicaments.append(medicament(u"Connue"_s, true));
    return std::make_shared<const QList<Medicament>>(std::move(medicaments));
}

} // namespace

class TestModeleMedicaments final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { socle::Horloge::definir(QDateTime(QDate(2026, 6, 15), QTime(10, 0))); }

    void lignesEtFavoris() {
        ModeleMedicaments modele;
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(modele.rowCount(), 0);
        const ListeMedicaments medicaments = std::make_shared<const QList<Medicament>>(
            QList<Medicament>{medicament(u"Zinc"_s), medicament(u"Aspirine"_s, true)});
        modele.definir(medicaments);
        QCOMPARE(modele.rowCount(), 2);
        // The given order, no sorting.
        QCOMPARE(modele.index(0).data().toString(), u"Zinc"_s);
        QCOMPARE(modele.index(1).data(ModeleMedicaments::RoleStatut).toInt(),
                 int(StatutAmm::valide));
        QCOMPARE(modele.index(0).data(ModeleMedicaments::RoleStatut).toInt(),
                 int(StatutAmm::inconnue));

        // Favourites are recognised by name, form, pack and price.
        QSignalSpy changes(&modele, &QAbstractItemModel::dataChanged);
        modele.definirFavoris(std::make_shared<const QList<Medicament>>(
            QList<Medicament>{medicament(u"Aspirine"_s)}));
        QCOMPARE(changes.count(), 1);
        QVERIFY(!modele.index(0).data(ModeleMedicaments::RoleFavori).toBool());
        QVERIFY(modele.index(1).data(ModeleMedicaments::RoleFavori).toBool());
        modele.definirFavoris(nullptr);
        QVERIFY(!modele.index(1).data(ModeleMedicaments::RoleFavori).toBool());

        // The same list object changes nothing; none is an empty list.
        QSignalSpy remises(&modele, &QAbstractItemModel::modelReset);
        modele.definir(medicaments);
        QCOMPARE(remises.count(), 0);
        // A blank name shows the no-information text, never an empty row.
        modele.definir(
            std::make_shared<const QList<Medicament>>(QList<Medicament>{medicament(u"  "_s)}));
        QCOMPARE(modele.index(0).data().toString(), u"Pas d'information disponible"_s);
        modele.definir(nullptr);
        QCOMPARE(modele.rowCount(), 0);
        QVERIFY(modele.medicament(0) == nullptr);
    }

    void premierAvecAmm_data() {
        QTest::addColumn<int>("inconnues");
        QTest::addColumn<bool>("puisConnue");
        QTest::addColumn<int>("attendu");
        QTest::newRow("vide") << 0 << false << -1;
        QTest::newRow("premiere") << 0 << true << 0;
        QTest::newRow("trentieme") << 29 << true << 29;
        QTest::newRow("trente-et-unieme") << 30 << true << -1;
        QTest::newRow("aucune") << 5 << false << -1;
    }

    void premierAvecAmm() {
        QFETCH(int, inconnues);
        QFETCH(bool, puisConnue);
        QFETCH(int, attendu);
        ModeleMedicaments modele;
        modele.definir(liste(inconnues, puisConnue));
        QCOMPARE(modele.premierAvecAmm(), attendu);
    }

    // Worked out once per list object: a new object is looked at again.
    void premierAvecAmm_parListe() {
        ModeleMedicaments modele;
        modele.definir(liste(3, true));
        QCOMPARE(modele.premierAvecAmm(), 3);
        modele.definir(liste(1, true));
        QCOMPARE(modele.premierAvecAmm(), 1);
    }
};

QTEST_GUILESS_MAIN(TestModeleMedicaments)
#include "test_modele_medicaments.moc"
