// The icon fonts: Material glyphs by name, Font Awesome glyphs by code point in the solid
// and regular styles, drawn into icons.

#include "socle_ui/icones.h"

#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTest>

namespace {

// Whether the glyph's own font can draw it. Qt silently substitutes another family when one is
// missing, so the resolved family name is compared before asking about the character.
bool dansLaPolice(const Icones::Glyphe& glyphe) {
    const QRawFont brute = QRawFont::fromFont(glyphe.font(24));
    // The text is read as whole code points, and value(0) gives 0 instead of failing when the text
    // is empty.
    return brute.isValid() && brute.familyName() == Icones::famille(glyphe.police) &&
           brute.supportsCharacter(glyphe.texte.toUcs4().value(0));
}

// Whether the picture has any pixel that is not fully transparent.
bool dessine(const QPixmap& image) {
    // Converted once, outside the loops, because a QPixmap gives no direct access to its pixels.
    // An image without pixels falls through to false.
    const QImage pixels = image.toImage();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(pixels.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestIcones final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The fonts must be registered before any test looks up a family or draws, so this is done
        // once for the whole class.
        Icones::charger();
        Icones::charger(); // once is enough, twice is harmless
        QCOMPARE(Icones::famille(Icones::Police::material), u"Material Icons"_qs);
        QVERIFY(
            Icones::famille(Icones::Police::fontAwesomeSolide).startsWith(u"Font Awesome 5"_qs));
    }

    void material_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<uint>("code"); // 0: unknown
        QTest::newRow("home") << u"home"_qs << 0xE88Au;
        QTest::newRow("check") << u"check"_qs << 0xE5CAu;
        QTest::newRow("pest_control") << u"pest_control"_qs << 0xF0FAu;
        QTest::newRow("medication_outlined: le glyphe plein")
            << u"medication_outlined"_qs << 0xF033u;
        QTest::newRow("warning_amber_rounded") << u"warning_amber_rounded"_qs << 0xF083u;
        QTest::newRow("inconnu") << u"pas_une_icone"_qs << 0u;
        // A null name must behave like an unknown one and give an empty glyph.
        QTest::newRow("vide") << QString() << 0u;
    }
    void material() {
        QFETCH(QString, nom);
        QFETCH(uint, code);
        const Icones::Glyphe glyphe = Icones::material(nom);
        // An empty glyph has no character to look for in a font, so the row ends here.
        if (code == 0) {
            QVERIFY(glyphe.estVide());
            return;
        }
        // Comparing the whole list also checks that the text is one code point and nothing more.
        QCOMPARE(glyphe.texte.toUcs4(), QList<uint>{code});
        QCOMPARE(glyphe.police, Icones::Police::material);
        QVERIFY(dansLaPolice(glyphe));
    }

    void fontAwesome_data() {
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("solide");
        QTest::addColumn<bool>("present");
        QTest::newRow("comprimés") << 0xF490u << true << true;
        QTest::newRow("atome") << 0xF5D2u << true << true;
        QTest::newRow("hôpital, solide") << 0xF0F8u << true << true;
        QTest::newRow("hôpital, régulier") << 0xF0F8u << false << true;
        QTest::newRow("étoile, régulier") << 0xF005u << false << true;
        // The free regular style has no tablets: the two styles are two fonts.
        QTest::newRow("comprimés, régulier") << 0xF490u << false << false;
    }
    void fontAwesome() {
        QFETCH(uint, code);
        QFETCH(bool, solide);
        QFETCH(bool, present);
        const Icones::Glyphe glyphe = Icones::fontAwesome(code, solide);
        QCOMPARE(glyphe.texte.toUcs4(), QList<uint>{code});
        QCOMPARE(glyphe.police,
                 solide ? Icones::Police::fontAwesomeSolide : Icones::Police::fontAwesomeRegulier);
        // Presence is compared with the row's flag rather than required, so the row with a missing
        // character checks that it really is absent.
        QCOMPARE(dansLaPolice(glyphe), present);
    }

    void iconeEtEtiquette() {
        const Icones::Glyphe glyphe = Icones::material(u"home");
        // 24 logical pixels at a device ratio of 2.0 give 48 x 48 real ones, and the two sizes are
        // checked separately.
        const QPixmap image = Icones::pixmap(glyphe, 24, Qt::black, 2.0);
        QCOMPARE(image.deviceIndependentSize(), QSizeF(24, 24));
        QCOMPARE(image.size(), QSize(48, 48));
        QVERIFY(dessine(image));
        const QIcon icone = Icones::icone(Icones::fontAwesome(0xF005, false), Qt::red);
        QVERIFY(!icone.isNull());
        // A non-null icon could still paint nothing, so its pixels are examined as well.
        QVERIFY(dessine(icone.pixmap(30, 30)));
        // An unknown name gives an empty glyph, and this one must become a null icon that callers
        // can test, not a blank picture.
        QVERIFY(Icones::icone(Icones::material(u"inconnu"), Qt::red).isNull());

        QLabel etiquette;
        // The label shows the glyph as ordinary text, so the text, family, pixel size and colour
        // must all be set together; the character alone in another font would not be the icon.
        Icones::montrer(&etiquette, glyphe, 30, Qt::blue);
        QCOMPARE(etiquette.text(), glyphe.texte);
        QCOMPARE(etiquette.font().family(), u"Material Icons"_qs);
        QCOMPARE(etiquette.font().pixelSize(), 30);
        QCOMPARE(etiquette.palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestIcones)
#include "test_icones.moc"
