// The filter of the two medicine searches: substring anywhere in the trade name or the INN,
// folded on both sides, the query not trimmed, the catalogue's order kept; the folded texts
// made once per list object and the results reused while the folded query stays the same.

#include "donnees/medicaments/filtre_recherche.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Medicament medicament(const QString& nom, const QString& dci) {
    return Medicament({.nom = nom, .dci = dci});
}

const QList<Medicament> catalogue{
    medicament(u"Amoxil"_s, u"amoxicilline"_s),
    medicament(u"Doliprane 500"_s, u"Paracétamol"_s),
    medicament(u"Efferalgan"_s, u"paracétamol + codéine"_s),
    medicament(u"Élixir"_s, QString()),
};

QStringList noms(const ListeMedicaments& liste) {
    QStringList resultat;
    for (const Medicament& m : *liste)
        resultat.append(m.nom());
    return resultat;
}

} // namespace

class TestFiltreRecherche final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filtrer_data() {
        QTest::addColumn<bool>("parDci");
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("attendus");
        const QStringList tous{u"Amoxil"_s, u"Doliprane 500"_s, u"Efferalgan"_s, u"Élixir"_s};
        QTest::newRow("nom vide") << false << QString() << tous;
        QTest::newRow("dci vide") << true << QString() << tous;
        QTest::newRow("majuscules") << false << u"DOLI"_s << QStringList{u"Doliprane 500"_s};
        QTest::newRow("au milieu") << false << u"rane"_s << QStringList{u"Doliprane 500"_s};
        QTest::newRow("accent du nom") << false << u"elixir"_s << QStringList{u"Élixir"_s};
        // By INN, still in name order; accents and case on both sides.
        QTest::newRow("dci sans accent")
            << true << u"paracetamol"_s << QStringList{u"Doliprane 500"_s, u"Efferalgan"_s};
        QTest::newRow("dci avec accent")
            << true << u"PARACÉ"_s << QStringList{u"Doliprane 500"_s, u"Efferalgan"_s};
        // Not trimmed: the blank must stand in the text at that place.
        QTest::newRow("blanc final") << true << u"paracetamol "_s << QStringList{u"Efferalgan"_s};
        QTest::newRow("blanc initial") << false << u" doli"_s << QStringList();
        // The name search does not look at the INN, nor the INN search at the name.
        QTest::newRow("nom pas dci") << false << u"amoxi"_s << QStringList{u"Amoxil"_s};
        QTest::newRow("dci pas nom") << true << u"doli"_s << QStringList();
        QTest::newRow("dci vide jamais") << true << u"x"_s << QStringList{u"Amoxil"_s};
    }

    void filtrer() {
        QFETCH(bool, parDci);
        QFETCH(QString, requete);
        QFETCH(QStringList, attendus);
        FiltreRecherche filtre(parDci ? FiltreRecherche::Champ::dci : FiltreRecherche::Champ::nom);
        QCOMPARE(noms(filtre.filtrer(catalogue, requete)), attendus);
    }

    void cache() {
        FiltreRecherche& filtre = medicament_search::filtreNom();
        QCOMPARE(&filtre, &medicament_search::filtreNom());
        const int avant = filtre.preparations();
        const ListeMedicaments doli = filtre.filtrer(catalogue, u"doli"_s);
        // Same folded query: the same result list object.
        QCOMPARE(filtre.filtrer(catalogue, u"DOLI"_s), doli);
        // A letter typed and deleted again: the same rows in a new list object.
        QCOMPARE(noms(filtre.filtrer(catalogue, u"dolix"_s)), QStringList());
        const ListeMedicaments encore = filtre.filtrer(catalogue, u"doli"_s);
        QVERIFY(encore != doli);
        QCOMPARE(noms(encore), noms(doli));
        // A copy shares the list object: the folded texts are kept.
        const QList<Medicament> copie = catalogue;
        filtre.filtrer(copie, u"a"_s);
        QCOMPARE(filtre.preparations(), avant + 1);
        // Another list object (a new base) is folded again.
        QList<Medicament> nouvelle = catalogue;
        nouvelle.append(medicament(u"Doliprane 1000"_s, u"paracétamol"_s));
        QCOMPARE(noms(filtre.filtrer(nouvelle, u"doli"_s)),
                 (QStringList{u"Doliprane 500"_s, u"Doliprane 1000"_s}));
        QCOMPARE(filtre.preparations(), avant + 2);
    }
};

QTEST_GUILESS_MAIN(TestFiltreRecherche)
#include "test_filtre_recherche.moc"
