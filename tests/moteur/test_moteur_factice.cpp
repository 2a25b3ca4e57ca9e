// The stand-in engine: its journal, its switches, its channels, and a C program built on
// the engine's header alone that runs on it without any Qt library.

#include "reponse_canal.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <moteur_factice/moteur_factice.h>

using namespace Qt::StringLiterals;

namespace {

// Runs once for each call of a next-frame callback; donnees must point to an int that outlives the
// registration.
void compter(void* donnees) {
    ++*static_cast<int*>(donnees);
}

// Ignores the method name, so any method on a channel using it succeeds with its own arguments.
void echo(const char*, const char* arguments, MoteurReponseRef reponse, void*) {
    MoteurReponseSucces(reponse, arguments);
}

// The shared libraries an ELF file asks for (its DT_NEEDED entries).
QStringList bibliothequesRequises(const QString& chemin) {
    // Failures come back as one entry starting with '<', a mark that programmeC looks for. An
    // empty list would wrongly read as a file with no dependencies.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {u"<illisible>"_s};
    const QByteArray elf = fichier.readAll();
    // Copies a field of 2, 4 or 8 bytes into the low end of a zeroed 64-bit value, which relies on
    // the host being little-endian too: bytes 40 00 in hexadecimal give 64. A field outside the
    // file reads as 0, which matches neither tag searched for below. memcpy avoids any alignment
    // requirement.
    const auto lire = [&elf](qsizetype position, int taille) -> quint64 {
        quint64 valeur = 0;
        if (position < 0 || position + taille > elf.size())
            return 0;
        std::memcpy(&valeur, elf.constData() + position, size_t(taille)); // little-endian
        return valeur;
    };
    // 64-bit, little-endian files only: those of this build.
    if (!elf.startsWith("\x7f"
                        "ELF") ||
        elf.size() < 64 || elf[4] != 2 || elf[5] != 1)
        return {u"<pas un ELF 64 bits>"_s};
    // From the ELF header: the file offset of the section table, the size of one entry, and the
    // number of entries.
    const quint64 sections = lire(0x28, 8);
    const quint64 tailleSection = lire(0x3A, 2);
    const quint64 nombreSections = lire(0x3C, 2);
    QStringList requises;
    for (quint64 i = 0; i < nombreSections; ++i) {
        // With a table at 4096 and 64-byte entries, section 2 has its header at 4096 + 2 * 64 =
        // 4224.
        const qsizetype section = qsizetype(sections + i * tailleSection);
        if (lire(section + 4, 4) != 6) // SHT_DYNAMIC
            continue;
        // File offset and byte size of the dynamic section's contents, taken from its header.
        const qsizetype debut = qsizetype(lire(section + 0x18, 8));
        const qsizetype taille = qsizetype(lire(section + 0x20, 8));
        // The header's link field holds the index of the string table's section. That index is
        // turned into a header position in the same way as above, and the offset read there is
        // where the library names start.
        const qsizetype chaines = qsizetype(
            lire(qsizetype(sections + lire(section + 0x28, 4) * tailleSection) + 0x18, 8));
        // Each entry is 16 bytes, an 8-byte tag then an 8-byte value. The bound admits whole
        // entries only: a size of 40 would give two and leave the last 8 bytes unread.
        for (qsizetype entree = debut; entree + 16 <= debut + taille; entree += 16) {
            // For this tag the value is an offset into the string table, where the name runs up to
            // its terminating zero byte.
            if (lire(entree, 8) == 1) // DT_NEEDED
                requises << QString::fromLatin1(elf.constData() + chaines + lire(entree + 8, 8));
        }
    }
    return requises;
}

} // namespace

class TestMoteurFactice final : public QObject {
    Q_OBJECT

    QTemporaryDir _dossier;
    QString _journal;
    int _numero = 0;

    // Reads the file again at each call, so it reflects what has been written so far. Skipping
    // empty parts drops the piece after the final line break; a journal that cannot be opened
    // gives an empty list, which fails the comparisons.
    QStringList lignes() const {
        QFile fichier(_journal);
        if (!fichier.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(_dossier.isValid()); }

    void init() {
        // init runs before each test function and each data row, so every one gets its own file
        // (journal-1.txt, then journal-2.txt) and no lines carry over.
        _journal = _dossier.filePath(u"journal-%1.txt"_s.arg(++_numero));
        // A child process inherits this variable, which is how programmeC finds the C program's
        // lines in the same journal.
        qputenv(MOTEUR_FACTICE_JOURNAL, _journal.toLocal8Bit());
        // Environment changes last for the whole process: without these resets, the switch set by
        // sansVue would still apply to the tests after it.
        qunsetenv(MOTEUR_FACTICE_SANS_VUE);
        qunsetenv(MOTEUR_FACTICE_DPI);
        qunsetenv(MOTEUR_FACTICE_FERMER);
    }

    void journalDuDemarrage() {
        // What the runner does at start-up and on closing, line by line.
        const char* const arguments[] = {"--essai", "é"};
        // The values follow the order of the structure's fields, and the count of 2 must match the
        // length of the arguments array.
        MoteurProjet projet{"data/assets", "data/icudtl.dat", "data/app.so", nullptr, 2, arguments};
        MoteurControleurVueRef controleur =
            MoteurControleurVueCreer(1280, 760, MoteurCreer(&projet));
        MoteurMoteurRef moteur = MoteurControleurVueMoteur(controleur);
        QVERIFY(moteur != nullptr);
        QVERIFY(MoteurVueFenetreNative(MoteurControleurVueVue(controleur)) != nullptr);
        // The order of names here fixes the order of the journal: each turn writes a registrar
        // line, then a handler line.
        for (const char* nom :
             {"selecteur_fichiers", "stockage_securise", "impression", "lanceur_url"}) {
            const QByteArray canal = QByteArray("sorvane/") + nom;
            MoteurMessagerDefinirGestionnaire(
                MoteurRegistrarMessager(MoteurObtenirRegistrar(moteur, nom)), canal.constData(),
                &echo, nullptr);
        }
        // One registrar per name.
        QCOMPARE(MoteurObtenirRegistrar(moteur, "impression"),
                 MoteurObtenirRegistrar(moteur, "impression"));
        int images = 0;
        MoteurDefinirRappelProchaineImage(moteur, &compter, &images);
        MoteurControleurVueForcerRedessin(controleur);
        QCOMPARE(images, 0); // not before a frame
        // The returned number is that of callbacks run, not frames drawn: the second call returns
        // 0 because the callback was used up, yet its frame is still journalled.
        QCOMPARE(MoteurFacticeDessinerImage(), 1);
        QCOMPARE(MoteurFacticeDessinerImage(), 0); // once
        QCOMPARE(images, 1);
        MoteurRechargerPolicesSysteme(moteur);
        MoteurControleurVueDetruire(controleur);
        QCOMPARE(MoteurFacticeDessinerImage(), 0); // no engine left

        // The two extra "registrar impression" lines come from the comparison above: asking for a
        // known registrar is journalled again. There are two "image" lines for three draw calls,
        // since the last one came after the engine was destroyed.
        const QStringList attendu{u"moteur data/app.so"_s,
                                  u"argument --essai"_s,
                                  u"argument é"_s,
                                  u"controleur 1280 760"_s,
                                  u"registrar selecteur_fichiers"_s,
                                  u"gestionnaire sorvane/selecteur_fichiers"_s,
                                  u"registrar stockage_securise"_s,
                                  u"gestionnaire sorvane/stockage_securise"_s,
                                  u"registrar impression"_s,
                                  u"gestionnaire sorvane/impression"_s,
                                  u"registrar lanceur_url"_s,
                                  u"gestionnaire sorvane/lanceur_url"_s,
                                  u"registrar impression"_s,
                                  u"registrar impression"_s,
                                  u"prochaine_image"_s,
                                  u"redessin"_s,
                                  u"image"_s,
                                  u"image"_s,
                                  u"polices"_s,
                                  u"detruire"_s};
        QCOMPARE(lignes(), attendu);
    }

    void sansVue() {
        // Must be set before the controller is created, which is when the missing view shows.
        qputenv(MOTEUR_FACTICE_SANS_VUE, "1");
        MoteurControleurVueRef controleur =
            MoteurControleurVueCreer(800, 600, MoteurCreer(nullptr));
        QVERIFY(controleur != nullptr);
        QVERIFY(MoteurControleurVueMoteur(controleur) == nullptr);
        QVERIFY(MoteurControleurVueVue(controleur) == nullptr);
        QCOMPARE(QByteArray(MoteurControleurVueErreur(controleur)),
                 QByteArray(MOTEUR_FACTICE_ERREUR_SANS_VUE));
        QCOMPARE(MoteurFacticeDessinerImage(), 0);
        MoteurControleurVueDetruire(controleur);
        // Without a project the engine's line carries no module name. The failed controller still
        // has to be destroyed, and that is journalled as usual.
        QCOMPARE(lignes(),
                 (QStringList{u"moteur"_s, u"controleur 800 600"_s, u"sans_vue"_s, u"detruire"_s}));
    }

    void fermetureApresPremiereImage() {
        // With this switch, the journal gains a "fermeture" line after the first frame.
        qputenv(MOTEUR_FACTICE_FERMER, "1");
        MoteurControleurVueRef controleur = MoteurControleurVueCreer(10, 10, MoteurCreer(nullptr));
        int images = 0;
        MoteurDefinirRappelProchaineImage(MoteurControleurVueMoteur(controleur), &compter, &images);
        MoteurFacticeDessinerImage();
        // The second frame shows that neither the callback nor the closing is repeated.
        MoteurFacticeDessinerImage();
        MoteurControleurVueDetruire(controleur);
        QCOMPARE(images, 1);
        // The first two lines, for the engine and the controller, are skipped.
        QCOMPARE(lignes().mid(2), (QStringList{u"prochaine_image"_s, u"image"_s, u"fermeture"_s,
                                               u"image"_s, u"detruire"_s}));
    }

    void dpi_data() {
        QTest::addColumn<QByteArray>("valeur"); // null: unset
        QTest::addColumn<unsigned>("dpi");
        // The scales are relative to 96: 150 % is 96 * 1.5 = 144, and 125 % is 96 * 1.25 = 120.
        QTest::newRow("par défaut") << QByteArray() << 96u;
        QTest::newRow("150 %") << QByteArray("144") << 144u;
        QTest::newRow("125 %") << QByteArray("120") << 120u;
        // The whole value must be a number: "144dpi" falls back to 96 rather than being read as
        // 144, and zero is refused in the same way.
        QTest::newRow("illisible") << QByteArray("144dpi") << 96u;
        QTest::newRow("zéro") << QByteArray("0") << 96u;
    }

    void dpi() {
        QFETCH(QByteArray, valeur);
        QFETCH(unsigned, dpi);
        // init has already unset the variable, so the null row tests its absence and not an empty
        // value.
        if (!valeur.isNull())
            qputenv(MOTEUR_FACTICE_DPI, valeur);
        QCOMPARE(MoteurDpiMoniteur(nullptr), dpi);
    }

    void canaux() {
        // Calls and answers move only when the test delivers them; an answer given after
        // its engine stopped reaches nobody.
        MoteurMoteurRef moteur = MoteurCreer(nullptr);
        MoteurMessagerRef messager = MoteurObtenirMessager(moteur);
        MoteurMessagerDefinirGestionnaire(messager, "sorvane/essai", &echo, nullptr);
        ReponseCanal reponse;
        ReponseCanal inconnu;
        // Both calls only join a queue, so the two answer objects must stay alive until the
        // delivery below.
        MoteurMessagerAppeler(messager, "sorvane/essai", "m", "{\"a\":1}", &ReponseCanal::recevoir,
                              &reponse);
        MoteurMessagerAppeler(messager, "sorvane/rien", "m", "1", &ReponseCanal::recevoir,
                              &inconnu);
        QVERIFY(!reponse.recue);
        // Two calls and two answers, one from the handler and one for the unknown channel. A
        // single delivery also carries the answers produced while it runs.
        QCOMPARE(MoteurFacticeTraiterAppels(), 4);
        QVERIFY(reponse.recue && reponse.succes);
        QCOMPARE(reponse.resultat, QByteArray("{\"a\":1}"));
        QVERIFY(inconnu.recue && !inconnu.succes);
        QCOMPARE(inconnu.code, QByteArray(MOTEUR_ERREUR_CANAL_INCONNU));

        MoteurReponseRef gardee = nullptr;
        // This handler keeps the handle without answering, so the delivery below brings the call
        // but leaves tardive untouched.
        MoteurMessagerDefinirGestionnaire(
            messager, "sorvane/lent",
            [](const char*, const char*, MoteurReponseRef r, void* d) {
                *static_cast<MoteurReponseRef*>(d) = r;
            },
            &gardee);
        ReponseCanal tardive;
        MoteurMessagerAppeler(messager, "sorvane/lent", "m", "1", &ReponseCanal::recevoir,
                              &tardive);
        MoteurFacticeTraiterAppels();
        QVERIFY(gardee != nullptr);
        // Stopping comes between the delivery and the answer, which is the order under test;
        // messager must not be used from here on.
        MoteurDetruire(moteur);
        MoteurReponseSucces(gardee, "1");
        // Zero means that the late answer was not even queued, not merely that its callback was
        // skipped.
        QCOMPARE(MoteurFacticeTraiterAppels(), 0);
        QVERIFY(!tardive.recue);
    }

    void programmeC() {
        // A C program built on moteur.h alone runs on the stand-in...
        const QString programme = QString::fromLocal8Bit(qgetenv("SORVANE_PROGRAMME_C"));
        // An unset variable gives an empty path, which stops the test here with a clear cause
        // instead of a process that fails to start.
        QVERIFY(QFileInfo(programme).isExecutable());
        QProcess processus;
        processus.start(programme, {u"un"_s, u"deux"_s});
        QVERIFY(processus.waitForFinished(10000));
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        QCOMPARE(processus.exitCode(), 0);
        QCOMPARE(processus.readAllStandardOutput(), QByteArray("dpi 96\n"));
        // These lines were written by the child process. There is no "image" line because the
        // program asks for a redraw but never draws a frame, and its own name is not among the
        // arguments.
        QCOMPARE(lignes(), (QStringList{u"moteur data/app.so"_s, u"argument un"_s,
                                        u"argument deux"_s, u"controleur 1280 760"_s,
                                        u"registrar essai"_s, u"gestionnaire sorvane/essai"_s,
                                        u"prochaine_image"_s, u"redessin"_s, u"detruire"_s}));

        // ... and neither it nor the stand-in needs a Qt library.
        const QString bibliotheque = QString::fromLocal8Bit(qgetenv("SORVANE_MOTEUR_FACTICE_BIB"));
        const QStringList duProgramme = bibliothequesRequises(programme);
        QVERIFY2(duProgramme.contains(QFileInfo(bibliotheque).fileName()),
                 qPrintable(duProgramme.join(u' ')));
        for (const QString& fichier : {programme, bibliotheque}) {
            const QStringList requises = bibliothequesRequises(fichier);
            // This guard comes first because an empty list or an error mark would pass the search
            // for Qt below without proving anything.
            QVERIFY2(!requises.isEmpty() && !requises.first().startsWith(u'<'),
                     qPrintable(requises.join(u' ')));
            for (const QString& requise : requises)
                QVERIFY2(!requise.contains(u"Qt"_s, Qt::CaseInsensitive), qPrintable(requise));
        }
    }
};

// No window is needed here: the guiless variant provides a core application, so the tests run
// without a display.
QTEST_GUILESS_MAIN(TestMoteurFactice)
#include "test_moteur_factice.moc"
