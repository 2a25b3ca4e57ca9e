// The sample-data generator: the same options give the same bytes, the rota covers the
// day asked for, and every document reads as the application reads it (decoded by
// json_utils, the directory without a value that would fail it, every region, category and
// facility type present, versions that agree with the documents).

#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/solutions/solutions_contenu.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

const QStringList documentsService = {
    u"allVersionJSON.php"_s, u"medBaseJSON.php"_s,         u"medNoticesJSON.php"_s,
    u"pharmaPureJSON.php"_s, u"pharmaDBVersionJSON.php"_s, u"gardePureJSON.php"_s,
    u"infraPureJSON.php"_s,  u"solutionsJSON.php"_s,
};

struct Execution {
    int code = -1;
    QByteArray erreurs;
};

Execution generer(const QStringList& arguments) {
    QProcess processus;
    processus.start(qEnvironmentVariable("SORVANE_GENERATEUR_DONNEES"), arguments);
    if (!processus.waitForFinished(60000)) {
        processus.kill();
        processus.waitForFinished();
        return {};
    }
    return {processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1,
            processus.readAllStandardError()};
}

QByteArray lire(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

json document(const QString& chemin) {
    return json_utils::decodeJsonBytes(lire(chemin));
}

QString texte(const json& valeur) {
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>()) : QString();
}

// Rota names match directory names up to case, accents and surrounding blanks.
QString plie(const QString& nom) {
    QString sortie;
    for (const QChar c : nom.trimmed().toLower().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            sortie += c;
    return sortie;
}

} // namespace

class TestGenerateurDonnees : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFile::exists(qEnvironmentVariable("SORVANE_GENERATEUR_DONNEES")),
                 "SORVANE_GENERATEUR_DONNEES must name the generator");
    }

    // Same options, same bytes (no clock, no address, no unordered container leaks into
    // the data); another seed, other data; the asset is the service's medicine base.
    void memesOptionsMemesOctets() {
        QTemporaryDir un, deux, trois;
        const QStringList options = {u"--medicaments"_s, u"700"_s,      u"--date"_s,
                                     u"2027-03-01"_s,    u"--graine"_s, u"7"_s};
        QCOMPARE(generer(QStringList{u"--sortie"_s, un.path(), u"--asset"_s,
                                     un.filePath(u"asset.json"_s)} +
                         options)
                     .code,
                 0);
        QCOMPARE(generer(QStringList{u"--sortie"_s, deux.path()} + options).code, 0);
        for (const QString& nom : documentsService) {
            const QByteArray octets = lire(un.filePath(nom));
            QVERIFY2(!octets.isEmpty(), qPrintable(nom));
            QVERIFY2(octets == lire(deux.filePath(nom)), qPrintable(nom));
        }
        QCOMPARE(lire(un.filePath(u"asset.json"_s)), lire(un.filePath(u"medBaseJSON.php"_s)));

        QStringList autreGraine = options;
        autreGraine[5] = u"8"_s;
        QCOMPARE(generer(QStringList{u"--sortie"_s, trois.path()} + autreGraine).code, 0);
        QVERIFY(lire(trois.filePath(u"medBaseJSON.php"_s)) !=
                lire(un.filePath(u"medBaseJSON.php"_s)));
        QVERIFY(lire(trois.filePath(u"pharmaPureJSON.php"_s)) !=
                lire(un.filePath(u"pharmaPureJSON.php"_s)));
    }

    // The rota starts the day before (the rota day changes at 09:00), covers the day and
    // the weeks after it, names only pharmacies of the directory, and gives a day the same
    // entry whatever day the rota starts on.
    void gardesCouvrentLeJour_data() {
        QTest::addColumn<QDate>("jour");
        QTest::newRow("ordinaire") << QDate(2027, 3, 10);
        QTest::newRow("29 février") << QDate(2028, 2, 29);
        QTest::newRow("1er janvier") << QDate(2027, 1, 1);
    }
    void gardesCouvrentLeJour() {
        QFETCH(QDate, jour);
        QTemporaryDir dossier, plusTard;
        const auto options = [](const QString& sortie, QDate date) {
            return QStringList{u"--sortie"_s, sortie,      u"--medicaments"_s,
                               u"50"_s,       u"--date"_s, date.toString(u"yyyy-MM-dd"_s)};
        };
        QCOMPARE(generer(options(dossier.path(), jour)).code, 0);
        QCOMPARE(generer(options(plusTard.path(), jour.addDays(3))).code, 0);

        const json gardes = document(dossier.filePath(u"gardePureJSON.php"_s));
        QVERIFY(gardes.is_array());
        QVERIFY(gardes.size() >= 30);
        for (std::size_t i = 0; i < gardes.size(); ++i)
            QCOMPARE(texte(gardes[i]["Date"]),
                     jour.addDays(static_cast<qint64>(i) - 1).toString(u"dd.MM.yyyy"_s));

        QSet<QString> annuaire;
        for (const json& pharmacie : document(dossier.filePath(u"pharmaPureJSON.php"_s)))
            annuaire.insert(plie(texte(pharmacie["Nom"])));
        for (const json& jourDeGarde : gardes) {
            int noms = 0;
            for (const QString& nom : texte(jourDeGarde["Pharmacies"]).split(u'#')) {
                if (nom.isEmpty())
                    continue;
                QVERIFY2(annuaire.contains(plie(nom)), qPrintable(nom));
                ++noms;
            }
            QVERIFY(noms > 20);
        }

        const json suite = document(plusTard.filePath(u"gardePureJSON.php"_s));
        QCOMPARE(suite[0].dump(), gardes[3].dump());
    }

    // Every document as the application reads it.
    void documentsLisibles() {
        QTemporaryDir dossier;
        QCOMPARE(generer({u"--sortie"_s, dossier.path(), u"--date"_s, u"2027-03-01"_s}).code, 0);

        // Versions: part 1 is the directory's version document, parts 3 and 4 the
        // versions inside the medicine base and the leaflets.
        const json base = document(dossier.filePath(u"medBaseJSON.php"_s));
        const json notices = document(dossier.filePath(u"medNoticesJSON.php"_s));
        const QStringList parties =
            texte(document(dossier.filePath(u"allVersionJSON.php"_s))["lesVersions"]).split(u'#');
        QCOMPARE(parties.size(), 5);
        QCOMPARE(parties[1],
                 QString::fromUtf8(lire(dossier.filePath(u"pharmaDBVersionJSON.php"_s))).trimmed());
        QCOMPARE(parties[3], QString::fromStdString(base["version"].dump()));
        QCOMPARE(parties[4], texte(notices["version"]));

        // Medicine base: the default size, every record an object, every therapeutic
        // category of the category views represented.
        QVERIFY(!texte(base["dpmlStand"]).isEmpty());
        QCOMPARE(base["medicaments"].size(), std::size_t{6000});
        QSet<QString> categoriesVues;
        for (const json& objet : base["medicaments"]) {
            QVERIFY(objet.is_object());
            const Medicament m = Medicament::fromJson(objet);
            categoriesVues.insert(categories::categoriePrincipale(m.classe(), m.dci(), m.nom()));
        }
        QCOMPARE(categoriesVues.size(), 23);

        QVERIFY(notices["notices"].is_object());
        QVERIFY(notices["notices"].size() > 100);
        for (const auto& [id, notice] : notices["notices"].items())
            QVERIFY2(notice.is_object(), id.c_str());

        // Directory: one value that is neither a text nor null fails the whole document.
        const json pharmacies = document(dossier.filePath(u"pharmaPureJSON.php"_s));
        QVERIFY(pharmacies.is_array());
        QHash<QString, QSet<QString>> villesParRegion;
        for (const json& pharmacie : pharmacies) {
            for (const auto& [cle, valeur] : pharmacie.items())
                QVERIFY2(valeur.is_string() || valeur.is_null(), cle.c_str());
            villesParRegion[texte(pharmacie["Region"])].insert(
                texte(pharmacie.value("Ville", json())));
        }
        for (const QString& region : constantes::listeDesRegion)
            QVERIFY2(villesParRegion.value(region).size() >= 3, qPrintable(region));

        // Services document: the built-in copy is the one the module ships; the served one
        // is a version higher, with one project more and an inactive one.
        QCOMPARE(generer({u"--asset"_s, dossier.filePath(u"medBase.json"_s)}).code, 0);
        QFile integre(u":/data/solutions.json"_s);
        QVERIFY(integre.open(QIODevice::ReadOnly));
        QCOMPARE(lire(dossier.filePath(u"solutions.json"_s)), integre.readAll());
        const SolutionsContenu asset =
            SolutionsContenu::fromJson(document(dossier.filePath(u"solutions.json"_s)));
        const SolutionsContenu servi =
            SolutionsContenu::fromJson(document(dossier.filePath(u"solutionsJSON.php"_s)));
        QCOMPARE(servi.version(), asset.version() + 1);
        QCOMPARE(servi.realisations().size(), asset.realisations().size() + 2);
        QVERIFY(!servi.realisations().last().actif());

        // Facilities: fifteen texts each, or the whole list is refused.
        const json etablissements = document(dossier.filePath(u"infraPureJSON.php"_s));
        QHash<QString, QSet<QString>> typesParRegion;
        for (const json& e : etablissements) {
            QCOMPARE(e.size(), std::size_t{15});
            for (const auto& [cle, valeur] : e.items())
                QVERIFY2(valeur.is_string(), cle.c_str());
            typesParRegion[texte(e["Region"])].insert(texte(e["Type"]));
        }
        // The three kinds the facility screens list, in every region.
        for (const QString& region : constantes::listeDesRegion)
            for (const QString& type : {u"Hospital"_s, u"Centre"_s, u"Dispensaire"_s})
                QVERIFY2(typesParRegion.value(region).contains(type),
                         qPrintable(region + u' ' + type));
    }

    void optionsRefusees_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("jour inexistant") << QStringList{u"--date"_s, u"2027-02-30"_s};
        QTest::newRow("date à l'envers") << QStringList{u"--date"_s, u"01/03/2027"_s};
        QTest::newRow("zéro médicament") << QStringList{u"--medicaments"_s, u"0"_s};
        QTest::newRow("option inconnue") << QStringList{u"--vite"_s, u"1"_s};
    }
    void optionsRefusees() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(u"sortie"_s);
        QCOMPARE(generer(QStringList{u"--sortie"_s, sortie} + arguments).code, 2);
        QVERIFY(!QDir(sortie).exists());
    }
};

QTEST_GUILESS_MAIN(TestGenerateurDonnees)
#include "test_generateur_donnees.moc"
