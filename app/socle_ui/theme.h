#pragma once

#include <QColor>
#include <QFont>

class QApplication;

// The application's one light theme, with the toolkit's standard grey swatch as primary
// colour. It serves the system's light and dark modes alike (no dark theme exists).
// Fonts and the other colours are the toolkit's defaults.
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

    // Sets the palette, the style and a small style sheet on the whole application.
    static void appliquer(QApplication& application);
};
