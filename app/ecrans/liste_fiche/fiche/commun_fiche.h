#pragma once

#include "socle_ui/theme.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// What the blocks of the detail pane's cards share.
namespace elements_bureau {

// The accent blue and the selection tint of the wide pieces.
inline const QColor bleuAccent = Theme::bleuAccent;
inline const QColor teinteSelection = QColor::fromRgba(0xFFE5EDFC);
inline const QColor grisSecondaire = Theme::grisNote;
inline const QColor grisNoteClair = QColor::fromRgba(0xFF80868B);
inline const QColor grisMoyen = Theme::grisLegende;
inline const QColor grisPale = Theme::grisBordure;

// The text without a final colon and the white space around it ("Ville :" gives
// "Ville", "City:" gives "City"); a no-break space counts as white space.
QString sansDeuxPoints(const QString& texte);

// The widget's font at a size in logical pixels and a weight.
QFont police(const QWidget* widget, qreal taillePixels, QFont::Weight graisse = QFont::Normal);

// A plain-text label in couleur and a font of taillePixels; selectable when asked.
QLabel* etiquette(const QString& texte, qreal taillePixels, QFont::Weight graisse,
                  const QColor& couleur, bool selectionnable = false);

// Paints widget as a white box with rounded corners and a one-pixel line-grey outline.
void peindreCadre(QWidget* widget, qreal rayon);

// A holder whose content is replaced as a whole: a column without spacing on hote.
QVBoxLayout* emplacement(QWidget* hote, QMargins marges = {});
// Empties a holder, its widgets hidden at once and deleted later.
void vider(QVBoxLayout* disposition);

} // namespace elements_bureau
