// Keyed local databases: the key in the secure store, the key statement first on every
// connection, and create / upgrade / recovery through the user version.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "noyau/client_canal.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

using socle::BaseDonnees;

namespace {

const QString entree = QString::fromUtf16(base_chiffree::entreeCle);

// A plain, unkeyed SQLite file with one table: what an older build would have left.
void creerBaseEnClair(const QString& chemin) {
    sqlite3* base = nullptr;
    QCOMPARE(sqlite3_open(chemin.toUtf8().constData(), &base), SQLITE_OK);
    QCOMPARE(sqlite3_exec(base, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    sqlite3_close(base);
}

// Whether SQLite without a key can read the file.
int lectureSansCle(const QString& chemin) {
    sqlite3* base = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
    const int resultat =
        sqlite3_exec(base, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(base);
    return resultat;
}

QStringList copiesMisesDeCote(const QString& chemin) {
    const QFileInfo info(chemin);
    return info.dir().entryList({info.fileName() + QStringLiteral(".illisible-*")}, QDir::Files);
}

const QStringList suffixesSqlite = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                    QStringLiteral("-shm")};

int executer(sqlite3* base, const QString& sql) {
    return sqlite3_exec(base, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

QString premiereValeur(sqlite3* base, const char* sql) {
    sqlite3_stmt* requete = nullptr;
    QString valeur;
    if (sqlite3_prepare_v2(base, sql, -1, &requete, nullptr) == SQLITE_OK &&
        sqlite3_step(requete) == SQLITE_ROW)
        valeur = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0)));
    sqlite3_finalize(requete);
    return valeur;
}

// A keyed database of 500 rows "avant", left under `chemin` as a stopped program leaves
// it (its files are copied while the writer is still at work):
// - "journal chaud": an unfinished change of every row, with its hot journal;
// - "journal persistant": persist mode, whose journal stays beside the file, not hot;
// - "wal": WAL mode, ten more rows committed in the WAL only, not yet checkpointed.
void laisserBase(const QString& chemin, const QString& cle, const QString& mode) {
    const QString ecriture = chemin + QStringLiteral(".ecriture");
    sqlite3* base = nullptr;
    QCOMPARE(sqlite3_open(ecriture.toUtf8().constData(), &base), SQLITE_OK);
    QCOMPARE(executer(base, QStringLiteral("PRAGMA key = '%1'").arg(cle)), SQLITE_OK);
    if (mode == u"journal persistant")
        QCOMPARE(premiereValeur(base, "PRAGMA journal_mode = PERSIST"), QStringLiteral("persist"));
    QCOMPARE(executer(base, QStringLiteral("CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 "
                                           "UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                           "INSERT INTO t SELECT 'avant' FROM n")),
             SQLITE_OK);
    if (mode == u"wal") {
        QCOMPARE(premiereValeur(base, "PRAGMA journal_mode = WAL"), QStringLiteral("wal"));
        QCOMPARE(
            executer(base, QStringLiteral("PRAGMA wal_autocheckpoint = 0; WITH RECURSIVE "
                                          "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                          "WHERE i < 10) INSERT INTO t SELECT 'avant' FROM n")),
            SQLITE_OK);
    }
    if (mode == u"journal chaud")
        // A small cache: the change reaches the file before its end.
        QCOMPARE(executer(base, QStringLiteral("PRAGMA cache_size = 2; BEGIN; UPDATE t SET x = "
                                               "'après' || randomblob(300)")),
                 SQLITE_OK);
    for (const QString& suffixe : QStringList{QString()} + suffixesSqlite)
        if (QFile::exists(ecriture + suffixe))
            QVERIFY(QFile::copy(ecriture + suffixe, chemin + suffixe));
    sqlite3_close(base);
    for (const QString& suffixe : QStringList{QString()} + suffixesSqlite)
        QFile::remove(ecriture + suffixe);
}

// The rows of a database left by laisserBase, read with its key: "<rows> <rows 'avant'>
// <integrity check>".
QString contenu(const QString& chemin, const QString& cle) {
    sqlite3* base = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &base);
    executer(base, QStringLiteral("PRAGMA key = '%1'").arg(cle));
    const QString resultat =
        premiereValeur(base, "SELECT count(*) || ' ' || sum(x = 'avant') FROM t") + u' ' +
        premiereValeur(base, "PRAGMA integrity_check");
    sqlite3_close(base);
    return resultat;
}

// Damages a closed database file as a failing disk or an interrupted copy leaves it:
// "coupée" keeps its first half, "déchets" writes 8 KB of noise over its middle.
void endommager(const QString& chemin, const QString& maniere) {
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    const qint64 taille = fichier.size();
    if (maniere == u"coupée") {
        QVERIFY(fichier.resize(taille / 2));
        return;
    }
    QByteArray bruit(8192, Qt::Uninitialized);
    QRandomGenerator generateur(45);
    for (char& octet : bruit)
        octet = char(generateur.bounded(256));
    QVERIFY(fichier.seek(taille / 2));
    QCOMPARE(fichier.write(bruit), bruit.size());
}

QByteArray octetsDe(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// The numbers of the rows held ("ligne 0001"…), in order.
QStringList lignesDe(socle::BaseDonnees& base) {
    QStringList lignes;
    socle::Requete requete = base.preparer("SELECT substr(nom, 1, 10) FROM medicaments");
    while (requete.etape())
        lignes.append(requete.texte(0));
    return lignes;
}

} // namespace

class TestBaseChiffree final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxStockageSecurise& _stockage = _banc.stockage();
    int _creations = 0;
    QList<QPair<int, int>> _misesANiveau;

    std::shared_ptr<BaseDonnees>
    ouvrir(const QString& nom, int version,
           base_chiffree::SiEndommagee siEndommagee = base_chiffree::SiEndommagee::recreer) {
        base_chiffree::EtapeCreation creation = [this](BaseDonnees& base, int) {
            ++_creations;
            base.executer("CREATE TABLE medicaments(nom TEXT)");
        };
        base_chiffree::EtapeMiseANiveau miseANiveau = [this](BaseDonnees&, int ancienne,
                                                             int nouvelle) {
            _misesANiveau.append({ancienne, nouvelle});
        };
        return attendre(base_chiffree::ouvrirBase(_banc.dossier().filePath(nom), creation, version,
                                                  miseANiveau, siEndommagee));
    }

    // A database of 400 rows of about 1 KB ("ligne 0001" to "ligne 0400"), some hundred
    // pages, closed.
    void remplir(const QString& nom) {
        auto base = ouvrir(nom, 1);
        attendre(base->avec([](BaseDonnees& b) {
            b.executer("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 400) INSERT INTO medicaments SELECT printf('ligne %04d ', i) || "
                       "hex(randomblob(500)) FROM n");
        }));
        base.reset();
        _creations = 0;
    }

    QString activer() {
        attendre(base_chiffree::activerChiffrementBases());
        return _stockage.valeur(entree);
    }

private Q_SLOTS:
    void init() {
        _creations = 0;
        _misesANiveau.clear();
        _stockage.vider();
        base_chiffree::oublierCle();
    }

    void cle_data() {
        QTest::addColumn<QVariant>("stockee");
        QTest::addColumn<bool>("reutilisee");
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
        if (stockee.isValid())
            _stockage.definir(entree, stockee.toString());
        const QString cle = activer();
        QVERIFY(base_chiffree::cleValide(cle));
        QCOMPARE(cle == stockee.toString(), reutilisee);
        QCOMPARE(_stockage.ecritures(), reutilisee ? 0 : 1);
        QVERIFY(base_chiffree::cleConnue());
    }

    void cleNeuveAleatoire() {
        const QString premiere = activer();
        _stockage.vider();
        base_chiffree::oublierCle();
        QVERIFY(activer() != premiere);
    }

    void premiereInstructionEstLaCle() {
        const QString cle = activer();
        QStringList instructions;
        base_chiffree::definirObservateurConnexion([&instructions](sqlite3* base) {
            sqlite3_trace_v2(
                base, SQLITE_TRACE_STMT,
                [](unsigned, void* contexte, void*, void* x) {
                    static_cast<QStringList*>(contexte)->append(
                        QString::fromUtf8(static_cast<const char*>(x)));
                    return 0;
                },
                &instructions);
        });
        ouvrir(QStringLiteral("trace.db"), 1);
        base_chiffree::definirObservateurConnexion({});
        QVERIFY(!instructions.isEmpty());
        QCOMPARE(instructions.first(), QStringLiteral("PRAGMA key = '%1'").arg(cle));
    }

    void creationPuisMiseANiveau() {
        activer();
        const QString nom = QStringLiteral("evolution.db");
        {
            auto base = ouvrir(nom, 1);
            QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })),
                     1);
        }
        QCOMPARE(_creations, 1);
        QVERIFY(_misesANiveau.isEmpty());
        // The file cannot be read without the key.
        QCOMPARE(lectureSansCle(_banc.dossier().filePath(nom)), SQLITE_NOTADB);

        ouvrir(nom, 1);
        QCOMPARE(_creations, 1);
        QVERIFY(_misesANiveau.isEmpty());

        auto base = ouvrir(nom, 2);
        QCOMPARE(_creations, 1);
        QCOMPARE(_misesANiveau, (QList<QPair<int, int>>{{1, 2}}));
        QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 2);
        QVERIFY(copiesMisesDeCote(_banc.dossier().filePath(nom)).isEmpty());
    }

    void recuperation_data() {
        QTest::addColumn<bool>("autreCle");
        QTest::newRow("écrite avec une autre clé") << true;
        QTest::newRow("base en clair") << false;
    }
    void recuperation() {
        QFETCH(bool, autreCle);
        const QString nom =
            autreCle ? QStringLiteral("autre-cle.db") : QStringLiteral("en-clair.db");
        const QString chemin = _banc.dossier().filePath(nom);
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
        const QByteArray avant = fichier.readAll();
        fichier.close();
        activer();
        _creations = 0;

        auto base = ouvrir(nom, 1);
        QCOMPARE(_creations, 1);
        const QStringList copies = copiesMisesDeCote(chemin);
        QCOMPARE(copies.size(), 1);
        QFile copie(_banc.dossier().filePath(copies.first()));
        QVERIFY(copie.open(QIODevice::ReadOnly));
        QCOMPARE(copie.readAll(), avant);
        QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 1);
    }

    // A database left by a stopped program, with its journal or its WAL, and then
    // unreadable with the key. SQLite plays a hot journal or a WAL back into the file
    // before it reads with the key (that takes no key), so the copy holds the committed
    // state; whatever file of it is still there is kept beside the copy, under its name.
    void recuperationAvecJournal_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("contenuGarde");
        QTest::addColumn<QStringList>("compagnonsGardes");
        QTest::newRow("journal chaud") << u"journal chaud"_qs << u"500 500 ok"_qs << QStringList{};
        QTest::newRow("journal persistant")
            << u"journal persistant"_qs << u"500 500 ok"_qs << QStringList{u"-journal"_qs};
        QTest::newRow("wal") << u"wal"_qs << u"510 510 ok"_qs << QStringList{};
    }
    void recuperationAvecJournal() {
        QFETCH(QString, mode);
        QFETCH(QString, contenuGarde);
        QFETCH(QStringList, compagnonsGardes);
        const QString nom = mode + u".db"_qs;
        const QString chemin = _banc.dossier().filePath(nom);
        const QString ancienneCle = activer();
        laisserBase(chemin, ancienneCle, mode);
        QMap<QString, QByteArray> laisses;
        for (const QString& suffixe : suffixesSqlite) {
            QFile fichier(chemin + suffixe);
            if (fichier.open(QIODevice::ReadOnly))
                laisses.insert(suffixe, fichier.readAll());
        }
        QVERIFY(!laisses.isEmpty());
        _stockage.vider();
        base_chiffree::oublierCle();
        activer();

        auto base = ouvrir(nom, 1);
        QCOMPARE(_creations, 1);
        QCOMPARE(attendre(base->avec([](BaseDonnees& b) { return b.versionUtilisateur(); })), 1);
        for (const QString& suffixe : suffixesSqlite)
            QVERIFY2(!QFile::exists(chemin + suffixe), qPrintable(suffixe));

        QStringList copies = copiesMisesDeCote(chemin);
        QString copie;
        for (const QString& nomCopie : copies)
            if (copie.isEmpty() || nomCopie.size() < copie.size())
                copie = nomCopie;
        QStringList compagnons;
        for (const QString& nomCopie : copies)
            if (nomCopie != copie)
                compagnons.append(nomCopie.mid(copie.size()));
        QCOMPARE(compagnons, compagnonsGardes);
        for (const QString& suffixe : compagnons) {
            QFile garde(_banc.dossier().filePath(copie + suffixe));
            QVERIFY(garde.open(QIODevice::ReadOnly));
            QCOMPARE(garde.readAll(), laisses.value(suffixe));
        }
        // The copy, with the old key, holds what was committed.
        QCOMPARE(contenu(_banc.dossier().filePath(copie), ancienneCle), contenuGarde);
    }

    // A file the key reads but that is damaged further in (cut short, noise over its
    // middle) is kept aside, as it was, and made again: empty for data the service gives
    // again; for data only this PC holds, with every row that can still be read.
    void endommagee_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("maniere");
        QTest::addColumn<bool>("garderLesLignes");
        QTest::newRow("coupée, recréée") << u"coupee-recreee.db"_qs << u"coupée"_qs << false;
        QTest::newRow("déchets au milieu, recréée")
            << u"dechets-recreee.db"_qs << u"déchets"_qs << false;
        QTest::newRow("coupée, lignes reprises") << u"coupee-reprise.db"_qs << u"coupée"_qs << true;
        QTest::newRow("déchets au milieu, lignes reprises")
            << u"dechets-reprise.db"_qs << u"déchets"_qs << true;
    }
    void endommagee() {
        QFETCH(QString, nom);
        QFETCH(QString, maniere);
        QFETCH(bool, garderLesLignes);
        activer();
        base_chiffree::oublierBasesReprises();
        const QString chemin = _banc.dossier().filePath(nom);
        remplir(nom);
        endommager(chemin, maniere);
        const QByteArray abimee = octetsDe(chemin);

        auto base = ouvrir(nom, 1,
                           garderLesLignes ? base_chiffree::SiEndommagee::reprendreLesLignes
                                           : base_chiffree::SiEndommagee::recreer);
        QCOMPARE(_creations, 1);
        const QStringList copies = copiesMisesDeCote(chemin);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(octetsDe(_banc.dossier().filePath(copies.first())), abimee);
        const QStringList lignes = attendre(base->avec(&lignesDe));
        if (!garderLesLignes) {
            QVERIFY(lignes.isEmpty());
            QVERIFY(base_chiffree::basesReprises().valeur().isEmpty());
            return;
        }
        // The rows before the damage, and for the noise the rows after it too, in order;
        // the damaged pages' rows are lost.
        QVERIFY2(lignes.size() > 150 && lignes.size() < 400, qPrintable(lignes.join(u' ')));
        QCOMPARE(lignes.first(), u"ligne 0001"_qs);
        QVERIFY(std::is_sorted(lignes.begin(), lignes.end()));
        if (maniere == u"déchets") {
            QCOMPARE(lignes.last(), u"ligne 0400"_qs);
            QVERIFY(lignes.size() > 380);
        }
        QCOMPARE(base_chiffree::basesReprises().valeur(), QStringList{nom});
        base_chiffree::oublierBasesReprises();
        QVERIFY(base_chiffree::basesReprises().valeur().isEmpty());
        // The new file is sound: opened again, it is neither set aside nor made again.
        base.reset();
        ouvrir(nom, 1, base_chiffree::SiEndommagee::reprendreLesLignes);
        QCOMPARE(_creations, 1);
        QCOMPARE(copiesMisesDeCote(chemin).size(), 1);
    }

    // A transaction inside another is a savepoint of it: its failure undoes its own changes
    // only, and the failure of the outer one undoes everything.
    void transactionImbriquee() {
        activer();
        auto base = ouvrir(u"imbriquee.db"_qs, 1);
        const QString noms = attendre(base->avec([](BaseDonnees& b) {
            const auto inserer = [&b](const char* nom) {
                b.executer(std::string("INSERT INTO medicaments VALUES ('") + nom + "')");
            };
            b.transaction([&] {
                inserer("externe");
                try {
                    b.transaction([&] {
                        inserer("annulée");
                        throw std::runtime_error("abandon");
                    });
                } catch (const std::runtime_error&) {
                }
                b.transaction([&] { inserer("gardée"); });
            });
            try {
                b.transaction([&] {
                    b.transaction([&] { inserer("perdue"); });
                    throw std::runtime_error("abandon");
                });
            } catch (const std::runtime_error&) {
            }
            socle::Requete requete = b.preparer("SELECT group_concat(nom, ' ') FROM medicaments");
            return requete.etape() ? requete.texte(0) : QString();
        }));
        QCOMPARE(noms, u"externe gardée"_qs);
    }

    void autreErreurTransmise() {
        activer();
        // A folder where the file should be: SQLite cannot open it, and nothing is moved.
        const QString chemin = _banc.dossier().filePath(QStringLiteral("dossier.db"));
        QVERIFY(QDir().mkpath(chemin));
        try {
            ouvrir(QStringLiteral("dossier.db"), 1);
            QFAIL("the opening should fail");
        } catch (const socle::ErreurBase& erreur) {
            QCOMPARE(erreur.code(), SQLITE_CANTOPEN);
        }
        QCOMPARE(_creations, 0);
        QVERIFY(QFileInfo(chemin).isDir());
        QVERIFY(copiesMisesDeCote(chemin).isEmpty());
    }

    void sansCleAucuneBase() {
        try {
            ouvrir(QStringLiteral("sans-cle.db"), 1);
            QFAIL("no database may open before the key is known");
        } catch (const socle::ErreurBase&) {
        }
        QVERIFY(!QFile::exists(_banc.dossier().filePath(QStringLiteral("sans-cle.db"))));
    }

    void erreurDuStockageTransmise() {
        _stockage.definirEnPanne(true);
        QVERIFY_THROWS_EXCEPTION(socle::ErreurCanal, activer());
        QVERIFY(!base_chiffree::cleConnue());
        _stockage.definirEnPanne(false);
    }
};

QTEST_GUILESS_MAIN(TestBaseChiffree)
#include "test_base_chiffree.moc"
