// The offline store "OrdonnancesLocales.db": keyed schema, rows of prescriptions issued
// offline, and the byte cache.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/ordonnances/ord_locales.h"
#include "noyau/base_donnees.h"
#include "noyau/horloge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The id goes both into the row and into its JSON card, so a test can check the two against one
// another. Creation time, status and code are left unset here; ordreDesLignes reads the first two
// back as the clock's time and "attente". The PIN begins with a zero, so a store that kept it as a
// number would return 420 and fail the comparisons.
OrdLocale ligne(const char* id, std::int64_t medecin) {
    return OrdLocale({.id = QString::fromUtf8(id),
                      .medecinId = medecin,
                      .resume = u"SV1\nresume"_s,
                      .signature = u"sig"_s,
                      .contenu = u"{}"_s,
                      .pin = u"0420"_s,
                      .cleClient = u"cle"_s,
                      .ordonnance = Json{{"id", id}, {"statut", "valide"}}});
}

// Keeps the order of the rows, so comparing the result with a literal list checks the sorting as
// well as the content.
QStringList ids(const std::vector<OrdLocale>& lignes) {
    QStringList resultat;
    for (const OrdLocale& l : lignes)
        resultat << l.id();
    return resultat;
}

// The clock is fixed before the insert because the row takes its creation time from it, and the
// insert is awaited before returning, so the next call cannot move the clock under it. The clock
// stays fixed afterwards: the caller has to call reinitialiser.
void ajouterA(const QDateTime& moment, OrdLocale o) {
    socle::Horloge::definir(moment);
    attendre(OrdLocales::ajouter(std::move(o)));
}

} // namespace

class TestOrdLocales final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Five milliseconds rather than a round value, so that the stored text shows whether the
    // fraction is padded to three digits (".005").
    const QDateTime _t1 = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0, 5), Qt::UTC);

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    // Qt Test runs this before each test function. The tests count on starting with no rows:
    // marquerErreur, for instance, expects exactly one row for doctor 1, which rows left by
    // ordreDesLignes would spoil.
    void init() { _banc.reinitialiser(); }

    // Both creation statements as written, version 1, and a file that cannot be read
    // without the key.
    void schemaEtChiffrement() {
        // Looking up an unknown id is enough to make the store create its file and tables. The
        // store is then closed so that the test can open the same file itself.
        QVERIFY(!attendre(OrdLocales::parId(u"x"_s)));
        attendre(OrdLocales::fermer());
        const QString chemin = _banc.dossier().filePath(OrdLocales::nomFichier());
        std::shared_ptr<socle::BaseDonnees> base =
            attendre(base_chiffree::ouvrirBase(chemin, {}, OrdLocales::versionSchema));
        // Puts the table definitions and the user version into one list, so a single comparison
        // covers both. Ordering by rowid gives the order of creation, and the filter on tables
        // leaves out the index SQLite adds by itself for a TEXT primary key.
        auto lire = [](socle::BaseDonnees& b) {
            QStringList sql;
            socle::Requete r = b.preparer("SELECT sql FROM sqlite_master WHERE type = 'table' "
                                          "ORDER BY rowid");
            while (r.etape())
                sql << r.texte(0);
            sql << QString::number(b.versionUtilisateur());
            return sql;
        };
        const QStringList sql = attendre(base->avec(lire));
        // SQLite keeps the text of a CREATE statement with its inner spaces and line breaks, so
        // even a change of indentation in the store's statement fails here.
        QCOMPARE(
            sql,
            QStringList({
                u"CREATE TABLE ordonnances (\n"
                "              id TEXT PRIMARY KEY, medecin_id INTEGER NOT NULL, cree_le TEXT NOT "
                "NULL,\n"
                "              resume TEXT NOT NULL, signature TEXT NOT NULL, contenu TEXT NOT "
                "NULL, pin TEXT NOT NULL,\n"
                "              cle_client TEXT NOT NULL, ordonnance TEXT NOT NULL,\n"
                "              statut TEXT NOT NULL DEFAULT 'attente', code TEXT NOT NULL DEFAULT '')"_s,
                u"CREATE TABLE cache (cle TEXT PRIMARY KEY, valeur BLOB)"_s,
                u"1"_s,
            }));
        base.reset();
        socle::TravailleurBase::instance().attendre();

        auto sansCle = socle::BaseDonnees::ouvrir(chemin);
        try {
            // SQLite reads a file's content when a statement first needs it, so this query is what
            // brings out the missing key: the encrypted first page does not look like a database
            // header, which gives SQLITE_NOTADB.
            sansCle->executer("SELECT count(*) FROM sqlite_master");
            QFAIL("lisible sans la clé");
        } catch (const socle::ErreurBase& erreur) {
            QCOMPARE(erreur.code(), SQLITE_NOTADB);
        }
    }

    // Newest first, by the millisecond; of two rows stored in the same millisecond, the
    // later insert first. Another doctor's rows are not listed.
    void ordreDesLignes() {
        ajouterA(_t1, ligne("A", 1));
        ajouterA(_t1.addMSecs(1), ligne("B", 1));
        ajouterA(_t1, ligne("C", 1));
        ajouterA(_t1.addSecs(60), ligne("D", 2));
        socle::Horloge::reinitialiser();
        const std::vector<OrdLocale> lignes = attendre(OrdLocales::duMedecin(1));
        // A and C share a millisecond and B comes one later, hence B first, then C, inserted after
        // A, then A. D is the newest row, so a missing filter on the doctor would put it at the
        // head.
        QCOMPARE(ids(lignes), QStringList({u"B"_s, u"C"_s, u"A"_s}));
        QCOMPARE(lignes[2].creeLe(), u"2026-06-01T10:00:00.005Z"_s);
        QCOMPARE(lignes[2].resume(), u"SV1\nresume"_s);
        QCOMPARE(lignes[2].statut(), u"attente"_s);
        QCOMPARE(QString::fromStdString(lignes[2].carte().dump()),
                 uR"({"id":"A","statut":"valide"})"_s);
    }

    // A refused upload: statut and code change, nothing else; the row still lists and
    // shows as a waiting prescription with its refusal code.
    void marquerErreur() {
        // The apostrophe would end a string literal early if the id were pasted into SQL text. The
        // insert, the update, the lookup and the deletion in this test all receive it.
        attendre(OrdLocales::ajouter(ligne("O'Brien", 1)));
        attendre(OrdLocales::marquerErreur(u"O'Brien"_s, u"deja_emise"_s));
        const std::optional<OrdLocale> lue = attendre(OrdLocales::parId(u"O'Brien"_s));
        QVERIFY(lue);
        QCOMPARE(lue->statut(), u"erreur"_s);
        QCOMPARE(lue->code(), u"deja_emise"_s);
        QCOMPARE(lue->pin(), u"0420"_s);
        QCOMPARE(lue->cleClient(), u"cle"_s);
        const Ordonnance ordonnance = lue->ordonnance();
        QVERIFY(ordonnance.enAttente());
        QCOMPARE(ordonnance.erreurEnvoi(), u"deja_emise"_s);
        QCOMPARE(ordonnance.id(), u"O'Brien"_s);
        QCOMPARE(attendre(OrdLocales::duMedecin(1)).size(), std::size_t(1));

        attendre(OrdLocales::supprimer(u"O'Brien"_s));
        QVERIFY(!attendre(OrdLocales::parId(u"O'Brien"_s)));
    }

    // Forgetting a doctor keeps the others' rows and empties the whole cache; an empty
    // value is empty bytes, a missing key nothing.
    void oublierMedecinEtCache() {
        attendre(OrdLocales::ajouter(ligne("A", 1)));
        attendre(OrdLocales::ajouter(ligne("B", 2)));
        attendre(OrdLocales::ecrireCache(u"profil"_s, QByteArray("{\"id\":1}")));
        attendre(OrdLocales::ecrireCache(u"image_logo"_s, QByteArray()));
        // The length is given because the value contains a zero byte, at which a constructor
        // without a length would stop. The second write uses the same key, so it must replace the
        // first value instead of failing on the primary key.
        attendre(OrdLocales::ecrireCache(u"image_cachet"_s, QByteArray("a\0b", 3)));
        attendre(OrdLocales::ecrireCache(u"image_cachet"_s, QByteArray("\0c\0", 3)));

        const std::optional<QByteArray> vide = attendre(OrdLocales::lireCache(u"image_logo"_s));
        QVERIFY(vide && vide->isEmpty());
        // The fallback "x" differs from the expected bytes, so a missing entry fails the
        // comparison.
        QCOMPARE(attendre(OrdLocales::lireCache(u"image_cachet"_s)).value_or("x"),
                 QByteArray("\0c\0", 3));
        QVERIFY(!attendre(OrdLocales::lireCache(u"image_signature"_s)));

        attendre(OrdLocales::oublierMedecin(1));
        QVERIFY(attendre(OrdLocales::duMedecin(1)).empty());
        QCOMPARE(ids(attendre(OrdLocales::duMedecin(2))), QStringList({u"B"_s}));
        QVERIFY(!attendre(OrdLocales::lireCache(u"profil"_s)));
        QVERIFY(!attendre(OrdLocales::lireCache(u"image_logo"_s)));
    }

    // A store damaged further in (noise over a later page) is set aside, and what can
    // still be read is carried into a new one: the prescription waiting to be sent is
    // there, whole, with most of the cache; the user is to be told once.
    void fichierEndommage_lignesReprises() {
        base_chiffree::oublierBasesReprises();
        // The prescription is written first and followed by 60 values of 3000 bytes, about 180,000
        // bytes in total. Three quarters of the way into the file is therefore expected to fall
        // among the cached values, far from the prescription.
        attendre(OrdLocales::ajouter(ligne("attente", 12)));
        for (int i = 0; i < 60; ++i)
            attendre(OrdLocales::ecrireCache(u"image_%1"_s.arg(i), QByteArray(3000, 'a' + i % 26)));
        attendre(OrdLocales::fermer());
        const QString chemin = _banc.dossier().filePath(OrdLocales::nomFichier());
        {
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::ReadWrite));
            QVERIFY(fichier.seek(fichier.size() * 3 / 4));
            QByteArray bruit(8192, '\0');
            // A fixed seed gives the same noise on each run, so the number of lost values does not
            // vary from one run to the next.
            QRandomGenerator generateur(45);
            for (char& octet : bruit)
                octet = char(generateur.bounded(256));
            QCOMPARE(fichier.write(bruit), bruit.size());
        }

        // This is the first access after the damage, so the recovery has to take place inside the
        // store's own opening, and the caller simply receives the row.
        const std::optional<OrdLocale> reprise = attendre(OrdLocales::parId(u"attente"_s));
        QVERIFY(reprise);
        QCOMPARE(reprise->medecinId(), 12);
        QCOMPARE(reprise->statut(), u"attente"_s);
        QCOMPARE(reprise->pin(), u"0420"_s);
        QCOMPARE(reprise->resume(), u"SV1\nresume"_s);
        QCOMPARE(QString::fromStdString(reprise->carte().dump()),
                 uR"({"id":"attente","statut":"valide"})"_s);
        int images = 0;
        for (int i = 0; i < 60; ++i)
            if (attendre(OrdLocales::lireCache(u"image_%1"_s.arg(i))) ==
                QByteArray(3000, 'a' + i % 26))
                ++images;
        // Fewer than 60 shows that the noise really destroyed something; at least 50 shows that
        // the loss stayed near it. A value counts only when its 3000 bytes match exactly.
        QVERIFY2(images >= 50 && images < 60, qPrintable(QString::number(images)));
        const QFileInfo info(chemin);
        QCOMPARE(info.dir().entryList({info.fileName() + u".illisible-*"_s}, QDir::Files).size(),
                 1);
        QCOMPARE(base_chiffree::basesReprises().valeur(), QStringList{OrdLocales::nomFichier()});
        base_chiffree::oublierBasesReprises();
    }

    // Callers that arrive while the file is first opened share that opening.
    void premiereOuvertureCommune() {
        auto ouvertures = _banc.compterOuvertures();
        auto premiere = OrdLocales::lireCache(u"profil"_s);
        auto seconde = OrdLocales::duMedecin(1);
        (void)attendre(std::move(premiere));
        (void)attendre(std::move(seconde));
        // Counting is stopped before the comparison, because a failing QCOMPARE returns at once
        // and would leave it switched on.
        _banc.arreterDeCompter();
        QCOMPARE(ouvertures->load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOrdLocales)
#include "test_ord_locales.moc"
