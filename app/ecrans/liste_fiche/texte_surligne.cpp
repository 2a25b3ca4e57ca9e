/*
 * Finds a query in a text, marks it in HTML, and paints rich text in a box. The parts chain:
 * decouperSurligne gives the three pieces, texteSurligne escapes and colours them, and
 * dessinerTexteRiche lays such HTML out in a temporary QTextDocument. Painting keeps a strict
 * order: lay out, count the lines that fit, let couper shorten the document, and only then align
 * and draw.
 */
#include "ecrans/liste_fiche/texte_surligne.h"

#include "donnees/commun/normaliser.h"
#include "socle_ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

const QString points = QStringLiteral("\u2026");

// A QTextLine counts its characters from the start of its block, so the block is kept with it: a
// position in the document is the block's position plus the line's textStart.
struct Ligne {
    QTextBlock bloc;
    QTextLine ligne;
};

// Cuts the laid-out text of document after its lignesMax-th line, or where that line
// passes largeur, and closes it with the ellipsis. The document is left-aligned here, so
// the positions along a line start at 0.
void couper(QTextDocument& document, qreal largeur, int lignesMax) {
    QList<Ligne> lignes;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout* disposition = bloc.layout();
        for (int i = 0; disposition != nullptr && i < disposition->lineCount(); ++i)
            lignes.append({bloc, disposition->lineAt(i)});
    }
    if (lignes.isEmpty())
        return;
    // The list is not empty here, so the bounds are valid and a lignesMax of 0 still keeps one
    // line. With 5 lines and lignesMax 3, the last kept line is at index 2.
    const qsizetype gardees = std::clamp<qsizetype>(lignesMax, 1, lignes.size());
    const Ligne& derniere = lignes[gardees - 1];
    // Half a pixel of tolerance: a text that fits is never cut for a rounding.
    const bool deborde = derniere.ligne.naturalTextWidth() > largeur + 0.5;
    if (!deborde && gardees == lignes.size())
        return;

    QTextCursor curseur(&document);
    // All that is read from derniere is read before the first edit, since editing the document
    // lays it out anew and leaves the stored line stale.
    const int debutLigne = derniere.bloc.position() + derniere.ligne.textStart();
    const int finLigne = debutLigne + derniere.ligne.textLength();
    const qreal largeurPoints = QFontMetricsF(document.defaultFont()).horizontalAdvance(points);
    int coupure = finLigne;
    // The line keeps what fits before the ellipsis.
    if (derniere.ligne.naturalTextWidth() + largeurPoints > largeur) {
        // With largeur 100 and an ellipsis 12 wide, the cut goes before the character under x =
        // 88, so one that fits only in part is dropped. A box narrower than the ellipsis gives 0,
        // which cuts at the line's start.
        const qreal place = std::max<qreal>(0, largeur - largeurPoints);
        coupure = derniere.bloc.position() +
                  derniere.ligne.xToCursor(place, QTextLine::CursorOnCharacter);
        coupure = std::clamp(coupure, debutLigne, finLigne);
    }
    curseur.setPosition(coupure);
    curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    curseur.removeSelectedText();
    // No blank, nor the break that wrapped the line, before the ellipsis.
    while (curseur.position() > debutLigne &&
           document.characterAt(curseur.position() - 1).isSpace())
        curseur.deletePreviousChar();
    // The inserted text takes the format of the character before the cursor: after a red character
    // the ellipsis is red.
    curseur.insertText(points);
}

} // namespace

// Joined, the three parts always give back texte. For "Doliprane 500" and " prane " the trimmed
// query is found at 4 over 5 characters: "Doli", "prane", " 500".
Surlignage decouperSurligne(const QString& texte, const QString& requete) {
    const std::optional<elements_bureau::OccurrencePliee> occurrence =
        elements_bureau::occurrencePliee(texte, requete.trimmed());
    if (!occurrence)
        return {texte, {}, {}};
    return {texte.left(occurrence->debut), texte.mid(occurrence->debut, occurrence->longueur),
            texte.mid(occurrence->debut + occurrence->longueur)};
}

// The text is cut first and escaped after, because the offsets count raw characters: in "A&B" the
// B is at 2, whatever length the escaped & takes.
QString texteSurligne(const QString& texte, const QString& requete) {
    const Surlignage parts = decouperSurligne(texte, requete);
    QString html = parts.avant.toHtmlEscaped();
    // The two-argument arg fills both places in one pass, so a "%1" in the text itself is left
    // alone.
    if (!parts.occurrence.isEmpty())
        html += QStringLiteral("<span style=\"color:%1;\">%2</span>")
                    .arg(Theme::rougeVif.name(), parts.occurrence.toHtmlEscaped());
    return html + parts.apres.toHtmlEscaped();
}

void dessinerTexteRiche(QPainter* peintre, const QRect& boite, const QString& html,
                        const QFont& police, const QColor& couleur, Qt::Alignment alignement,
                        bool uneLigne) {
    if (boite.width() <= 0 || boite.height() <= 0)
        return;
    QTextDocument document;
    document.setDefaultFont(police);
    document.setDocumentMargin(0);
    // The style sheet acts only on HTML set after it, so it must come before setHtml.
    document.setDefaultStyleSheet(QStringLiteral("body{color:%1;}").arg(couleur.name()));
    document.setHtml(
        QStringLiteral("<body><div%1>%2</div></body>")
            .arg(uneLigne ? QStringLiteral(" style=\"white-space:pre;\"") : QString(), html));
    document.setTextWidth(boite.width());
    document.documentLayout()->documentSize(); // lays the text out

    int lignesMax = 1;
    if (!uneLigne) {
        // The lines whose bottom stays inside the box, at least one.
        int lignes = 0;
        for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
            const QTextLayout* disposition = bloc.layout();
            // A line's y is relative to its block, hence the block's top. In a box 50 high, lines
            // of 20 end at 20, 40 and 60: two are kept.
            const qreal hautBloc = document.documentLayout()->blockBoundingRect(bloc).top();
            for (int i = 0; disposition != nullptr && i < disposition->lineCount(); ++i) {
                const QTextLine ligne = disposition->lineAt(i);
                if (hautBloc + ligne.y() + ligne.height() <= boite.height() + 0.5)
                    ++lignes;
            }
        }
        lignesMax = std::max(1, lignes);
    }
    couper(document, boite.width(), lignesMax);
    // Aligned only after the cut, as couper measures from the left edge. Without the AlignRight
    // flag the text stays at the left.
    if (alignement & Qt::AlignRight) {
        QTextCursor tout(&document);
        tout.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignRight);
        tout.mergeBlockFormat(format);
    }

    peintre->save();
    peintre->translate(boite.topLeft());
    const QRect zone(0, 0, boite.width(), boite.height());
    // Intersecting keeps a clip the caller has already set on the painter.
    peintre->setClipRect(zone, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext contexte;
    contexte.clip = zone;
    contexte.palette.setColor(QPalette::Text, couleur);
    document.documentLayout()->draw(peintre, contexte);
    peintre->restore();
}
