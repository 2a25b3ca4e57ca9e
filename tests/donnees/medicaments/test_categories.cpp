// Sorting of medicines into main therapeutic categories and sub-classes, and the summary
// of the categories.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/medicaments_bloc.h"
#include "donnees/medicaments/medicaments_db_helper.h"

#include <QTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the arguments in the order name, class, INN, which differs from the column order of the
// categorie() rows. Fields not named in the initialiser keep their defaults, so a record here
// carries at most three texts.
Medicament medicament(const QString& nom, const QString& classe, const QString& dci = {}) {
    return Medicament({.nom = nom, .dci = dci, .classe = classe});
}

// Keeps the order of the input, so comparing the result checks the sorting as well as the content.
QStringList noms(const QList<Medicament>& medicaments) {
    QStringList resultat;
    for (const Medicament& m : medicaments)
        resultat.append(m.nom());
    return resultat;
}

} // namespace

// Qt Test runs the slots in declaration order on one object. There is no init() between tests, so
// the rows that depuisLaBase() writes stay in the base. The earlier tests hand their records over
// directly and don't depend on what it holds.
class TestCategories final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    // Runs once after the last test, when the base used by depuisLaBase() is no longer needed.
    void cleanupTestCase() { BancEssai::fermerBases(); }

    // Each row streams its values in the order of the columns declared here, while categorie()
    // fetches them by name and type. An empty text stands for a field the record doesn't have.
    void categorie_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("dci");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendue");

        // The first category of the class table with a matching keyword wins, whatever the
        // position of the keyword in the text.
        QTest::newRow("corticoïde avant antibactérien")
            << u"Antibactérien + corticoïde"_s << u""_s << u""_s
            << u"Antalgiques et Anti-inflammatoires"_s;
        QTest::newRow("anesthésique avant antiseptique")
            << u"Anesthésique local + antiseptique local"_s << u""_s << u""_s
            << u"Anesthésie et Réanimation"_s;
        QTest::newRow("antibactérien avant antifongique")
            << u"antibactérien + antifongique"_s << u""_s << u""_s << u"Antibactériens"_s;
        QTest::newRow("antispasmodique, pas urologie")
            << u"antispasmodique (urologie)"_s << u""_s << u""_s << u"Antispasmodiques"_s;
        QTest::newRow("antihistaminique avant anxiolytique")
            << u"antihistaminique h1 , anxiolytique"_s << u""_s << u""_s
            << u"Antihistaminiques et Antiallergiques"_s;
        // Keywords match inside words.
        QTest::newRow("ains dans bains")
            << u"bains de bouche"_s << u""_s << u""_s << u"Antalgiques et Anti-inflammatoires"_s;
        // Lower-cased, "efferalgan" contains "fer" from its third letter on. With no class and no
        // INN, the name decides.
        QTest::newRow("fer dans le nom")
            << u""_s << u""_s << u"Efferalgan"_s << u"Vitamines et Suppléments"_s;
        // Punctuation and spaces count.
        QTest::newRow("virgule collée")
            << u"antiulcéreux, ipp"_s << u""_s << u""_s << u"Gastro-entérologie"_s;
        // The same words as the row above with one more space: the keyword no longer matches and
        // the fallback "Autres" comes out.
        QTest::newRow("espace avant la virgule")
            << u"antiulcéreux , ipp"_s << u""_s << u""_s << u"Autres"_s;
        // A class text that matches nothing doesn't end the search, which goes on to the INN.
        QTest::newRow("espace avant la virgule, puis la dci")
            << u"antiulcéreux , ipp"_s << u"pantoprazole"_s << u""_s << u"Gastro-entérologie"_s;
        // Case is folded, accents are not.
        QTest::newRow("capitales accentuées")
            << u"ANTIBACTÉRIEN"_s << u""_s << u""_s << u"Antibactériens"_s;
        QTest::newRow("tréma en capitale")
            << u"CORTICOÏDE"_s << u""_s << u""_s << u"Antalgiques et Anti-inflammatoires"_s;
        QTest::newRow("accent manquant") << u"antibacterien"_s << u""_s << u""_s << u"Autres"_s;
        // Neither the unaccented INN nor the name may match, otherwise this row could not end in
        // "Autres".
        QTest::newRow("dci sans accent")
            << u""_s << u"paracetamol"_s << u"Dafalgan"_s << u"Autres"_s;
        // The class text is read against the class table only.
        QTest::newRow("dci écrite en classe") << u"amoxicilline"_s << u""_s << u""_s << u"Autres"_s;
        // The class wins over the INN, the INN over the name.
        QTest::newRow("classe avant dci")
            << u"laxatif"_s << u"paracétamol"_s << u""_s << u"Gastro-entérologie"_s;
        // The name alone would give "Vitamines et Suppléments", as the row "nom seul" shows, so
        // the result proves that the INN was read first.
        QTest::newRow("dci avant nom") << u""_s << u"Paracétamol"_s << u"Ferrostrane"_s
                                       << u"Antalgiques et Anti-inflammatoires"_s;
        // The INN leads to a combined category that is distinct from "Antiparasitaires", which
        // resume() gets from the class text "antipaludique".
        QTest::newRow("fluconazole") << u""_s << u"fluconazole"_s << u"Triflucan"_s
                                     << u"Antiparasitaires et Antifongiques"_s;
        // The class text "antiviral" gives "Antiviraux" in resume(), but this INN without a class
        // gives "Dermatologie": the tables need not agree on related medicines.
        QTest::newRow("aciclovir en dermatologie")
            << u""_s << u"Aciclovir"_s << u"Zovirax"_s << u"Dermatologie"_s;
        QTest::newRow("nom seul") << u""_s << u"xyz"_s << u"Ferrostrane"_s
                                  << u"Vitamines et Suppléments"_s;
        QTest::newRow("rien") << u""_s << u""_s << u""_s << u"Autres"_s;
        QTest::newRow("inconnu partout")
            << u"classe inconnue"_s << u"xyz"_s << u"Bidule"_s << u"Autres"_s;
        QTest::newRow("dernier mot de la table")
            << u"Eléments minéraux , zinc"_s << u""_s << u""_s << u"Vitamines et Suppléments"_s;
    }

    // The category of one record, asked directly and found again by the grouping, under
    // the record's own class text (or "Non classifié").
    void categorie() {
        QFETCH(QString, classe);
        QFETCH(QString, dci);
        QFETCH(QString, nom);
        QFETCH(QString, attendue);

        // The direct call gets the label in place of an empty class, so the label itself must
        // match no keyword. If it did, the INN and the name would never be consulted.
        QCOMPARE(MedicamentsBloc::_findMainCategory(classe.isEmpty() ? u"Non classifié"_s : classe,
                                                    dci, nom),
                 attendue);

        // The record is built with the raw class, empty or not, so the checks below also cover the
        // move of an empty class under "Non classifié".
        const Medicament m = medicament(nom, classe, dci);
        const auto groupes = categories::grouper({m});
        QCOMPARE(groupes.keys(), QStringList{attendue});
        const QString sousClasse = classe.isEmpty() ? u"Non classifié"_s : classe;
        QCOMPARE(groupes.value(attendue).keys(), QStringList{sousClasse});
        QCOMPARE(groupes.value(attendue).value(sousClasse), QList<Medicament>{m});
    }

    // Twelve records spread over six categories: 1 + 2 + 5 + 2 + 1 + 1 in key order. They are
    // listed unsorted so that the order inside a sub-class can be checked.
    void resume() {
        const QList<Medicament> liste = {
            medicament(u"zovirax"_s, u"antiviral"_s),
            medicament(u"Éviral"_s, u"antiviral"_s),
            medicament(u"aciclo"_s, u"antiviral"_s),
            medicament(u"Virex"_s, u"antiviral "_s),
            medicament(u"Viro"_s, u"Antiviral"_s),
            medicament(u"Coartem"_s, u"antipaludique"_s),
            medicament(u"Triflucan"_s, u""_s, u"fluconazole"_s),
            medicament(u"Tenormine"_s, u"bêtabloquant"_s),
            medicament(u""_s, u""_s),
            // One class text that the class table does not know, with records that the INN
            // or the name put in different categories.
            medicament(u"Bidule"_s, u"classe inconnue"_s, u"xyz"_s),
            medicament(u"Ferrostrane"_s, u"classe inconnue"_s, u"xyz"_s),
            medicament(u"Fungizone"_s, u"classe inconnue"_s, u"fluconazole"_s),
        };

        MedicamentsBloc bloc;
        const categories::ResumeCategories resume = attendre(bloc.getCategorySummary(liste));

        // Names in code-unit order: "Autres" between "Antiviraux" and "Cardiovasculaire".
        QCOMPARE(resume.keys(),
                 (QStringList{u"Antiparasitaires"_s, u"Antiparasitaires et Antifongiques"_s,
                              u"Antiviraux"_s, u"Autres"_s, u"Cardiovasculaire"_s,
                              u"Vitamines et Suppléments"_s}));

        // Sub-classes differing in case or by a trailing space stay apart, capitals first;
        // records by lower-cased name, accented initials after "z".
        const CategoryInfo antiviraux = resume.value(u"Antiviraux"_s);
        // "antiviral" holds three records, "antiviral " and "Antiviral" one each. Case is folded
        // to find the category, but the sub-class key keeps the text exactly as written.
        QCOMPARE(antiviraux.nombreSousClasses(), 3);
        QCOMPARE(antiviraux.totalMedicaments(), 5);
        QCOMPARE(antiviraux.sousClasses().keys(),
                 (QStringList{u"Antiviral"_s, u"antiviral"_s, u"antiviral "_s}));
        // The input order was zovirax, Éviral, aciclo. "é" (U+00E9) follows "z" (U+007A), so
        // Éviral comes last.
        QCOMPARE(noms(antiviraux.sousClasses().value(u"antiviral"_s)),
                 (QStringList{u"aciclo"_s, u"zovirax"_s, u"Éviral"_s}));

        // The record without any text falls under "Non classifié", Bidule under its own class
        // text.
        const CategoryInfo autres = resume.value(u"Autres"_s);
        QCOMPARE(autres.nombreSousClasses(), 2);
        QCOMPARE(autres.totalMedicaments(), 2);
        QCOMPARE(autres.sousClasses().keys(),
                 (QStringList{u"Non classifié"_s, u"classe inconnue"_s}));
        // Ferrostrane and Fungizone have the same class text but must not appear here: a sub-class
        // belongs to its category, and the same key can occur in several.
        QCOMPARE(noms(autres.sousClasses().value(u"classe inconnue"_s)), QStringList{u"Bidule"_s});

        // Both records arrive through the INN fluconazole: Triflucan under "Non classifié",
        // Fungizone under "classe inconnue".
        const CategoryInfo antifongiques = resume.value(u"Antiparasitaires et Antifongiques"_s);
        QCOMPARE(antifongiques.nombreSousClasses(), 2);
        QCOMPARE(antifongiques.totalMedicaments(), 2);
        QCOMPARE(noms(antifongiques.sousClasses().value(u"classe inconnue"_s)),
                 QStringList{u"Fungizone"_s});
        QCOMPARE(noms(resume.value(u"Vitamines et Suppléments"_s)
                          .sousClasses()
                          .value(u"classe inconnue"_s)),
                 QStringList{u"Ferrostrane"_s});

        // The totals must add up to the twelve records, so none is lost or counted in two
        // categories.
        int total = 0;
        for (const CategoryInfo& info : resume)
            total += info.totalMedicaments();
        QCOMPARE(total, liste.size());

        // The summary is the grouping, counted.
        const auto groupes = attendre(bloc.getMedicamentsGroupedByMainCategory(liste));
        QCOMPARE(groupes.keys(), resume.keys());
        QCOMPARE(groupes.value(u"Antiviraux"_s), antiviraux.sousClasses());
    }

    void triParNom() {
        const QList<Medicament> triee = categories::trierParNom(
            {medicament(u"b"_s, {}), medicament(u"Éa"_s, {}), medicament(u"A"_s, u"1"_s),
             medicament(u"z"_s, {}), medicament(u"a"_s, u"2"_s)});
        QCOMPARE(noms(triee), (QStringList{u"A"_s, u"a"_s, u"b"_s, u"z"_s, u"Éa"_s}));
        // "A" and "a" both compare as "a". The class serves as a marker here: "1" came first in
        // the input and must stay first, which requires a stable sort.
        QCOMPARE(triee[0].classe(), u"1"_s); // equal lower-cased names keep their order
    }

    // Without a list, the records are read from the base, sorted by name, then grouped.
    void depuisLaBase() {
        // Written out of order, so the sorted result below cannot come from the insertion order.
        const QList<Medicament> enBase = {medicament(u"zinnat"_s, u"antibiotique"_s),
                                          medicament(u"Éfferalgan"_s, u"antalgique"_s),
                                          medicament(u"Amoxil"_s, u"antibiotique"_s),
                                          medicament(u"doliprane"_s, u"antalgique"_s)};
        std::vector<nlohmann::ordered_json> lignes;
        for (const Medicament& m : enBase)
            lignes.push_back(m.toMap());
        // The write is awaited before anything is read, otherwise the block could see the base
        // before the replacement.
        attendre(MedicamentsDBHelper::instance().replaceAllMeds(std::move(lignes)));

        MedicamentsBloc bloc;
        const QList<Medicament> lus = attendre(bloc.getMedicamentsFromDB());
        QCOMPARE(noms(lus),
                 (QStringList{u"Amoxil"_s, u"doliprane"_s, u"zinnat"_s, u"Éfferalgan"_s}));
        QVERIFY(!lus.first().horsListe());

        const categories::ResumeCategories resume = attendre(bloc.getCategorySummary());
        QCOMPARE(resume.keys(),
                 (QStringList{u"Antalgiques et Anti-inflammatoires"_s, u"Antibactériens"_s}));
        // Éfferalgan also contains "fer", but its class "antalgique" is read first and keeps it
        // out of the vitamins.
        QCOMPARE(noms(resume.value(u"Antalgiques et Anti-inflammatoires"_s)
                          .sousClasses()
                          .value(u"antalgique"_s)),
                 (QStringList{u"doliprane"_s, u"Éfferalgan"_s}));
        QCOMPARE(resume.value(u"Antibactériens"_s).totalMedicaments(), 2);
    }
};

// Starts the tests with a QCoreApplication: an event loop is there, but no display is needed.
QTEST_GUILESS_MAIN(TestCategories)
#include "test_categories.moc"
