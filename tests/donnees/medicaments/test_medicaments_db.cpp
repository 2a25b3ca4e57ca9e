// The medicine database: schema and upgrade, whole-table replacement (from row maps,
// straight from a decoded document and straight from its bytes), the rollback of a failed
// replacement, look-ups.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/json_utils.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/medicaments_db_helper.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using socle::BaseDonnees;

namespace {

// JSON compared as text: QCOMPARE cannot take nlohmann values.
QString json(const ordered_json& valeur) {
    // dump() writes members in insertion order, so equal texts also mean the same key order, and
    // the number 1 and the text "1" stay different.
    return QString::fromStdString(valeur.dump());
}

// One medicine object of the document; `n` makes names, packs and prices differ.
ordered_json objetMedicament(const std::string& prefixe, int n) {
    ordered_json objet = ordered_json::object();
    objet["Nom"] = prefixe + " " + std::to_string(n);
    objet["DCI"] = "Paracétamol";
    objet["ClasseMed"] = "Antalgique";
    objet["Forme"] = "Comprimé";
    // The pack number wraps at 30: n = 3000 gives "Boîte de 0", the same pack as n = 0. Names,
    // prices and AMM numbers do not wrap, so those tell the objects apart.
    objet["Conditionnement"] = "Boîte de " + std::to_string(n % 30);
    objet["IconeConditionnement"] = "boite";
    objet["PrixPublic"] = n;
    objet["Effets"] = "";
    // Interactions is a JSON null, and DateAutorisation, Fabricant, CodeATC and PrixSource are
    // left out, so a plain document already takes the paths for null and absent members.
    objet["Interactions"] = nullptr;
    objet["Particularites"] = "";
    objet["Laboratoire"] = "Labo";
    objet["AMM"] = "AMM-" + std::to_string(n);
    objet["FinAMM"] = "2030-01-01";
    // Even numbers give true, odd ones false.
    objet["FabricantDifferent"] = n % 2 == 0;
    objet["CorrespondanceDPML"] = "sûre";
    objet["NoticeId"] = "N" + std::to_string(n);
    return objet;
}

// Objects are numbered from 0, so an object's place in the list is also the number in its name:
// element 3000 of document("Nouveau", 5000) is "Nouveau 3000". Several tests count on this to
// place a fault at a known depth.
ordered_json document(const std::string& prefixe, int nombre) {
    ordered_json liste = ordered_json::array();
    for (int i = 0; i < nombre; ++i)
        liste.push_back(objetMedicament(prefixe, i));
    // nlohmann reads a list of pairs that each begin with a string as an object, not as an array
    // of arrays.
    return ordered_json{
        {"version", "30"}, {"dpmlStand", "2027-01-01"}, {"medicaments", std::move(liste)}};
}

// A small document whose objects hold every form a value can take.
ordered_json documentVarie() {
    // The tests address these four objects by position, so keep their order. The version is a
    // number here, where document() has a text, and there is no dpmlStand, which lets a test check
    // that its absence is reported.
    return ordered_json::parse(R"({"version": 3, "medicaments": [
        {"Nom": "Éfferalgan", "DCI": "Paracétamol", "ClasseMed": "Antalgique", "Forme": "Comprimé",
         "Conditionnement": "Boîte", "IconeConditionnement": "boite", "PrixPublic": "1 500",
         "Effets": "é", "Interactions": "", "Particularites": "", "Laboratoire": "UPSA",
         "AMM": "A-1", "DateAutorisation": "2020-01-01", "FinAMM": "2030-01-01",
         "Fabricant": "F", "FabricantDifferent": true, "CorrespondanceDPML": "sûre",
         "CodeATC": "N02", "PrixSource": "officiel", "NoticeId": "N-1"},
        {"Nom": "Sans rien"},
        {"Nom": null, "DCI": 12, "PrixPublic": 1500.0, "Effets": 2.5, "Interactions": true,
         "FabricantDifferent": "true", "PrixIndicatif": true, "PrixSource": "x", "NoticeId": 7},
        {"Nom": "Indicatif faux", "PrixIndicatif": false, "PrixSource": 3, "FabricantDifferent": 1,
         "Inconnue": "ignorée", "Particularites": {"a": 1}}
    ]})");
}

// Takes the long way round, through a Medicament for each object, to get the row maps that
// replaceAllMeds expects. That makes it the yardstick for rows stored straight from a document.
std::vector<ordered_json> lignes(const ordered_json& doc) {
    std::vector<ordered_json> resultat;
    // The document is const here, so operator[] cannot add a missing key: the caller must pass a
    // document that has "medicaments".
    for (const ordered_json& objet : doc["medicaments"])
        resultat.push_back(Medicament::fromJson(objet).toMap());
    return resultat;
}

QByteArray octets(const ordered_json& doc) {
    return QByteArray::fromStdString(doc.dump());
}

// Stores the document through either entry point; answers the number of medicines.
int enregistrer(const ordered_json& doc, bool depuisOctets) {
    // Both ways in are waited for, so a failure shows up as an exception at the caller. The byte
    // version answers a structure, of which only the count is kept to match the other one.
    MedicamentsDBHelper& db = MedicamentsDBHelper::instance();
    if (depuisOctets)
        return attendre(db.enregistrerOctetsMedBase(octets(doc))).nombre;
    return attendre(db.enregistrerDocumentMedBase(doc));
}

std::shared_ptr<BaseDonnees> base() {
    return attendre(MedicamentsDBHelper::instance().database());
}

// Reads the first column of the first row. A query without rows gives -1, which cannot be mistaken
// for a COUNT(*) of 0.
qint64 entier(const std::string& sql) {
    // The statement is captured by value, so the work handed to avec() does not depend on the
    // caller's string.
    return attendre(base()->avec([sql](BaseDonnees& b) {
        socle::Requete requete = b.preparer(sql);
        return requete.etape() ? requete.entier(0) : qint64(-1);
    }));
}

QStringList colonnes(const std::shared_ptr<BaseDonnees>& b, const std::string& table) {
    return attendre(b->avec([table](BaseDonnees& x) {
        QStringList noms;
        socle::Requete requete = x.preparer("PRAGMA table_info(" + table + ")");
        while (requete.etape())
            noms.append(requete.texte(1));
        return noms;
    }));
}

int nombre() {
    return attendre(MedicamentsDBHelper::instance().queryRowCount());
}

// An empty base gives a null QString. The tests expect the first medicine of the stored list here,
// so this checks the order of queryAllMedRows as well as its content.
QString premierNom() {
    const auto rows = attendre(MedicamentsDBHelper::instance().queryAllMedRows());
    return rows.empty() ? QString() : Medicament::fromDbRow(rows.front()).nom();
}

// Compared as a list, so the order counts too. The first twelve names are the columns of a version
// 1 table, _id included; the nine from amm onwards came with version 2.
const QStringList colonnesVersion2 = {u"_id"_s,
                                      u"nom"_s,
                                      u"dci"_s,
                                      u"classe"_s,
                                      u"forme"_s,
                                      u"conditionnement"_s,
                                      u"iconeconditionnement"_s,
                                      u"prixpublic"_s,
                                      u"effets"_s,
                                      u"interactions"_s,
                                      u"particularites"_s,
                                      u"laboratoire"_s,
                                      u"amm"_s,
                                      u"dateautorisation"_s,
                                      u"finamm"_s,
                                      u"fabricant"_s,
                                      u"fabricantdifferent"_s,
                                      u"correspondancedpml"_s,
                                      u"codeatc"_s,
                                      u"prixsource"_s,
                                      u"noticeid"_s};

} // namespace

// All the tests work on the one helper instance, which the free functions above reach as well.
// Each test therefore stores the rows it needs itself and relies on init() for its starting point,
// not on what an earlier test left.
class TestMedicamentsDb final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    MedicamentsDBHelper& _db = MedicamentsDBHelper::instance();

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    // Qt Test calls this before each test function and again before each data row. The exact
    // counts in med_version_table depend on it: they assume that no earlier save is still in the
    // base.
    void init() { _banc.reinitialiser(); }
    void cleanupTestCase() { BancEssai::fermerBases(); }

    // With no file there yet, the first opening must build the version 2 tables directly, both of
    // them, with no medicine in them.
    void nouveauFichier() {
        auto b = base();
        QCOMPARE(b->chemin(), base_chiffree::cheminBase(u"MedicamentsDB.db"_s));
        QCOMPARE(entier("PRAGMA user_version"), 2);
        QCOMPARE(colonnes(b, "medicaments_table"), colonnesVersion2);
        QCOMPARE(colonnes(b, "med_version_table"), (QStringList{u"medversid"_s, u"medvers"_s}));
        QCOMPARE(nombre(), 0);
        QVERIFY(attendre(_db.queryAllMedRows()).empty());
    }

    void ouvertureUnique() {
        auto compte = _banc.compterOuvertures();
        // Both requests are made before either result is waited for, so the second can arrive
        // while the first is still opening the file. They must share one opening and one object.
        auto premier = _db.database();
        auto second = _db.database();
        auto a = attendre(std::move(premier));
        auto b = attendre(std::move(second));
        QCOMPARE(a.get(), b.get());
        // A request made once the base is open gets the same object as well, so the count below
        // stays at 1 after three requests.
        QCOMPARE(attendre(_db.database()).get(), a.get());
        _banc.arreterDeCompter();
        QCOMPARE(compte->load(), 1);
    }

    // Builds a version 1 file at the helper's own path, closes it, then lets the helper open it.
    // The upgrade must bring the full column list, drop the old medicines and keep the version
    // rows.
    void miseANiveauDepuisLaVersion1() {
        {
            // A file of the previous version: the first eleven columns only.
            base_chiffree::EtapeCreation creationV1 = [](BaseDonnees& b, int) {
                b.executer("CREATE TABLE med_version_table (medversid INTEGER PRIMARY KEY "
                           "AUTOINCREMENT, medvers INTEGER)");
                b.executer(
                    "CREATE TABLE medicaments_table (_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "nom TEXT NOT NULL, dci TEXT NOT NULL, classe TEXT NOT NULL, forme TEXT "
                    "NOT NULL, conditionnement TEXT NOT NULL, iconeconditionnement TEXT NOT "
                    "NULL, prixpublic TEXT NOT NULL, effets TEXT NOT NULL, interactions TEXT "
                    "NOT NULL, particularites TEXT NOT NULL, laboratoire TEXT NOT NULL)");
                // Two version rows, so that the count of 2 at the end can tell a kept table from
                // one made again.
                b.executer("INSERT INTO med_version_table(medvers) VALUES(1)");
                b.executer("INSERT INTO med_version_table(medvers) VALUES(1)");
                // One medicine, so that a count of 0 after the upgrade proves the table was
                // emptied. Empty texts satisfy NOT NULL.
                b.executer(
                    "INSERT INTO medicaments_table (nom, dci, classe, forme, conditionnement, "
                    "iconeconditionnement, prixpublic, effets, interactions, particularites, "
                    "laboratoire) VALUES ('a','','','','','','','','','','')");
            };
            auto v1 = attendre(base_chiffree::ouvrirBase(
                base_chiffree::cheminBase(MedicamentsDBHelper::nomFichier()), creationV1, 1));
            // Twelve is _id plus the eleven columns of version 1; it confirms that the old layout
            // is really in place before the upgrade.
            QCOMPARE(colonnes(v1, "medicaments_table").size(), 12);
            // The test's reference is moved into the task and let go there, on the database
            // worker, and the wait makes sure this is done before the helper opens the same file.
            // The lambda is mutable because reset() changes its captured pointer.
            attendre(socle::TravailleurBase::instance().executer(
                [v1 = std::move(v1)]() mutable { v1.reset(); }));
        }
        auto b = base();
        QCOMPARE(entier("PRAGMA user_version"), 2);
        QCOMPARE(colonnes(b, "medicaments_table"), colonnesVersion2);
        QCOMPARE(nombre(), 0);
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 2);
        // The upgraded table takes a full base.
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(document("M", 3))), 3);
        QCOMPARE(nombre(), 3);
    }

    // The rows stored straight from the document are those of fromJson + toMap.
    void documentCommeLesFiches() {
        const ordered_json doc = documentVarie();
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(doc)), 4);
        const auto rows = attendre(_db.queryAllMedRows());
        const QList<Medicament> fiches = attendre(_db.queryAllMeds());
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(fiches.size(), 4);
        // Position i in the document, in the raw rows and in the Medicament list must be the same
        // medicine, so this loop checks the stored order along with the values.
        for (int i = 0; i < 4; ++i) {
            const ordered_json attendu =
                Medicament::fromJson(doc["medicaments"][size_t(i)]).toMap();
            QCOMPARE(json(Medicament::fromDbRow(rows[size_t(i)]).toMap()), json(attendu));
            QCOMPARE(json(fiches[i].toMap()), json(attendu));
            QVERIFY(!fiches[i].horsListe());
        }
        // The third object covers the conversions: a null name becomes empty, 12 becomes "12",
        // 1500.0 keeps its decimal as "1500.0", and PrixIndicatif true wins over PrixSource "x"
        // and gives "indicatif".
        const Medicament troisieme = fiches[2];
        QCOMPARE(troisieme.nom(), QString());
        QCOMPARE(troisieme.dci(), u"12"_s);
        QCOMPARE(troisieme.prixPublic(), u"1500.0"_s);
        QCOMPARE(troisieme.prixSource(), u"indicatif"_s);
        QCOMPARE(troisieme.noticeId(), u"7"_s);
        QVERIFY(fiches[0].fabricantDifferent());
        // The fourth object has the number 1 here, which does not count as true.
        QVERIFY(!fiches[3].fabricantDifferent());
        // PrixIndicatif false leaves PrixSource alone, so the number 3 comes through as "3".
        QCOMPARE(fiches[3].prixSource(), u"3"_s);
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 1);
        // No column is ever null.
        QCOMPARE(
            entier("SELECT COUNT(*) FROM medicaments_table WHERE nom IS NULL OR effets IS NULL "
                   "OR noticeid IS NULL OR interactions IS NULL"),
            0);

        // The same rows through replaceAllMeds and the row maps.
        attendre(_db.replaceAllMeds(lignes(doc)));
        const QList<Medicament> parLignes = attendre(_db.queryAllMeds());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(json(parLignes[i].toMap()), json(fiches[i].toMap()));
    }

    // Each list is one shorter than the one before (5000, 4999, 4998), so a single row left over
    // from the previous base would show in the count. The first name shows that the rows
    // themselves are the new ones.
    void remplacementComplet() {
        attendre(_db.replaceAllMeds(lignes(document("Ancien", 5000))));
        QCOMPARE(nombre(), 5000);
        attendre(_db.replaceAllMeds(lignes(document("Nouveau", 4999))));
        QCOMPARE(nombre(), 4999);
        QCOMPARE(premierNom(), u"Nouveau 0"_s);
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(document("Doc", 4998))), 4998);
        QCOMPARE(nombre(), 4998);
        QCOMPARE(premierNom(), u"Doc 0"_s);
    }

    // A replacement that fails part-way leaves the previous rows.
    void echecEnCoursDeRemplacement_data() {
        QTest::addColumn<QString>("defaut");
        QTest::newRow("valeur nulle") << u"null"_s;
        QTest::newRow("colonne inconnue") << u"colonne"_s;
        // Here the key of the row map is SQL text in the place of a column name. The count of 5000
        // afterwards also proves that the table still exists.
        QTest::newRow("colonne injectée") << u"injection"_s;
    }
    void echecEnCoursDeRemplacement() {
        QFETCH(QString, defaut);
        attendre(_db.replaceAllMeds(lignes(document("Ancien", 5000))));
        std::vector<ordered_json> nouvelles = lignes(document("Nouveau", 5000));
        // Row 3000 has 3,000 good rows before it and 1,999 after it, so the fault lies well inside
        // the list.
        ordered_json& fautive = nouvelles[3000];
        if (defaut == u"null")
            fautive["nom"] = nullptr; // NOT NULL fails inside the transaction
        else if (defaut == u"colonne")
            fautive["inconnue"] = "x";
        else
            fautive["nom) VALUES ('x'); DROP TABLE medicaments_table; --"] = "x";
        // Only the fact of failing matters here: the three faults need not raise the same type, so
        // the catch takes std::exception and the flag records it.
        bool echec = false;
        try {
            // The vector is handed over, so neither nouvelles nor the reference fautive may be
            // used after this call.
            attendre(_db.replaceAllMeds(std::move(nouvelles)));
        } catch (const std::exception&) {
            echec = true;
        }
        QVERIFY(echec);
        QCOMPARE(nombre(), 5000);
        QCOMPARE(premierNom(), u"Ancien 0"_s);
    }

    // A document the base cannot take is refused before anything is written.
    void documentRefuse_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::newRow("pas un objet") << QByteArray(R"([{"Nom": "A"}])");
        QTest::newRow("sans liste") << QByteArray(R"({"version": "2"})");
        QTest::newRow("liste nulle") << QByteArray(R"({"medicaments": null})");
        // An empty list is refused like a missing one, so a document without medicines cannot
        // clear the base.
        QTest::newRow("liste vide") << QByteArray(R"({"medicaments": []})");
        QTest::newRow("pas une liste") << QByteArray(R"({"medicaments": {"Nom": "A"}})");
        // The good first element must not be stored either: one bad element refuses the whole
        // document.
        QTest::newRow("élément texte") << QByteArray(R"({"medicaments": [{"Nom": "A"}, "B"]})");
        QTest::newRow("élément null") << QByteArray(R"({"medicaments": [null]})");
    }
    void documentRefuse() {
        QFETCH(QByteArray, texte);
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(document("Ancien", 5))), 5);
        // The texts in the table must be valid JSON. A parse error is not a std::invalid_argument,
        // so a badly written text would fail the test instead of passing for a refusal.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            attendre(_db.enregistrerDocumentMedBase(ordered_json::parse(texte.toStdString()))));
        QCOMPARE(nombre(), 5);
        QCOMPARE(premierNom(), u"Ancien 0"_s);
        // The single version row belongs to the "Ancien" save; the refused document adds none.
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 1);
    }

    void documentAvecUnElementFautifLoin() {
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(document("Ancien", 10))), 10);
        ordered_json doc = document("Nouveau", 6000);
        // The element at 3000 has 3,000 valid ones before it, so checking only the start of the
        // list would not find it.
        doc["medicaments"][3000] = "pas un objet";
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 attendre(_db.enregistrerDocumentMedBase(std::move(doc))));
        QCOMPARE(nombre(), 10);
    }

    // A document the database refuses part-way (a row after 3,000 good ones, or the version
    // row after every medicine) leaves the previous base and its versions.
    void echecEnCoursDEnregistrement_data() {
        QTest::addColumn<QString>("declencheur");
        QTest::addColumn<bool>("depuisOctets");
        // "Nouveau 3000" is the element at index 3000, so the rows for 0 to 2999 go in before the
        // trigger refuses this one.
        const QString ligneFautive =
            u"BEFORE INSERT ON medicaments_table WHEN NEW.nom = 'Nouveau 3000'"_s;
        // With no WHEN clause, this refuses each version row, whatever its value, while all the
        // medicines are accepted.
        const QString versionRefusee = u"BEFORE INSERT ON med_version_table"_s;
        QTest::newRow("ligne fautive") << ligneFautive << false;
        QTest::newRow("version refusée") << versionRefusee << false;
        QTest::newRow("ligne fautive, octets") << ligneFautive << true;
        QTest::newRow("version refusée, octets") << versionRefusee << true;
    }
    void echecEnCoursDEnregistrement() {
        QFETCH(QString, declencheur);
        QFETCH(bool, depuisOctets);
        // This save must come before the trigger is created, because the second trigger would
        // refuse its version row too.
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(document("Ancien", 10))), 10);
        // The larger page cache of a save is set back after it, whether it fails or not.
        const qint64 cache = entier("PRAGMA cache_size");
        // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open with
        // its earlier rows. The old base can therefore come back only if the save rolls back
        // itself.
        const std::string sql = "CREATE TRIGGER refus " + declencheur.toStdString() +
                                " BEGIN SELECT RAISE(ABORT, 'refusé'); END";
        attendre(base()->avec([sql](BaseDonnees& b) { b.executer(sql); }));

        // The document is well formed, so the error must be the database's own ErreurBase and not
        // the std::invalid_argument of a refused document.
        QVERIFY_THROWS_EXCEPTION(socle::ErreurBase,
                                 enregistrer(document("Nouveau", 5000), depuisOctets));
        QCOMPARE(nombre(), 10);
        QCOMPARE(premierNom(), u"Ancien 0"_s);
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 1);
        QCOMPARE(entier("PRAGMA cache_size"), cache);
        // Nothing is left open: the next base goes in once the database takes it again.
        attendre(base()->avec([](BaseDonnees& b) { b.executer("DROP TRIGGER refus"); }));
        QCOMPARE(enregistrer(document("Nouveau", 5), depuisOctets), 5);
        // One row from "Ancien" and one from the save that has just succeeded; the failed save
        // between them left none.
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 2);
        QCOMPARE(entier("PRAGMA cache_size"), cache);
    }

    // The bytes stored straight give the rows of the decoded document, and its members.
    void enregistrementDepuisLesOctets() {
        const ordered_json doc = documentVarie();
        // Stored through the document first, to have the reference rows; the byte save below then
        // replaces them.
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(doc)), 4);
        const QList<Medicament> parDocument = attendre(_db.queryAllMeds());

        // Bytes that need decoding: a byte order mark, a doubly encoded name.
        const QByteArray texte =
            "\xEF\xBB\xBF"_ba + octets(doc).replace("\"Sans rien\"", "\"Sans rÃ©ponse\"");
        const MedicamentsDBHelper::MedBaseEnregistree enregistree =
            attendre(_db.enregistrerOctetsMedBase(texte));
        QCOMPARE(enregistree.nombre, 4);
        QVERIFY(enregistree.version.has_value());
        // The version is the number 3 in the document and is reported as text. The missing
        // dpmlStand comes back as no value, not as an empty text.
        QCOMPARE(*enregistree.version, u"3"_s);
        QVERIFY(!enregistree.dpmlStand.has_value());
        const QList<Medicament> parOctets = attendre(_db.queryAllMeds());
        QCOMPARE(parOctets.size(), 4);
        QCOMPARE(parOctets[1].nom(), u"Sans réponse"_s);
        // Row 1 is left out because its name was changed in the bytes; it is checked by itself
        // just above.
        for (int i : {0, 2, 3})
            QCOMPARE(json(parOctets[i].toMap()), json(parDocument[i].toMap()));
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 2);
        QCOMPARE(
            entier("SELECT COUNT(*) FROM medicaments_table WHERE nom IS NULL OR effets IS NULL "
                   "OR noticeid IS NULL OR interactions IS NULL"),
            0);
    }

    // Bytes that are not JSON, or a document the base cannot take, change nothing.
    void octetsRefuses_data() {
        QTest::addColumn<QByteArray>("texte");
        // Chooses the expected exception: true for bytes that do not parse (ErreurFormat), false
        // for valid JSON that is refused for its content (std::invalid_argument).
        QTest::addColumn<bool>("format");
        ordered_json fautifLoin = document("Nouveau", 6000);
        fautifLoin["medicaments"][3000] = "pas un objet";
        // Dropping the last byte removes only the closing brace. All 50 medicines can be read
        // before the error appears, and still none of them may stay in the base.
        QTest::newRow("pas du JSON") << octets(document("Nouveau", 50)).chopped(1) << true;
        QTest::newRow("liste vide") << R"({"medicaments": []})"_ba << false;
        QTest::newRow("élément fautif loin") << octets(fautifLoin) << false;
    }
    void octetsRefuses() {
        QFETCH(QByteArray, texte);
        QFETCH(bool, format);
        QCOMPARE(attendre(_db.enregistrerDocumentMedBase(document("Ancien", 5))), 5);
        if (format)
            QVERIFY_THROWS_EXCEPTION(json_utils::ErreurFormat,
                                     attendre(_db.enregistrerOctetsMedBase(texte)));
        else
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     attendre(_db.enregistrerOctetsMedBase(texte)));
        QCOMPARE(nombre(), 5);
        QCOMPARE(premierNom(), u"Ancien 0"_s);
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 1);
    }

    void uneVersionParEnregistrement() {
        for (int i = 0; i < 3; ++i)
            attendre(_db.enregistrerDocumentMedBase(document("M", 2)));
        // Each save adds a row with medvers 1 and does not raise the number, so three saves give
        // three equal rows.
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table WHERE medvers = 1"), 3);
        // Called by itself, this adds one more row, without a save, and answers 0.
        QCOMPARE(attendre(_db.insertVersInTableVersion()), 0);
        QCOMPARE(entier("SELECT COUNT(*) FROM med_version_table"), 4);
    }

    void rechercheExacte() {
        ordered_json doc = document("M", 3);
        // A second row with the same name, form and pack, stored after the first.
        ordered_json double_ = doc["medicaments"][1];
        // The price is the only difference between the two rows, so it tells which of them was
        // found.
        double_["PrixPublic"] = "autre";
        doc["medicaments"].push_back(double_);
        attendre(_db.enregistrerDocumentMedBase(std::move(doc)));

        const auto trouve = attendre(_db.findMed(u"M 1"_s, u"Comprimé"_s, u"Boîte de 1"_s));
        QVERIFY(trouve.has_value());
        const Medicament m = Medicament::fromDbRow(*trouve);
        // Price "1" is that of the row stored first; the later duplicate would give "autre".
        QCOMPARE(m.prixPublic(), u"1"_s);
        QCOMPARE(m.amm(), u"AMM-1"_s);
        // The match is exact on all three values: a small letter in the name or the form, or a
        // space at the end, finds nothing. The last case uses a pack that is in the base, but for
        // "M 2", so the three must match on the same row.
        QVERIFY(!attendre(_db.findMed(u"m 1"_s, u"Comprimé"_s, u"Boîte de 1"_s)));
        QVERIFY(!attendre(_db.findMed(u"M 1 "_s, u"Comprimé"_s, u"Boîte de 1"_s)));
        QVERIFY(!attendre(_db.findMed(u"M 1"_s, u"comprimé"_s, u"Boîte de 1"_s)));
        QVERIFY(!attendre(_db.findMed(u"M 1"_s, u"Comprimé"_s, u"Boîte de 2"_s)));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestMedicamentsDb)
#include "test_medicaments_db.moc"
