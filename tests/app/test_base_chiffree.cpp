// Keyed local databases: the key in the secure store, the key statement first on every
// connection, and create / upgrade / recovery through the user version.

#include "base_chiffree.h"
#include "attendre.h"
#include "faux_stockage_securise.h"
#include "socle/client_canal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

using socle::BaseDonnees;

namespace {

// The store entry that holds the key; the tests plant and read keys under this name.
const QString entree = QString::fromUtf16(base_chiffree::entreeCle);

// A plain, unkeyed SQLite file with one table: what an older build would have left.
void creerBaseEnClair(const QString& chemin) {
    sqlite3* base = nullptr;
    // A failed QCOMPARE leaves only this helper: the calling test goes on, already marked as
    // failed.
    QCOMPARE(sqlite3_open(chemin.toUtf8().constData(), &base), SQLITE_OK);
    QCOMPARE(sqlite3_exec(base, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(base);
}

// Whether SQLite without a key can read the file.
int lectureSansCle(const QString& chemin) {
    sqlite3* base = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
    // SQLite does not read the file's content on opening, so it takes a query to tell whether it
    // is readable. An encrypted file answers SQLITE_NOTADB here.
    const int resultat = sqlite3_exec(base, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(base);
    return resultat;
}

// Names of the files set aside beside a database: for "en-clair.db", those that start with
// "en-clair.db.illisible-".
QStringList copiesMisesDeCote(const QString& chemin) {
    const QFileInfo info(chemin);
    return info.dir().entryList({info.fileName() + QStringLiteral(".illisible-*")}, QDir::Files);
}

} // namespace

// Each test starts with an emptied store, a forgotten key and reset counters, but the folder lasts
// for the whole run. Tests that open a database therefore use file names of their own.
class TestBaseChiffree final : public QObject {
    Q_OBJECT

    FauxStockageSecurise _stockage;
    QTemporaryDir _dossier;
    // How often the creation step ran; _misesANiveau keeps the old and new version of each upgrade
    // step.
    int _creations = 0;
    QList<QPair<int, int>> _misesANiveau;

    // Opens a database with steps that only record their calls, apart from the one table made on
    // creation. A failed opening throws socle::ErreurBase out of here, which two tests catch.
    std::shared_ptr<BaseDonnees> ouvrir(const QString& nom, int version) {
        base_chiffree::EtapeCreation creation = [this](BaseDonnees& base, int) {
            ++_creations;
            base.executer("CREATE TABLE medicaments(nom TEXT)");
        };
        base_chiffree::EtapeMiseANiveau miseANiveau = [this](BaseDonnees&, int ancienne, int nouvelle) {
            _misesANiveau.append({ancienne, nouvelle});
        };
        return attendre(base_chiffree::ouvrirBase(_dossier.filePath(nom), creation, version, miseANiveau));
    }

    // Answers what the store holds afterwards, so the tests judge the key that was really saved.
    QString activer() {
        attendre(base_chiffree::activerChiffrementBases());
        return _stockage.valeur(entree);
    }

private Q_SLOTS:
    void init() {
        _creations = 0;
        _misesANiveau.clear();
        // cle() compares the write count with 0 or 1 on each row, so it relies on vider() starting
        // that count again.
        _stockage.vider();
        base_chiffree::oublierCle();
    }

    void cle_data() {
        QTest::addColumn<QVariant>("stockee");
        QTest::addColumn<bool>("reutilisee");
        // 16 digits repeated 4 times make the 64 lowercase hexadecimal digits of a valid key. The
        // stored rows below each break one rule: case, length 63, length 65, or a last character
        // outside 0-9 and a-f.
        const QString valide = QStringLiteral("0123456789abcdef").repeated(4);
        QTest::newRow("valide") << QVariant(valide) << true;
        QTest::newRow("absente") << QVariant() << false;
        QTest::newRow("majuscules") << QVariant(valide.toUpper()) << false;
        QTest::newRow("trop courte") << QVariant(valide.left(63)) << false;
        QTest::newRow("trop longue") << QVariant(valide + QLatin1Char('0')) << false;
        QTest::newRow("autres caractères") << QVariant(valide.left(63) + QLatin1Char('g')) << false;
    }
    void cle() {
        QFETCH(QVariant, stockee);
        QFETCH(bool, reutilisee);
        // The "absente" row holds an invalid QVariant, which leaves the store without an entry
        // instead of planting an empty one.
        if (stockee.isValid())
            _stockage.definir(entree, stockee.toString());
        const QString cle = activer();
        QVERIFY(base_chiffree::cleValide(cle));
        QCOMPARE(cle == stockee.toString(), reutilisee);
        // A valid key is kept without being written again; a missing or unusable one is replaced
        // by a single write.
        QCOMPARE(_stockage.ecritures(), reutilisee ? 0 : 1);
        QVERIFY(base_chiffree::cleConnue());
    }

    void cleNeuveAleatoire() {
        const QString premiere = activer();
        // Both the stored key and the one in memory must go, or the second activation could find
        // the first key again.
        _stockage.vider();
        base_chiffree::oublierCle();
        QVERIFY(activer() != premiere);
    }

    void premiereInstructionEstLaCle() {
        const QString cle = activer();
        QStringList instructions;
        // The observer gets the raw connection. Tracing has to start there, before the key
        // statement runs, for that statement to be first in the list.
        base_chiffree::definirObservateurConnexion([&instructions](sqlite3* base) {
            sqlite3_trace_v2(
                base, SQLITE_TRACE_STMT,
                [](unsigned, void* contexte, void*, void* x) {
                    // For SQLITE_TRACE_STMT the last argument is the SQL text. The callback is a
                    // plain C function pointer and cannot capture, so the list comes through the
                    // context argument.
                    static_cast<QStringList*>(contexte)->append(QString::fromUtf8(static_cast<const char*>(x)));
                    return 0;
                },
                &instructions);
        });
        ouvrir(QStringLiteral("trace.db"), 1);
        // The observer refers to a local list, so it is removed before the test returns and the
        // list is gone.
        base_chiffree::definirObservateurConnexion({});
        QVERIFY(!instructions.isEmpty());
        QCOMPARE(instructions.first(), QStringLiteral("PRAGMA key = '%1'").arg(cle));
    }

    // Opens one file three times. Version 1 on a new file runs the creation step, version 1 again
    // runs no step, and version 2 runs the upgrade step with 1 and 2. The creation count stays at
    // 1 throughout.
    void creationPuisMiseANiveau() {
        activer();
        const QString nom = QStringLiteral("evolution.db");
        {
            // The scope gives up this pointer to the database before the file is read without a
            // key and opened again.
            auto base = ouvrir(nom, 1);
            QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 1);
        }
        QCOMPARE(_creations, 1);
        QVERIFY(_misesANiveau.isEmpty());
        // The file cannot be read without the key.
        QCOMPARE(lectureSansCle(_dossier.filePath(nom)), SQLITE_NOTADB);

        ouvrir(nom, 1);
        QCOMPARE(_creations, 1);
        QVERIFY(_misesANiveau.isEmpty());

        auto base = ouvrir(nom, 2);
        QCOMPARE(_creations, 1);
        QCOMPARE(_misesANiveau, (QList<QPair<int, int>>{{1, 2}}));
        QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 2);
        // An upgrade keeps the file in place; only an unreadable one is set aside.
        QVERIFY(copiesMisesDeCote(_dossier.filePath(nom)).isEmpty());
    }

    void recuperation_data() {
        QTest::addColumn<bool>("autreCle");
        QTest::newRow("écrite avec une autre clé") << true;
        QTest::newRow("base en clair") << false;
    }
    // Whether the old file has another key or none, opening must put it aside byte for byte and
    // create a new database under the same name.
    void recuperation() {
        QFETCH(bool, autreCle);
        // The rows share a folder, so each has its own name; otherwise the second would also count
        // the first one's copy.
        const QString nom = autreCle ? QStringLiteral("autre-cle.db") : QStringLiteral("en-clair.db");
        const QString chemin = _dossier.filePath(nom);
        if (autreCle) {
            activer();
            ouvrir(nom, 1);
            // The key entry is lost: a new key comes, the old file no longer opens.
            _stockage.vider();
            base_chiffree::oublierCle();
        } else {
            creerBaseEnClair(chemin);
        }
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        // Read before the new opening, to be compared with the copy that it sets aside.
        const QByteArray avant = fichier.readAll();
        fichier.close();
        activer();
        // In the other-key row the first opening has already run the creation step. From 0, the 1
        // expected below comes from the recovery alone.
        _creations = 0;

        auto base = ouvrir(nom, 1);
        QCOMPARE(_creations, 1);
        const QStringList copies = copiesMisesDeCote(chemin);
        QCOMPARE(copies.size(), 1);
        QFile copie(_dossier.filePath(copies.first()));
        QVERIFY(copie.open(QIODevice::ReadOnly));
        QCOMPARE(copie.readAll(), avant);
        QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 1);
    }

    void autreErreurTransmise() {
        activer();
        // A folder where the file should be: SQLite cannot open it, and nothing is moved.
        const QString chemin = _dossier.filePath(QStringLiteral("dossier.db"));
        QVERIFY(QDir().mkpath(chemin));
        try {
            ouvrir(QStringLiteral("dossier.db"), 1);
            QFAIL("the opening should fail");
        } catch (const socle::ErreurBase& erreur) {
            // The error must reach the caller with its SQLite code, and the recovery must not
            // start: no creation, no copy, and the folder still there.
            QCOMPARE(erreur.code(), SQLITE_CANTOPEN);
        }
        QCOMPARE(_creations, 0);
        QVERIFY(QFileInfo(chemin).isDir());
        QVERIFY(copiesMisesDeCote(chemin).isEmpty());
    }

    // init() has forgotten the key and activer() is not called. The opening must fail before it
    // leaves even an empty file.
    void sansCleAucuneBase() {
        try {
            ouvrir(QStringLiteral("sans-cle.db"), 1);
            QFAIL("no database may open before the key is known");
        } catch (const socle::ErreurBase&) {
        }
        QVERIFY(!QFile::exists(_dossier.filePath(QStringLiteral("sans-cle.db"))));
    }

    void erreurDuStockageTransmise() {
        _stockage.definirEnPanne(true);
        QVERIFY_THROWS_EXCEPTION(socle::ErreurCanal, activer());
        // After a failed store the key must stay unknown, or databases could be written with a key
        // that was never saved.
        QVERIFY(!base_chiffree::cleConnue());
        _stockage.definirEnPanne(false);
    }
};

// No widgets are used, so a QCoreApplication is enough to run the event loop.
QTEST_GUILESS_MAIN(TestBaseChiffree)
#include "test_base_chiffree.moc"
