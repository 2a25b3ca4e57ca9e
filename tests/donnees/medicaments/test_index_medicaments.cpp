// What the wide medicine browser derives from the catalogue: the folded search over name
// and INN, the INN order with records without INN last, the records of a category, and
// the first record with a known authorisation status among the first fifteen.

#include "donnees/medicaments/index_medicaments.h"

#include <QTest>

namespace {

// With statutConnu the number, the expiry date and the match quality are set together; otherwise
// all three stay empty. The date lies far ahead so that the status does not change as the tests
// age.
Medicament med(const QString& nom, const QString& dci, const QString& classe = {},
               bool statutConnu = false) {
    Medicament::Champs champs{.nom = nom, .dci = dci, .classe = classe};
    if (statutConnu) {
        champs.amm = u"AMM-1"_qs;
        champs.finAmm = u"2099-01-01"_qs;
        champs.correspondanceDpml = u"sûre"_qs;
    }
    return Medicament(std::move(champs));
}

QStringList noms(const QList<Medicament>& medicaments) {
    QStringList resultat;
    for (const Medicament& m : medicaments)
        resultat.append(m.nom());
    return resultat;
}

} // namespace

class TestIndexMedicaments final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recherche_data() {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("trouves");
        QTest::newRow("INN with accents, query without")
            << u"parac"_qs << QStringList{u"Doliprane"_qs, u"Paracétamol Denk"_qs};
        QTest::newRow("capitals and accents in the query")
            << u"  PARACÉ "_qs << QStringList{u"Doliprane"_qs, u"Paracétamol Denk"_qs};
        // Name and INN are joined by a line break in the key, as in "gamma\nacide" further down.
        // "doliprane parac" has a blank at that place, so it cannot match across the two fields.
        QTest::newRow("name and INN together find nothing")
            << u"doliprane parac"_qs << QStringList{};
        QTest::newRow("by name") << u"efferal"_qs << QStringList{u"Efferalgan"_qs};
    }
    void recherche() {
        QFETCH(QString, requete);
        // "Paracétamol Denk" has "#" as its INN, so the query "parac" can find it only through its
        // name, whereas "Doliprane" is found only through its INN.
        const MedicamentsCles tous = IndexMedicaments::avecCles(
            {med(u"Doliprane"_qs, u"paracétamol"_qs), med(u"Efferalgan"_qs, u"codéine"_qs),
             med(u"Paracétamol Denk"_qs, u"#"_qs)});
        // The result has three forms: no value when the query is blank and nothing is filtered, an
        // empty list when nothing matches, and otherwise positions that are valid in both the keys
        // and the records.
        const std::optional<QList<int>> indices = IndexMedicaments::filtrer(tous.cles, requete);
        QVERIFY(indices.has_value());
        QStringList trouves;
        for (int i : *indices)
            trouves.append(tous.medicaments[i].nom());
        QTEST(trouves, "trouves");
        // Blanks only filter nothing.
        QVERIFY(!IndexMedicaments::filtrer(tous.cles, u"   "_qs).has_value());
    }

    void ordreParDci() {
        IndexMedicaments index;
        // "#", "Pas d'information" and a blank text all count as having no INN. Those three
        // records go to the end, sorted by name as Beta, Delta, Zeta, after Gamma (Acide) and
        // Alpha (ibuprofène).
        index.preparer({med(u"Zeta"_qs, u"#"_qs), med(u"Alpha"_qs, u"ibuprofène"_qs),
                        med(u"Beta"_qs, u"Pas d'information"_qs), med(u"Gamma"_qs, u"Acide"_qs),
                        med(u"Delta"_qs, u"  "_qs)});
        QCOMPARE(noms(index.parDci().medicaments),
                 (QStringList{u"Gamma"_qs, u"Alpha"_qs, u"Beta"_qs, u"Delta"_qs, u"Zeta"_qs}));
        // The keys follow their records.
        QCOMPARE(index.parDci().cles.first(), u"gamma\nacide"_qs);
    }

    void memeListeRienARefaire() {
        const QList<Medicament> liste{med(u"B"_qs, u"x"_qs), med(u"A"_qs, u"y"_qs)};
        IndexMedicaments index;
        index.preparer(liste);
        // The address of the derived data shows whether it was rebuilt. A copied QList shares its
        // buffer with the original, so preparing the copy must leave this address unchanged.
        // Appending to a shared list detaches it into a new buffer, which makes the index start
        // again.
        const auto* avant = index.parDci().medicaments.constData();
        const QList<Medicament> copie = liste; // the same list object, shared
        index.preparer(copie);
        QCOMPARE(index.parDci().medicaments.constData(), avant);
        QList<Medicament> autre = liste;
        autre.append(med(u"C"_qs, u"a"_qs));
        index.preparer(autre);
        QCOMPARE(index.parDci().medicaments.size(), 3);
    }

    void repereAmm() {
        QList<Medicament> liste;
        // The fifteen records M00 to M14 fill positions 0 to 14, so "Connu" lands at position 15,
        // the first one outside the searched range. Inserting a known record at position 3 then
        // gives 3 as the result.
        for (int i = 0; i < 15; ++i)
            liste.append(med(u"M%1"_qs.arg(i, 2, 10, QChar(u'0')), u"x"_qs));
        liste.append(med(u"Connu"_qs, u"x"_qs, {}, true));
        IndexMedicaments index;
        index.preparer(liste);
        QVERIFY(!index.repereAmm().has_value()); // only the first fifteen are looked at
        liste.insert(3, med(u"Connu tôt"_qs, u"x"_qs, {}, true));
        index.preparer(liste);
        QCOMPARE(index.repereAmm(), std::optional<int>(3));
    }

    void deLaCategorie() {
        categories::ResumeCategories resume;
        resume.insert(u"Cardiovasculaire"_qs,
                      CategoryInfo(2, 3,
                                   {{u"Bêta-bloquants"_qs, {med(u"Tenormine"_qs, u"aténolol"_qs)}},
                                    {u"Diurétiques"_qs,
                                     {med(u"lasilix"_qs, u"furosémide"_qs),
                                      med(u"Aldactone"_qs, u"spironolactone"_qs)}}}));
        IndexMedicaments index;
        // The catalogue is empty on purpose: the records of a category must come from the summary
        // passed in, not from the prepared list.
        index.preparer({});
        // The records of both sub-classes are merged into one list sorted without regard to case.
        // Sorting by byte value would put "lasilix" after "Tenormine".
        QCOMPARE(noms(index.deLaCategorie(resume, u"Cardiovasculaire"_qs).medicaments),
                 (QStringList{u"Aldactone"_qs, u"lasilix"_qs, u"Tenormine"_qs}));
        QVERIFY(index.deLaCategorie(resume, u"Inconnue"_qs).medicaments.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIndexMedicaments)
#include "test_index_medicaments.moc"
