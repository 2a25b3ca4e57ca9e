// Picture picking for uploads, through a fake file selector on the channel and pictures
// made here: shrinking to the pixel limit as PNG, JPEG and PNG kept as they are within it,
// the naming rule, the byte limit, and the messages of every failure.

#include "aides_ecran.h"
#include "attendre.h"
#include "ecrans/ordonnances/commun/ord_photo.h"
#include "faux_selecteur_fichiers.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The type matters in choix_data: a row's value must have exactly its column's type, and 5 * unMio
// stays a qint64 where a plain literal would be an int.
constexpr qint64 unMio = 1024 * 1024;
const QString ouverture = u"Impossible d'ouvrir l'appareil photo ou la galerie."_s;
const QString volume = u"Fichier trop volumineux."_s;

// A picture of w by h with some detail (a plain one would compress to almost nothing).
QByteArray image(int largeur, int hauteur, const char* format) {
    // The pixels of a new QImage are uninitialised, so the gradient has to cover the whole
    // rectangle before anything else is drawn.
    QImage dessin(largeur, hauteur, QImage::Format_RGB32);
    QPainter peintre(&dessin);
    QLinearGradient degrade(0, 0, largeur, hauteur);
    degrade.setColorAt(0, QColor(3, 106, 156));
    degrade.setColorAt(1, QColor(250, 220, 120));
    peintre.fillRect(dessin.rect(), degrade);
    peintre.setPen(Qt::black);
    // Each line runs from (x, 0) to (largeur - x, hauteur), so all of them cross at the centre. A
    // picture less than 38 pixels wide gets just the diagonal at x = 0.
    for (int x = 0; x < largeur; x += 37)
        peintre.drawLine(x, 0, largeur - x, hauteur);
    // The painter has to let go of the image before it is encoded.
    peintre.end();
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, format);
    if (!ecrivain.write(dessin))
        qFatal("cannot write %s: %s", format, qPrintable(ecrivain.errorString()));
    return octets;
}

// A flat grey JPEG: quick to make and to encode at any size.
QByteArray jpegUni(int largeur, int hauteur) {
    // One byte per pixel: 9000 × 8000 takes 72 MB here, where the 32-bit format used by image()
    // would need 288 MB.
    QImage gris(largeur, hauteur, QImage::Format_Grayscale8);
    gris.fill(140);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (!QImageWriter(&tampon, "jpeg").write(gris))
        qFatal("cannot write a JPEG");
    return octets;
}

// The header of a BMP claiming w by h pixels, with no pixels after it.
QByteArray enTeteBmp(qint32 largeur, qint32 hauteur) {
    // 54 bytes are the 14 of the file header and the 40 of the info header. Fields not written
    // below stay zero, among them the compression, where zero means uncompressed.
    QByteArray octets(54, '\0');
    octets[0] = 'B';
    octets[1] = 'M';
    auto ecrire32 = [&octets](int position, quint32 valeur) {
        // BMP fields are little-endian on every host, and offsets such as 2 or 10 are not aligned
        // for a 32-bit store, which this call copes with.
        qToLittleEndian(valeur, octets.data() + position);
    };
    ecrire32(2, 54);  // file size (as small as it is)
    ecrire32(10, 54); // pixels start
    ecrire32(14, 40); // info header size
    ecrire32(18, static_cast<quint32>(largeur));
    ecrire32(22, static_cast<quint32>(hauteur));
    // The type is spelled out because the literal is an int: without it four bytes would be
    // written into a two-byte field.
    qToLittleEndian<quint16>(1, octets.data() + 26);  // planes
    qToLittleEndian<quint16>(24, octets.data() + 28); // bits per pixel
    return octets;
}

// Decodes the picture instead of trusting the size its header announces, and reports the format
// found in the data, so that choix can tell a real PNG from a file merely named .png.
QSize tailleDe(const QByteArray& octets, QByteArray* format) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon);
    *format = lecteur.format(); // read from the content, before the handler goes
    return lecteur.read().size();
}

} // namespace

class TestOrdPhoto final : public QObject {
    Q_OBJECT

    FauxSelecteurFichiers _selecteur;
    // Shared by every test of the run and removed with the object. Names may be reused: the two
    // cachet.jpg rows write the same path one after the other.
    QTemporaryDir _dossier;

    QString ecrire(const QString& nom, const QByteArray& octets) {
        const QString chemin = _dossier.filePath(nom);
        QFile fichier(chemin);
        // Opening with WriteOnly truncates what an earlier row left. The byte count is compared so
        // that a partial write stops the run here and does not pass for a bad picture later.
        // QVERIFY cannot be used, as it returns without a value.
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
            qFatal("cannot write %s", qPrintable(chemin));
        return chemin;
    }

private Q_SLOTS:
    // A failure here skips all the tests. Without the WebP check, image() would abort the whole
    // program while choix_data builds its rows.
    void initTestCase() {
        QVERIFY(_dossier.isValid());
        QVERIFY2(QImageWriter::supportedImageFormats().contains("webp"),
                 "WebP needs the package qt6-image-formats-plugins");
    }
    // Runs before each test and each data row. Clearing the recorded calls is what lets tests
    // expect exactly one, and the language must be put back because some tests leave English or
    // German behind.
    void init() {
        appliquerLangue(u"fr"_s);
        _selecteur.vider();
        _selecteur.definirChoix({});
        _selecteur.definirErreur({});
    }

    void choix_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<qint64>("maxOctets");
        QTest::addColumn<double>("maxCote");
        QTest::addColumn<QString>("nomAttendu"); // empty: no picture
        QTest::addColumn<QSize>("taille");       // of the result
        QTest::addColumn<bool>("inchange");      // the file's own bytes
        QTest::addColumn<QString>("message");

        // The longer side sets the scale: 1200 / 4000 = 0.3, and 3000 × 0.3 = 900.
        QTest::newRow("JPEG 4000×3000 → PNG 1200×900")
            << u"IMG_0001.JPG"_s << image(4000, 3000, "jpeg") << unMio << 1200.0
            << u"IMG_0001.png"_s << QSize(1200, 900) << false << QString();
        // One pixel over is enough to shrink. The height becomes 601 × 1200 / 1201 = 600.4996,
        // just under the half, so it rounds down to 600.
        QTest::newRow("1201×601 → 1200×600")
            << u"plan.png"_s << image(1201, 601, "png") << unMio << 1200.0 << u"plan.png"_s
            << QSize(1200, 600) << false << QString();
        // Encoded once for two rows, since both byte limits are taken from its exact size. A file
        // of exactly maxOctets is accepted, and one byte less in the limit refuses it without
        // trying a smaller encoding.
        const QByteArray limite = image(1200, 800, "jpeg");
        QTest::newRow("JPEG à la limite, tel quel")
            << u"cachet.jpg"_s << limite << qint64(limite.size()) << 1200.0 << u"cachet.jpg"_s
            << QSize(1200, 800) << true << QString();
        QTest::newRow("JPEG d'un octet de trop")
            << u"cachet.jpg"_s << limite << qint64(limite.size() - 1) << 1200.0 << QString()
            << QSize() << false << volume;
        // Being within the pixel limit does not keep a BMP as it is: it is encoded again as PNG,
        // at the same size.
        QTest::newRow("BMP 900×900 → PNG de même taille")
            << u"scan.bmp"_s << image(900, 900, "bmp") << 5 * unMio << 1200.0 << u"scan.png"_s
            << QSize(900, 900) << false << QString();
        QTest::newRow("WebP sans extension")
            << u"scan"_s << image(640, 480, "webp") << unMio << 1200.0 << u"scan.png"_s
            << QSize(640, 480) << false << QString();
        QTest::newRow("dernière extension seule")
            << u"photo.final.jpeg"_s << image(2000, 1000, "jpeg") << unMio << 1200.0
            << u"photo.final.png"_s << QSize(1200, 600) << false << QString();
        // A leading dot does not start an extension. Treating it as one would reduce the name to
        // ".png".
        QTest::newRow("point en tête") << u".hidden"_s << image(300, 200, "bmp") << unMio << 1200.0
                                       << u".hidden.png"_s << QSize(300, 200) << false << QString();
        // The byte limit applies to the result: the picture is first brought to 1200 × 1200, and
        // that PNG is still over 1000 bytes.
        QTest::newRow("PNG réduit encore trop lourd")
            << u"grand.png"_s << image(2400, 2400, "png") << qint64(1000) << 1200.0 << QString()
            << QSize() << false << volume;
        QTest::newRow("fichier vide") << u"vide.jpg"_s << QByteArray() << unMio << 1200.0
                                      << QString() << QSize() << false << ouverture;
        // The PNG signature is genuine, so the content is recognised as PNG and the failure comes
        // from decoding what follows.
        QTest::newRow("pas une image")
            << u"note.png"_s << QByteArray("\x89PNG\r\n\x1a\n garbage") << unMio << 1200.0
            << QString() << QSize() << false << ouverture;
        // 72 megapixels: the whole picture would take more than the allocation limit, the
        // JPEG decoder reads it straight at a fraction of its size.
        QTest::newRow("photo de 9000×8000 réduite")
            << u"DSC_0042.JPG"_s << jpegUni(9000, 8000) << unMio << 1200.0 << u"DSC_0042.png"_s
            << QSize(1200, 1067) << false << QString();
        // The file weighs 54 bytes and passes the byte limit, but it announces 400 million pixels,
        // more than 1 GB once decoded.
        QTest::newRow("en-tête au-delà de la limite d'allocation")
            << u"immense.bmp"_s << enTeteBmp(20000, 20000) << 5 * unMio << 2400.0 << QString()
            << QSize() << false << ouverture;
    }
    void choix() {
        QFETCH(QString, nom);
        QFETCH(QByteArray, contenu);
        QFETCH(qint64, maxOctets);
        QFETCH(double, maxCote);
        QFETCH(QString, nomAttendu);
        QFETCH(QSize, taille);
        QFETCH(bool, inchange);
        QFETCH(QString, message);

        FenetreTest f(new QWidget, {800, 600});
        const QWidget* page = f.navigateur->pageCourante();
        _selecteur.definirChoix(ecrire(nom, contenu));
        const std::optional<OrdPhoto> photo = attendre(choisirPhoto(page, maxOctets, maxCote));

        QCOMPARE(_selecteur.appels().size(), 1);
        QCOMPARE(_selecteur.appels().first().groupes,
                 QStringList{u"Images: jpg jpeg png bmp webp gif tif tiff apng"_s});
        // Compared before the early return, so that rows without a picture have their message
        // checked too, and rows with one are shown to display nothing.
        QCOMPARE(messageAffiche(page), message);
        if (nomAttendu.isEmpty()) {
            QVERIFY(!photo.has_value());
            return;
        }
        QVERIFY(photo.has_value());
        QCOMPARE(photo->nom, nomAttendu);
        QVERIFY(photo->octets.size() <= maxOctets);
        QByteArray format;
        QCOMPARE(tailleDe(photo->octets, &format), taille);
        if (inchange) {
            // Byte equality proves that the file was passed through: a JPEG encoded again at the
            // same size would still match on name and dimensions.
            QCOMPARE(photo->octets, contenu);
        } else {
            QCOMPARE(format, QByteArray("png"));
        }
    }

    // init() left the selector with neither a choice nor an error, which stands for a user who
    // backs out. The call count shows that the selector was really asked.
    void annule() {
        FenetreTest f(new QWidget, {800, 600});
        const QWidget* page = f.navigateur->pageCourante();
        QVERIFY(!attendre(choisirPhoto(page, unMio, 1200)).has_value());
        QCOMPARE(_selecteur.appels().size(), 1);
        QVERIFY(messageAffiche(page).isEmpty()); // silent
    }

    void selecteurEnPanne() {
        appliquerLangue(u"en"_s);
        FenetreTest f(new QWidget, {800, 600});
        const QWidget* page = f.navigateur->pageCourante();
        // With an error set, the missing choice is no longer a silent cancellation: the user is
        // told.
        _selecteur.definirErreur(u"occupe"_s);
        QVERIFY(!attendre(choisirPhoto(page, unMio, 1200)).has_value());
        QCOMPARE(messageAffiche(page), u"Could not open the camera or the gallery."_s);
    }

    void fichierIlisible() {
        appliquerLangue(u"de"_s);
        FenetreTest f(new QWidget, {800, 600});
        const QWidget* page = f.navigateur->pageCourante();
        // Nothing writes this path, so the selector succeeds and the reading fails. The user gets
        // the same text as when the selector itself fails.
        _selecteur.definirChoix(_dossier.filePath(u"disparu.jpg"_s));
        QVERIFY(!attendre(choisirPhoto(page, unMio, 1200)).has_value());
        QCOMPARE(messageAffiche(page), u"Kamera oder Galerie konnte nicht geöffnet werden."_s);
    }

    void tropLourdEnAnglaisEtAllemand() {
        const QString chemin = ecrire(u"lourd.jpg"_s, image(800, 600, "jpeg"));
        for (const auto& [langue, attendu] :
             {std::pair{u"en"_s, u"File too large."_s}, std::pair{u"de"_s, u"Datei zu groß."_s}}) {
            appliquerLangue(langue);
            // A new window for each language, so that the message read below cannot be the one
            // from the previous round.
            FenetreTest f(new QWidget, {800, 600});
            const QWidget* page = f.navigateur->pageCourante();
            _selecteur.definirChoix(chemin);
            QVERIFY(!attendre(choisirPhoto(page, 100, 1200)).has_value());
            QCOMPARE(messageAffiche(page), attendu);
        }
    }

    void vueFermeeEntreTemps() {
        // The view went away while the picture was read: no message, no crash.
        auto* vue = new QWidget;
        // An empty file is a failure that shows a message when the view is alive, as the "fichier
        // vide" row checks. That makes the deleted view matter here.
        _selecteur.definirChoix(ecrire(u"vide2.jpg"_s, {}));
        auto tache = choisirPhoto(vue, unMio, 1200);
        delete vue;
        QVERIFY(!attendre(std::move(tache)).has_value());
    }

    void arrondi() {
        // Halves away from zero: 3 × 0.5 = 1.5 gives 2.
        const auto resultat = ord_photo::adapter(image(4, 3, "bmp"), u"x.bmp"_s, 2.0);
        QVERIFY(resultat.has_value());
        QByteArray format;
        QCOMPARE(tailleDe(resultat->first, &format), QSize(2, 2));
    }
};

// Supplies main() with the application object and runs the slots. The .moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOrdPhoto)
#include "test_ord_photo.moc"
