#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

// The application's one light theme, with the toolkit's standard grey swatch as primary
// colour. It serves the system's light and dark modes alike (no dark theme exists).
// Fonts and the other colours are the toolkit's defaults, but for the few colours that
// several screens draw with, named below.
// Every text size of the screens is in logical pixels and set through police(), never in
// points: a point is 4/3 of a pixel at 96 dpi, so a size given in points comes out a third
// too large.
class Theme final {
public:
    Theme() = delete;

    // Grey swatch: 500 is the primary colour, 700 its dark variant.
    static inline const QColor primaire = QColor::fromRgba(0xFF9E9E9E);
    static inline const QColor primaireFonce = QColor::fromRgba(0xFF616161);
    static inline const QColor primaireClair = QColor::fromRgba(0xFFE0E0E0);
    // Backgrounds: pages (grey 50) and bars, panels (grey 100).
    static inline const QColor fond = QColor::fromRgba(0xFFFAFAFA);
    static inline const QColor fondSecondaire = QColor::fromRgba(0xFFF5F5F5);
    static inline const QColor texte = QColor::fromRgba(0xFF212121);
    static inline const QColor texteDesactive = QColor::fromRgba(0xFF9E9E9E);

    // Texts: black at 87 % for titles and body text, the grey of notes and the one of
    // captions, dates and secondary icons.
    static inline const QColor presqueNoir = QColor::fromRgba(0xDD000000);
    static inline const QColor grisNote = QColor::fromRgba(0xFF5F6368);
    static inline const QColor grisLegende = QColor::fromRgba(0xFF757575);
    // Greys of outlines: cards and separating lines (light), fields and boxes; a pale grey
    // for footers and pressed tiles.
    static inline const QColor grisBordureClair = QColor::fromRgba(0xFFE0E0E0);
    static inline const QColor grisBordure = QColor::fromRgba(0xFFBDBDBD);
    static inline const QColor grisClair = QColor::fromRgba(0xFFEEEEEE);
    // The ground behind the cards of a page body; the tint of a hovered row or tile.
    static inline const QColor fondCorps = QColor::fromRgba(0xFFF5F5F5);
    static inline const QColor fondSurvol = QColor::fromRgba(0xFFF6F8FC);
    // The maker's blue (services, news, prescriptions, guided tour); the blue of links and
    // selections of the wide layout; the catalogue's light blue; a dark blue for bands.
    static inline const QColor accent = QColor::fromRgba(0xFF036A9C);
    static inline const QColor bleuAccent = QColor::fromRgba(0xFF0B57D0);
    static inline const QColor bleuClair = QColor::fromRgba(0xFF0494DA);
    static inline const QColor bleuFonce = QColor::fromRgba(0xFF0D47A1);
    static inline const QColor indigo = QColor::fromRgba(0xFF3F51B5);
    static inline const QColor sarcelle = QColor::fromRgba(0xFF00796B);
    // States and marks: dark green (valid), bright green, pale green grounds; dark red
    // (refused), bright red (highlights, empty or reset); the favourite star's orange, a
    // dark orange and an amber for warnings.
    static inline const QColor vert = QColor::fromRgba(0xFF2E7D32);
    static inline const QColor vertVif = QColor::fromRgba(0xFF4CAF50);
    static inline const QColor vertClair = QColor::fromRgba(0xFFC8E6C9);
    static inline const QColor rouge = QColor::fromRgba(0xFFC62828);
    static inline const QColor rougeVif = QColor::fromRgba(0xFFF44336);
    static inline const QColor orangeFavori = QColor::fromRgba(0xFFFF9800);
    static inline const QColor orangeFonce = QColor::fromRgba(0xFFE65100);
    static inline const QColor ambre = QColor::fromRgba(0xFFB26A00);

    // Dialogs are at least and at most this wide (logical pixels); their height is free.
    static constexpr int largeurDialogueMin = 280;
    static constexpr int largeurDialogueMax = 560;
    // Duration of a theme change (linear).
    static constexpr int dureeChangementMs = 200;

    // police at taillePixels logical pixels, rounded to whole pixels and at least one.
    static QFont police(QFont police, qreal taillePixels);
    static QFont police(QFont police, qreal taillePixels, QFont::Weight graisse);
    // The size of police in logical pixels, whether it was set in pixels or in points; for
    // sizes given relative to a widget's inherited font.
    static qreal taillePixels(const QFont& police);

    // Sets couleur as the text colour of widget's palette (WindowText, what labels draw
    // their text with); the widget's children inherit it.
    static void colorer(QWidget* widget, const QColor& couleur);

    // Sets the palette, the style and a small style sheet on the whole application.
    static void appliquer(QApplication& application);
};
