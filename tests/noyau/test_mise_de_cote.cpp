// Setting a file aside: the copy's name, its companions beside it, and no file replaced.

#include "noyau/horloge.h"
#include "noyau/mise_de_cote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Must match the time fixed in init(): 2 January 2025, 03:04:05 UTC is written 20250102T030405Z.
// Change one and the other has to follow.
const QString horodatage = u".illisible-20250102T030405Z"_s;

// A file that cannot be opened reads as empty. The tests write no empty file, so a missing one
// still fails the comparison.
QByteArray lire(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// A failed check here marks the test as failed but returns from this helper only; the calling test
// goes on.
void ecrire(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

} // namespace

class TestMiseDeCote final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The clock is shared by the whole process: fixed before each row so the copy's name is known,
    // and given back in cleanup().
    void init() { socle::Horloge::definir(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC)); }
    void cleanup() { socle::Horloge::reinitialiser(); }

    // Names are given after "base.db": "" is the file itself, "-wal" its WAL, and so on.
    void miseDeCote_data() {
        QTest::addColumn<QStringList>("presents");
        QTest::addColumn<QStringList>("pris");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("copie");

        const QStringList tous = {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s};
        QTest::newRow("fichier seul") << QStringList{u""_s} << QStringList{} << true << horodatage;
        QTest::newRow("journal") << QStringList{u""_s, u"-journal"_s} << QStringList{} << true
                                 << horodatage;
        QTest::newRow("WAL") << tous << QStringList{} << true << horodatage;
        QTest::newRow("copie déjà là")
            << tous << QStringList{horodatage} << true << horodatage + u"-2"_s;
        // The copy's own name is free, but one of its companions' names is taken. The whole name
        // is given up for "-2", so the copy never sits beside a companion that is not its own.
        QTest::newRow("compagnon de copie déjà là")
            << QStringList{u""_s} << QStringList{horodatage + u"-shm"_s} << true
            << horodatage + u"-2"_s;
        // The plain name is taken by a file and "-2" by a journal, so the search goes on to "-3".
        QTest::newRow("deux copies déjà là")
            << QStringList{u""_s, u"-journal"_s}
            << QStringList{horodatage, horodatage + u"-2-journal"_s} << true
            << horodatage + u"-3"_s;
        // Without companions named (the preference file), a neighbour stays where it is.
        QTest::newRow("sans compagnons")
            << QStringList{u""_s, u"-journal"_s} << QStringList{} << false << horodatage;
    }
    void miseDeCote() {
        QFETCH(QStringList, presents);
        QFETCH(QStringList, pris);
        QFETCH(bool, sqlite);
        QFETCH(QString, copie);
        const QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(u"base.db"_s);
        // Each file's content carries its own suffix, so two companions swapped during the move
        // would be noticed.
        for (const QString& suffixe : presents)
            ecrire(chemin + suffixe, "contenu de" + suffixe.toUtf8());
        for (const QString& suffixe : pris)
            ecrire(chemin + suffixe, "déjà là");

        const QString resultat = sqlite ? socle::mettreDeCote(chemin, socle::compagnonsSqlite)
                                        : socle::mettreDeCote(chemin);
        QCOMPARE(resultat, chemin + copie);

        for (const QString& suffixe : presents) {
            // The file itself always moves; its companions move only when they were named in the
            // call.
            const bool deplace = suffixe.isEmpty() || sqlite;
            QCOMPARE(QFile::exists(chemin + suffixe), !deplace);
            // The companion's suffix goes after the copy's full name, so the WAL ends in
            // "illisible-20250102T030405Z-wal" and still matches its database.
            QCOMPARE(lire((deplace ? resultat : chemin) + suffixe),
                     "contenu de" + suffixe.toUtf8());
        }
        // The files that held the names first must keep their content.
        for (const QString& suffixe : pris)
            QCOMPARE(lire(chemin + suffixe), QByteArray("déjà là"));
        // Nothing else appeared.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files).size(), presents.size() + pris.size());
    }

    void fichierAbsent() {
        const QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"base.db"_s);
        ecrire(chemin + u"-journal"_s, "journal");
        // Without the main file nothing is done: the result is empty and the lone journal stays
        // under its own name.
        QCOMPARE(socle::mettreDeCote(chemin, socle::compagnonsSqlite), QString());
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{u"base.db-journal"_s});
    }
};

QTEST_GUILESS_MAIN(TestMiseDeCote)
#include "test_mise_de_cote.moc"
