// The prescription draft: its stored and issue forms, the client key's life, reading the
// stored draft, and the order of saves and clearing on a slow store.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/ordonnances/ord_brouillon.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Tests use this key to plant a stored draft, read back the saved text and check that the entry is
// gone.
const QString entree = QString::fromUtf16(OrdBrouillon::entree);

// Json is nlohmann::ordered_json, so dump() writes keys in insertion order, compactly. Comparing
// two of these texts therefore checks the order of the keys as well as their values.
QString texte(const Json& valeur) {
    return QString::fromStdString(valeur.dump());
}

// The "#" packaging is a special case: formesEcrites() expects it to come out as an empty
// "conditionnement". The accented values check that non-ASCII text survives the trip to JSON.
Medicament medicament(const QString& nom) {
    return Medicament({.nom = nom,
                       .dci = u"Amoxicilline"_s,
                       .forme = u"Gélule 500 mg"_s,
                       .conditionnement = u"#"_s,
                       .amm = u"AMM-9"_s,
                       .finAmm = u"2030-01-01"_s,
                       .correspondanceDpml = u"sûre"_s,
                       .codeAtc = u"J01CA04"_s});
}

// Weight and sex are left unset, and the written forms show them as null instead of dropping their
// keys.
PatientOrdonnance patient(const char* nom) {
    return PatientOrdonnance({.nom = QString::fromUtf8(nom), .age = 7, .ageUnite = u"ans"_s});
}

} // namespace

class TestOrdBrouillon final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so a draft stored by
    // one row is not read by the next.
    void init() { _banc.stockage().vider(); }

    // The stored form and the issue form, key for key and in order.
    void formesEcrites() {
        OrdBrouillon brouillon;
        attendre(brouillon.charger());
        brouillon.definirPatient(patient("Awa"));
        brouillon.definirRenouvellements(2);
        attendre(brouillon.ajouterMedicament(medicament(u"Clamoxyl"_s)));
        const QString cle = brouillon.cleClient();
        // Lowercase hexadecimal groups of 8, 4, 4, 4 and 12 digits, with no braces. The anchors
        // reject anything around them.
        static const QRegularExpression forme(
            u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s);
        QVERIFY(forme.match(cle).hasMatch());

        const QString patientJson =
            uR"({"nom":"Awa","age":7,"age_unite":"ans","poids_kg":null,"sexe":null})"_s;
        // The line as issued. The quantity is "1" although the medicine gives none.
        const QString ligne =
            uR"({"libelle":"Clamoxyl","dci":"Amoxicilline","forme":"Gélule 500 mg","conditionnement":"","amm":"AMM-9","code_atc":"J01CA04","posologie":"","duree":"","quantite":"1","non_substituable":false,"texte_libre":false})"_s;
        // No explicit save comes before this check, so adding the medicine must have written the
        // draft. A stored line holds two keys more than an issued one: chopped(1) drops the
        // closing brace of the issue form, the two keys are appended, and "}]" closes both line
        // and list. The client key comes last here but first in the issue form.
        QCOMPARE(_banc.stockage().valeur(entree),
                 u"{\"patient\":"_s + patientJson + u",\"renouvellements\":2,\"lignes\":["_s +
                     ligne.chopped(1) +
                     u",\"fin_amm\":\"2030-01-01\",\"correspondance_dpml\":\"sûre\"}]"_s +
                     u",\"cle_client\":\""_s + cle + u"\"}"_s);
        QCOMPARE(texte(brouillon.versServeur()),
                 u"{\"cle_client\":\""_s + cle + u"\",\"patient\":"_s + patientJson +
                     u",\"renouvellements\":2,\"lignes\":["_s + ligne + u"]}"_s);
    }

    // The key stays while the content to issue stays; a change, or clearing, renews it.
    void vieDeLaCleClient() {
        OrdBrouillon brouillon;
        attendre(brouillon.charger());
        brouillon.definirPatient(patient("Awa"));
        attendre(brouillon.enregistrer());
        const QString premiere = brouillon.cleClient();
        // Building the issue form has no effect on the key: two calls in a row give the same text,
        // key included.
        QCOMPARE(texte(brouillon.versServeur()), texte(brouillon.versServeur()));
        attendre(brouillon.enregistrer());
        QCOMPARE(brouillon.cleClient(), premiere);

        brouillon.definirRenouvellements(1);
        attendre(brouillon.enregistrer());
        const QString seconde = brouillon.cleClient();
        QVERIFY(seconde != premiere);

        // Back to the same content after a load: the stored key is kept.
        OrdBrouillon relu;
        attendre(relu.charger());
        QCOMPARE(relu.cleClient(), seconde);
        // The new object has to treat the loaded content as already saved. If it took this first
        // save for a change, the stored key would be replaced.
        attendre(relu.enregistrer());
        QCOMPARE(relu.cleClient(), seconde);

        attendre(relu.vider());
        QVERIFY(relu.cleClient() != seconde);
        QVERIFY(relu.vide());
        QCOMPARE(relu.nombreLignes().valeur(), 0);
        QVERIFY(!_banc.stockage().contient(entree));
        OrdBrouillon apres;
        attendre(apres.charger());
        QVERIFY(apres.vide());
    }

    // Stored drafts read step by step: a failing step keeps what came before it.
    void lectureDuStocke_data() {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<int>("lignes");
        // QTEST finds its expected value by column name, so "patient" and "lignes" are not fetched
        // in the test body, while "stocke" and "cle" are.
        QTest::addColumn<QString>("cle"); // "<creation>": the key made at creation
        QTest::newRow("sans cle") << uR"({"patient": {"nom": "Awa"}, "lignes": []})"_s << u"Awa"_s
                                  << 0 << u"<creation>"_s;
        // A numeric key is accepted and turned into text: 12 gives "12".
        QTest::newRow("cle nombre") << uR"({"cle_client": 12})"_s << QString() << 0 << u"12"_s;
        // The bare string "B" is skipped without stopping the reading, so one line remains and the
        // key "k" is still reached.
        QTest::newRow("ligne et texte")
            << uR"({"lignes": [{"libelle": "A", "ordre": 4}, "B"], "cle_client": "k"})"_s
            << QString() << 1 << u"k"_s;
        // An "ordre" given as text makes the line unreadable and ends the reading there. The
        // patient, read earlier, stays; the key, read later, is not taken even though "k" is
        // present.
        QTest::newRow("ligne illisible")
            << uR"({"patient": {"nom": "Awa"}, "lignes": [{"ordre": "1"}], "cle_client": "k"})"_s
            << u"Awa"_s << 0 << u"<creation>"_s;
        QTest::newRow("pas du JSON") << u"{patient"_s << QString() << 0 << u"<creation>"_s;
        QTest::newRow("liste") << u"[1]"_s << QString() << 0 << u"<creation>"_s;
        // The patient is the first step, so its failure leaves the whole draft as created, and "k"
        // is ignored.
        QTest::newRow("patient texte")
            << uR"({"patient": "Awa", "cle_client": "k"})"_s << QString() << 0 << u"<creation>"_s;
    }
    void lectureDuStocke() {
        QFETCH(QString, stocke);
        QFETCH(QString, cle);
        _banc.stockage().definir(entree, stocke);
        OrdBrouillon brouillon;
        // Taken before charger(), which may replace it with the stored key.
        const QString creation = brouillon.cleClient();
        QSignalSpy nombres(&brouillon.nombreLignes(), &SignalObservable::change);
        attendre(brouillon.charger());
        QTEST(brouillon.patient().nom(), "patient");
        QTEST(static_cast<int>(brouillon.lignes().size()), "lignes");
        QCOMPARE(brouillon.nombreLignes().valeur(), static_cast<int>(brouillon.lignes().size()));
        // Only the "ligne et texte" row yields a line; the guard keeps front() off an empty list.
        if (!brouillon.lignes().empty())
            QCOMPARE(brouillon.lignes().front().ordre(), 4);
        QCOMPARE(brouillon.cleClient(), cle == u"<creation>" ? creation : cle);
    }

    // A line added before the draft was ever read joins the stored lines.
    void ajouterAvantLaPremiereLecture() {
        OrdBrouillon premier;
        attendre(premier.charger());
        attendre(premier.ajouterMedicament(medicament(u"Clamoxyl"_s)));

        OrdBrouillon apres;
        QSignalSpy nombres(&apres.nombreLignes(), &SignalObservable::change);
        // No charger() comes first, so adding must read the store itself. Otherwise the save would
        // overwrite the stored Clamoxyl line with Augmentin alone.
        attendre(apres.ajouterMedicament(medicament(u"Augmentin"_s)));
        QCOMPARE(apres.lignes().size(), std::size_t(2));
        QCOMPARE(apres.lignes()[0].libelle(), u"Clamoxyl"_s);
        QCOMPARE(apres.lignes()[1].libelle(), u"Augmentin"_s);
        QCOMPARE(apres.nombreLignes().valeur(), 2);
    }

    // Issuing again keeps the typed patient when the prescription has none, and copies
    // the lines without their numbers.
    void reprendreUneOrdonnance() {
        OrdBrouillon brouillon;
        attendre(brouillon.charger());
        brouillon.definirPatient(patient("Awa"));
        const Ordonnance ordonnance = Ordonnance::fromJson(Json::parse(
            R"({"renouvellements": 3, "lignes": [{"libelle": "A", "ordre": 1, "fin_amm": "2030"},
                                                 {"libelle": "B", "ordre": 2}]})"));
        attendre(brouillon.reprendre(ordonnance));
        QCOMPARE(brouillon.patient().nom(), u"Awa"_s);
        QCOMPARE(brouillon.renouvellements(), 3);
        QCOMPARE(brouillon.lignes().size(), std::size_t(2));
        // The source lines were numbered 1 and 2; -1 marks a line without a number.
        QCOMPARE(brouillon.lignes()[0].ordre(), -1);
        QCOMPARE(brouillon.lignes()[0].finAmm(), u"2030"_s);

        const Ordonnance avecPatient =
            Ordonnance::fromJson(Json::parse(R"({"patient": {"nom": "Binta"}})"));
        // Lines are replaced, not appended: this prescription has none, so the two copied earlier
        // disappear.
        attendre(brouillon.reprendre(avecPatient));
        QCOMPARE(brouillon.patient().nom(), u"Binta"_s);
        QVERIFY(brouillon.lignes().empty());
    }

    void vide() {
        OrdBrouillon brouillon;
        // A name made only of spaces counts as no patient, even though the age is filled in.
        brouillon.definirPatient(patient("   "));
        QVERIFY(brouillon.vide());
        brouillon.lignes().push_back(LigneOrdonnance::depuisMedicament(medicament(u"A"_s)));
        QVERIFY(!brouillon.vide());
    }

    // A save still running when the draft is cleared lands first: the clearing wins and
    // the previous patient does not come back.
    void sauvegardeDepasseeParVider() {
        OrdBrouillon brouillon;
        attendre(brouillon.charger());
        brouillon.definirPatient(patient("Awa"));
        // Set after the load, so that the save below is still writing when vider() is called. Both
        // operations are started before either is awaited.
        _banc.stockage().definirDelaiEcriture(200);
        auto sauvegarde = brouillon.enregistrer();
        auto effacement = brouillon.vider();
        attendre(std::move(effacement));
        attendre(std::move(sauvegarde));
        // One write shows that the save did reach the store, so the entry is missing because the
        // clearing came after it.
        QCOMPARE(_banc.stockage().ecritures(), 1);
        QVERIFY(!_banc.stockage().contient(entree));
    }

    // A failing store leaves the draft in memory and reaches no caller.
    void stockageEnPanne() {
        _banc.stockage().definirEnPanne(true);
        OrdBrouillon brouillon;
        // The draft was never loaded, so this call meets the failing store while reading as well
        // as while saving.
        attendre(brouillon.ajouterMedicament(medicament(u"A"_s)));
        QCOMPARE(brouillon.nombreLignes().valeur(), 1);
        attendre(brouillon.vider());
        QCOMPARE(brouillon.nombreLignes().valeur(), 0);
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The class is declared in a .cpp file, so
// its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestOrdBrouillon)
#include "test_ord_brouillon.moc"
