// tolva from the outside: it shows its window once the first frame is drawn, ends with 0
// after a normal close, and with 1 and a reason when the module is missing; on a fresh
// profile against the stand-in service, it installs the reference data into keyed
// databases.
//
// Runs against the real keyring (the test command's private session): every tolva run of
// this program shares the one database-key entry, so they stay in this one program, one
// after the other.

#include "banc_essai.h"
#include "reponse_canal.h"
#include "service_local.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <moteur/moteur.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <stockage_securise/stockage_securise_plugin.h>

namespace {

// The database key tolva stored in the keyring, read through the secure-storage plug-in.
QByteArray cleDesBases() {
    const MoteurProjet projet{};
    MoteurMoteurRef moteur = MoteurCreer(&projet);
    StockageSecurisePluginEnregistrer(MoteurObtenirRegistrar(moteur, "stockage_securise"));
    ReponseCanal reponse;
    MoteurMessagerAppeler(MoteurObtenirMessager(moteur), STOCKAGE_SECURISE_CANAL, "lire",
                          R"({"cle":"com.brenlot.cleBasesLocales"})", &ReponseCanal::recevoir,
                          &reponse);
    (void)QTest::qWaitFor([&reponse] { return reponse.recue; }, 15000);
    MoteurDetruire(moteur);
    if (!reponse.succes)
        return {};
    const auto valeur = nlohmann::json::parse(reponse.resultat.toStdString(), nullptr, false);
    return valeur.is_string() ? QByteArray::fromStdString(valeur.get<std::string>()) : QByteArray();
}

// The number of rows of a table of a keyed database; none while it cannot be read (not
// created yet, being written, wrong key).
std::optional<int> lignes(const QString& fichier, const QByteArray& cle, const char* table) {
    if (!QFile::exists(fichier))
        return std::nullopt;
    sqlite3* base = nullptr;
    std::optional<int> resultat;
    if (sqlite3_open_v2(fichier.toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(base, 2000);
        const QByteArray pragma = "PRAGMA key = '" + cle + "'";
        const QByteArray requete = QByteArray("SELECT count(*) FROM ") + table;
        sqlite3_stmt* instruction = nullptr;
        if (sqlite3_exec(base, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(base, requete.constData(), -1, &instruction, nullptr) == SQLITE_OK &&
            sqlite3_step(instruction) == SQLITE_ROW)
            resultat = sqlite3_column_int(instruction, 0);
        sqlite3_finalize(instruction);
    }
    sqlite3_close(base);
    return resultat;
}

bool enClair(const QString& fichier) {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) && f.read(16).startsWith("SQLite format 3");
}

} // namespace

class TestTolva final : public QObject {
    Q_OBJECT

    QTemporaryDir _profil;

    // tolva in a profile of its own, so that nothing of the user's is read or written, and
    // against the given service or a loopback port where nothing listens, never the build's
    // host.
    void preparer(QProcess& processus, const QString& programme, const QStringList& arguments,
                  const QString& service = {}) {
        preparerDans(_profil, processus, programme, arguments, service);
    }

    static void preparerDans(const QTemporaryDir& profil, QProcess& processus,
                             const QString& programme, const QStringList& arguments,
                             const QString& service) {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("SORVANE_SERVICE_LOCAL"),
                             service.isEmpty() ? BancEssai::adresseSansService().toString()
                                               : service);
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environnement.insert(QStringLiteral("XDG_DATA_HOME"),
                             profil.filePath(QStringLiteral("data")));
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"),
                             profil.filePath(QStringLiteral("config")));
        environnement.insert(QStringLiteral("XDG_CACHE_HOME"),
                             profil.filePath(QStringLiteral("cache")));
        processus.setProcessEnvironment(environnement);
        processus.setProcessChannelMode(QProcess::SeparateChannels);
        if (!service.isEmpty()) // a long run: its log goes to a file, not to a full pipe
            processus.setStandardErrorFile(profil.filePath(QStringLiteral("tolva.log")));
        processus.start(programme, arguments);
    }

    static QString tolva() { return qEnvironmentVariable("SORVANE_TOLVA"); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_profil.isValid());
        QVERIFY2(QFile::exists(tolva()), "SORVANE_TOLVA must name the built program");
    }

    void fenetreAffichee_puisFermee() {
        QProcess processus;
        // Arguments are handed to the module, which ignores them.
        preparer(processus, tolva(), {QStringLiteral("--quelconque"), QStringLiteral("é")});
        QVERIFY(processus.waitForStarted());
        QByteArray erreurs;
        QTRY_VERIFY_WITH_TIMEOUT(
            (erreurs += processus.readAllStandardError()).contains("Fenêtre affichée"), 30000);
        QCOMPARE(processus.state(), QProcess::Running);

        processus.terminate(); // closes the window the way the user would
        QVERIFY(processus.waitForFinished(15000));
        erreurs += processus.readAllStandardError();
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        QVERIFY2(processus.exitCode() == 0, erreurs.constData());
    }

    void premierDemarrage_installeLesDonneesChiffrees() {
        ServiceLocal service;
        QVERIFY2(service.demarrer(), qPrintable(service.erreur()));
        const QTemporaryDir profil; // nothing of an earlier run
        QVERIFY(profil.isValid());
        QProcess processus;
        preparerDans(profil, processus, tolva(), {}, service.base().toString());
        QVERIFY(processus.waitForStarted());

        const QString bases = profil.filePath(QStringLiteral("data/Brenlot/Sorvane/databases/"));
        QByteArray cle;
        // The base from the copy in the module at once; pharmacies and rota two seconds
        // after the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(!(cle = cleDesBases()).isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(
            lignes(bases + QStringLiteral("MedicamentsDB.db"), cle, "medicaments_table")
                    .value_or(0) > 1000,
            60000);
        QTRY_VERIFY_WITH_TIMEOUT(
            lignes(bases + QStringLiteral("PharmaciesDB.db"), cle, "pharma_table").value_or(0) > 0,
            60000);
        QTRY_VERIFY_WITH_TIMEOUT(
            lignes(bases + QStringLiteral("GardeDB.db"), cle, "garde_table").value_or(0) > 0,
            60000);
        QTRY_VERIFY_WITH_TIMEOUT(
            lignes(bases + QStringLiteral("NoticesDB.db"), cle, "notices_table").value_or(0) > 0,
            60000);
        const QStringList fichiers = QDir(bases).entryList({QStringLiteral("*.db")}, QDir::Files);
        QVERIFY(fichiers.size() >= 4);
        for (const QString& nom : fichiers)
            QVERIFY2(!enClair(bases + nom), qPrintable(nom));

        processus.terminate();
        QVERIFY(processus.waitForFinished(15000));
        QFile journal(profil.filePath(QStringLiteral("tolva.log")));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        QVERIFY2(processus.exitCode() == 0, journal.readAll().right(4000).constData());
    }

    void sansModule_codeUn() {
        // The program alone, without data/app.so beside it.
        QTemporaryDir dossier;
        const QString copie = dossier.filePath(QStringLiteral("tolva"));
        QVERIFY(QFile::copy(tolva(), copie));
        QVERIFY(QFile::setPermissions(copie, QFile::permissions(tolva())));

        QProcess processus;
        preparer(processus, copie, {});
        QVERIFY(processus.waitForFinished(30000));
        const QByteArray erreurs = processus.readAllStandardError();
        QCOMPARE(processus.exitCode(), 1);
        QVERIFY2(erreurs.contains("module introuvable"), erreurs.constData());
        QVERIFY(!erreurs.contains("Fenêtre affichée"));
    }
};

QTEST_GUILESS_MAIN(TestTolva)
#include "test_tolva.moc"
