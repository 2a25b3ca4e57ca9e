#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

class QLabel;

// The two icon fonts of the application, built in as resources: Material Icons (glyphs
// named as in its code point list, "home", "medication") and Font Awesome Free 5, solid
// and regular styles (glyphs given by code point, 0xF0F8).
class Icones final {
public:
    Icones() = delete;

    enum class Police { material, fontAwesomeSolide, fontAwesomeRegulier };

    // One glyph: its text (one character) and the font it is drawn with. Empty when the
    // name is unknown.
    struct Glyphe {
        QString texte;
        Police police = Police::material;

        bool estVide() const { return texte.isEmpty(); }
        // The glyph's font at a size in logical pixels.
        QFont font(qreal taillePixels) const { return Icones::font(police, taillePixels); }
    };

    // Registers the fonts with the font database; once per process (later calls do
    // nothing). The other functions call it themselves.
    static void charger();

    // A Material Icons glyph by name. A name with the suffix "_outlined", "_rounded" or
    // "_sharp" that the font does not know falls back to the plain glyph.
    static Glyphe material(QStringView nom);
    // A Font Awesome glyph by code point, solid or regular style.
    static Glyphe fontAwesome(char32_t codePoint, bool solide = true);

    static QFont font(Police police, qreal taillePixels);
    // Family name of a font, as registered (empty if its file could not be loaded).
    static QString famille(Police police);

    // An icon drawing the glyph in couleur at whatever size it is asked for (greyed
    // when disabled).
    static QIcon icone(const Glyphe& glyphe, const QColor& couleur);
    // The glyph drawn into a square of taillePixels logical pixels.
    static QPixmap pixmap(const Glyphe& glyphe, int taillePixels, const QColor& couleur,
                          qreal rapportPixels = 1.0);
    // Shows the glyph in a label: its font at taillePixels, its text, couleur.
    static void montrer(QLabel* etiquette, const Glyphe& glyphe, qreal taillePixels,
                        const QColor& couleur);
    // Draws the glyph centred in zone, scaled down if it is wider than zone.
    static void dessiner(QPainter& peintre, const QRectF& zone, const Glyphe& glyphe,
                         const QColor& couleur);
};
