#pragma once

#include "socle_ui/theme.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// What every prescription screen shares: its colours, the message bar, the theme, the
// text-field decoration, the list margins and the segmented-choice style.
namespace ord_ui {

// The brand colour of the prescription screens.
inline const QColor bleu = Theme::accent;
// Secondary texts: black at 54 %.
inline const QColor secondaire = QColor(0, 0, 0, 138);
// The notice of the next possible refill.
inline const QColor brun = QColor::fromRgba(0xFF8A5A00);
// The light grey behind the account screens' forms and lists.
inline const QColor fondGris = QColor::fromRgba(0xFFF4F6F8);

} // namespace ord_ui

// Shows texte in the message bar of contexte's window for 4 seconds, in place of the
// message showing there.
void afficherMessage(const QWidget* contexte, const QString& texte);

// Places vue under the theme in force with the brand colour as its primary colour (the
// highlight of its palette, with white text on it). Returns vue.
QWidget* ordTheme(QWidget* vue);

// A dense outlined decoration around champ (ownership taken): the label above, the field
// in a black one-pixel outline with corners of 4, the suffix view (ownership taken) at the
// field's end when given, the help text below when given. Found by the object names
// "libelleChamp", "cadreChamp" and "aideChamp".
QWidget* ordChamp(QWidget* champ, const QString& libelle, const QString& aide = {},
                  QWidget* suffixe = nullptr);

// The padding of a screen's scrolling list: the content centred and at most 760 wide in
// contexte's window (281 less inside the wide shell), sides of at least 16, 16 on top and
// bas at the bottom.
QMargins ordMargesListe(const QWidget* contexte, int bas = 16);

// The style sheet of a segmented choice: a row of checkable buttons (the object name
// "segments" on their holder), the checked one tinted with the brand colour.
const QString& ordStyleSegments();

// A wrapping plain-text label of 14 pixels in graisse, named nom when given, in couleur
// when it is valid (else the palette's text colour).
QLabel* ordTexte(const QString& contenu, QWidget* parent, const QString& nom = {},
                 QFont::Weight graisse = QFont::Normal, const QColor& couleur = {});

// Gives vue's texts couleur: a label's and a flat button's alike.
void ordColorer(QWidget* vue, const QColor& couleur);

// The thin rule across a card: black at 12 %, one pixel high.
QFrame* ordSeparateur(QWidget* parent);
