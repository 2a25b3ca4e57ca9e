#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QPainter;
class QRect;

// The searched text highlighted in the texts of list rows, and those rich texts painted
// in a box, cut with an ellipsis where the box ends. Shared by the wide rows of medicines
// and places and by the narrow place lists.

// The three parts of a text around the first occurrence of a query, compared folded
// (elements_bureau::normaliser). occurrence is empty when nothing is highlighted: blank
// query, no occurrence, or a text whose folding changes its length.
struct Surlignage {
    QString avant;
    QString occurrence;
    QString apres;
};
Surlignage decouperSurligne(const QString& texte, const QString& requete);

// The text as rich text for a label in its base font, with the first occurrence of the
// query in red. Every part is escaped: a data text never reads as markup.
QString texteSurligne(const QString& texte, const QString& requete);

// Rich text (already escaped, as texteSurligne makes it) painted in its box in `couleur`:
// on one line when uneLigne, else wrapped to the box's width over as many lines as the
// box holds. Text beyond the box's last line (or its right edge, on one line) is cut at
// that line's end and an ellipsis "…" closes it, in the colours the text had there, so a
// highlight keeps showing on its visible part.
void dessinerTexteRiche(QPainter* peintre, const QRect& boite, const QString& html,
                        const QFont& police, const QColor& couleur,
                        Qt::Alignment alignement = Qt::AlignLeft, bool uneLigne = false);
