// The printing plug-in: PDF bytes made here are printed through the module's call, with
// the print dialog replaced by a printer that writes a PDF file; bad bytes never reach a
// dialog; the real dialog is window-modal, alone, and cancelling answers false.

#include "attendre.h"
#include "impression/impression_plugin.h"
#include "noyau/client_canal.h"
#include "reponse_canal.h"
#include "socle_ui/impression.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <list>

using namespace Qt::StringLiterals;

namespace {

// Two A5 pages, each with a black square in its own corner (points from the top left).
const QRect carrePage1(30, 30, 90, 90);
// Covers x 300 to 389 and y 475 to 564, which fits A5's roughly 420 by 595 points and stays clear
// of the first square. A swapped, repeated or blank page therefore shows up in the darkness
// checks.
const QRect carrePage2(300, 475, 90, 90);

QByteArray deuxPages() {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, {}));
    // At 72 dpi one device unit is one point, so the same rectangles serve for painting here and
    // for sampling in sombre().
    pdf.setResolution(72);
    QPainter peintre(&pdf);
    peintre.fillRect(carrePage1, Qt::black);
    pdf.newPage();
    peintre.fillRect(carrePage2, Qt::black);
    // Ending the painter writes the rest of the PDF into the buffer. It has to happen before the
    // return, otherwise the bytes handed back would lack the end of the document.
    peintre.end();
    return octets;
}

// Whether the middle of a square is dark on a page rendered at 72 dpi.
bool sombre(QPdfDocument& document, int page, const QRect& carre) {
    // The image gets one pixel per point, so a square's coordinates are also its pixel
    // coordinates. The middle of carrePage1, for example, is pixel (74, 74).
    const QImage image = document.render(page, document.pagePointSize(page).toSize());
    const QColor couleur = image.pixelColor(carre.center());
    // A transparent pixel can have a lightness of 0 and would pass for black, hence the test on
    // alpha as well.
    return couleur.alpha() > 200 && couleur.lightness() < 60;
}

// What the replacement of the dialog saw, and what it answers.
struct Choix {
    // Returned by choisir() as the user's decision; false plays a cancelled dialog.
    bool imprimer = true;
    QString sortie;
    // Stays at 0 when the plug-in refuses a request before asking for a printer, which is what
    // refuse() checks.
    int appels = 0;
    QString nomTache;
    QPageSize papier;

    // Static and typed with void pointers so that it can be registered as a plain callback.
    // donnees must be the Choix passed along with it in init(), and imprimante must point to a
    // QPrinter.
    static bool choisir(void* imprimante, void* donnees) {
        auto* choix = static_cast<Choix*>(donnees);
        auto* printer = static_cast<QPrinter*>(imprimante);
        ++choix->appels;
        // The job name and the paper are read before the printer is redirected, so they show what
        // the plug-in had set by the time it asked.
        choix->nomTache = printer->docName();
        choix->papier = printer->pageLayout().pageSize();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(choix->sortie);
        printer->setResolution(150);
        return choix->imprimer;
    }
};

// Searches the top-level widgets and skips hidden ones, so a dialog that is closed but not yet
// destroyed does not count as open. Returns null when there is none, which lets tests poll it for
// both opening and closing.
QPrintDialog* dialogueOuvert() {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* dialogue = qobject_cast<QPrintDialog*>(fenetre);
            dialogue && dialogue->isVisible())
            return dialogue;
    return nullptr;
}

} // namespace

// One engine serves the whole class, while init() gives each test a fresh Choix and output file.
// Tests either go through the module's coroutine or send raw JSON with appeler() and poll the
// recorded answer.
class TestImpressionPlugin final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;
    QTemporaryDir _dossier;
    QByteArray _pdf;
    Choix _choix;
    // A list, because emplace_back() leaves references to earlier elements valid. The address of
    // an element is handed out as the callback's data and must hold until its answer arrives.
    std::list<ReponseCanal> _reponses;

    // Returns at once, without waiting for the answer. The caller polls recue on the returned
    // reference, which makes it possible to keep one call pending while making another.
    ReponseCanal& appeler(const char* methode, const QByteArray& arguments) {
        ReponseCanal& reponse = _reponses.emplace_back();
        MoteurMessagerAppeler(MoteurObtenirMessager(_moteur), IMPRESSION_CANAL, methode,
                              arguments.constData(), &ReponseCanal::recevoir, &reponse);
        return reponse;
    }

    // The name goes into the JSON as it is, so it must not contain quotes, backslashes or control
    // characters.
    QByteArray demande(const QString& nom) const {
        return "{\"pdf\":\"" + _pdf.toBase64() + "\",\"nom\":\"" + nom.toUtf8() + "\"}";
    }

private Q_SLOTS:
    void initTestCase() {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QVERIFY(_dossier.isValid());
        _pdf = deuxPages();
        _moteur = MoteurCreer(nullptr);
        ImpressionPluginEnregistrer(MoteurObtenirRegistrar(_moteur, "impression"));
        // The module's calls, such as impression::imprimer(), need this messenger to reach the
        // engine that holds the plug-in.
        socle::ClientCanal::definirMessager(MoteurObtenirMessager(_moteur));
    }

    void cleanupTestCase() {
        // Cleared before the engine is destroyed, so the client does not keep a messenger
        // belonging to a dead engine.
        socle::ClientCanal::definirMessager(nullptr);
        MoteurDetruire(_moteur);
    }

    // Runs before each test and each data row. The counter gives every run its own file name, so
    // annule() cannot mistake an earlier output for its own.
    void init() {
        static int numero = 0;
        _choix = Choix{};
        _choix.sortie = _dossier.filePath(u"sortie-%1.pdf"_s.arg(++numero));
        ImpressionPluginRemplacerDialogue(&Choix::choisir, &_choix);
    }

    void cleanup() { ImpressionPluginRemplacerDialogue(nullptr, nullptr); }

    void imprime() {
        // Through the module's own call: two pages of the source's size, in order, under
        // the job's name.
        QCoro::Task<bool> impression = impression::imprimer(_pdf, u"ordonnance_AB12"_s);
        QVERIFY(attendre(std::move(impression)));
        QCOMPARE(_choix.appels, 1);
        QCOMPARE(_choix.nomTache, u"ordonnance_AB12"_s);
        QCOMPARE(_choix.papier.id(), QPageSize::A5); // the dialog opens on the document's paper

        QPdfDocument source;
        QBuffer tampon(&_pdf);
        QVERIFY(tampon.open(QIODevice::ReadOnly));
        source.load(&tampon);
        QPdfDocument imprime;
        QCOMPARE(imprime.load(_choix.sortie), QPdfDocument::Error::None);
        QCOMPARE(imprime.pageCount(), 2);
        QCOMPARE(imprime.metaData(QPdfDocument::MetaDataField::Title).toString(),
                 u"ordonnance_AB12"_s);
        for (int page = 0; page < 2; ++page) {
            const QSizeF attendu = source.pagePointSize(page);
            const QSizeF obtenu = imprime.pagePointSize(page);
            // One point of tolerance absorbs rounding: A5 is 148 mm wide, or about 419.5 points,
            // which may come back as 420.
            QVERIFY2(
                qAbs(obtenu.width() - attendu.width()) < 1.0 &&
                    qAbs(obtenu.height() - attendu.height()) < 1.0,
                qPrintable(
                    u"page %1 : %2 x %3"_s.arg(page).arg(obtenu.width()).arg(obtenu.height())));
        }
        // Each page must show its own square and lack the other's, so pages printed in the wrong
        // order or on top of each other fail.
        QVERIFY(sombre(imprime, 0, carrePage1));
        QVERIFY(!sombre(imprime, 0, carrePage2));
        QVERIFY(sombre(imprime, 1, carrePage2));
        QVERIFY(!sombre(imprime, 1, carrePage1));
    }

    void annule() {
        _choix.imprimer = false;
        ReponseCanal& reponse = appeler("imprimer", demande(u"ordonnance"_s));
        QTRY_VERIFY(reponse.recue);
        // Cancelling is a successful call whose result is false, not an error.
        QVERIFY(reponse.succes);
        QCOMPARE(reponse.resultat, QByteArray("false"));
        // choisir() had already set this output name, so the missing file shows that nothing was
        // printed after the refusal.
        QVERIFY(!QFile::exists(_choix.sortie));
    }

    void refuse_data() {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QByteArray>("code");
        const QByteArray invalides(MOTEUR_ERREUR_ARGUMENTS);
        const QByteArray illisible(IMPRESSION_ERREUR_PDF);
        const auto avecPdf = [](const QByteArray& octets) -> QByteArray {
            return "{\"pdf\":\"" + octets.toBase64() + "\",\"nom\":\"x\"}";
        };
        QTest::newRow("pas un PDF") << QByteArray("imprimer") << avecPdf("pas un pdf") << illisible;
        // The first 200 bytes lose the end of the file, where a PDF keeps the trailer a reader
        // starts from.
        QTest::newRow("PDF tronqué")
            << QByteArray("imprimer") << avecPdf(deuxPages().left(200)) << illisible;
        QTest::newRow("vide") << QByteArray("imprimer") << avecPdf({}) << illisible;
        QTest::newRow("pas du base64")
            << QByteArray("imprimer") << QByteArray("{\"pdf\":\"@@@\",\"nom\":\"x\"}") << invalides;
        QTest::newRow("pdf non texte")
            << QByteArray("imprimer") << QByteArray("{\"pdf\":12,\"nom\":\"x\"}") << invalides;
        QTest::newRow("sans nom") << QByteArray("imprimer") << QByteArray("{\"pdf\":\"\"}")
                                  << invalides;
        QTest::newRow("JSON illisible") << QByteArray("imprimer") << QByteArray("{") << invalides;
        QTest::newRow("autre méthode")
            << QByteArray("apercu") << QByteArray("{}") << QByteArray(MOTEUR_ERREUR_NON_IMPLEMENTE);
    }

    void refuse() {
        // Refused before any dialog or printer is involved.
        QFETCH(QByteArray, methode);
        QFETCH(QByteArray, arguments);
        QFETCH(QByteArray, code);
        ReponseCanal& reponse = appeler(methode.constData(), arguments);
        QTRY_VERIFY(reponse.recue);
        QVERIFY(!reponse.succes);
        QCOMPARE(reponse.code, code);
        QCOMPARE(_choix.appels, 0);
    }

    void peutImprimer() {
        QCoro::Task<bool> question = impression::peutImprimer();
        // The expected value comes from the machine itself, so the test holds with or without an
        // installed printer.
        QCOMPARE(attendre(std::move(question)), !QPrinterInfo::availablePrinterNames().isEmpty());
    }

    void dialogueReel() {
        // The platform's dialog: modal to the window, one at a time, cancel answers false.
        ImpressionPluginRemplacerDialogue(nullptr, nullptr);
        ReponseCanal& premiere = appeler("imprimer", demande(u"ordonnance_AB12"_s));
        QTRY_VERIFY(dialogueOuvert() != nullptr);
        QPrintDialog* dialogue = dialogueOuvert();
        QCOMPARE(dialogue->windowModality(), Qt::WindowModal);
        QCOMPARE(dialogue->printer()->docName(), u"ordonnance_AB12"_s);
        QCOMPARE(dialogue->maxPage(), 2);

        // Must be registered before the call that triggers the warning. The test also fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"déjà ouvert"_s));
        ReponseCanal& seconde = appeler("imprimer", demande(u"autre"_s));
        QTRY_VERIFY(seconde.recue);
        QCOMPARE(seconde.code, QByteArray(IMPRESSION_ERREUR_OCCUPE));
        // Refusing the second request must leave the first one pending, with its dialog still
        // open.
        QVERIFY(!premiere.recue);

        dialogue->reject();
        QTRY_VERIFY(premiere.recue);
        QVERIFY(premiere.succes);
        QCOMPARE(premiere.resultat, QByteArray("false"));
        QTRY_VERIFY(dialogueOuvert() == nullptr);
    }
};

QTEST_MAIN(TestImpressionPlugin)
#include "test_impression_plugin.moc"
