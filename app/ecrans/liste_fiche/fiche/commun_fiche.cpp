/*
 * Supplies the helpers that the cards and list controls share: text trimming, fonts, labels, box
 * painting and a column whose content can be replaced. etiquette() takes its font through
 * police(), and vider() empties a column such as emplacement() makes, leaving the layout itself
 * ready to be filled again.
 */
#include "ecrans/liste_fiche/fiche/commun_fiche.h"

#include "ecrans/coque/commun_coque.h"
#include "socle_ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace elements_bureau {

// The pattern is tied to the end of the text, so "A : B :" gives "A : B". A text without a final
// colon comes back unchanged, trailing spaces included.
QString sansDeuxPoints(const QString& texte) {
    // \s with UseUnicodePropertiesOption takes the no-break space too.
    static const QRegularExpression deuxPointsFinal(QStringLiteral("\\s*:\\s*$"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
    QString resultat = texte;
    const QRegularExpressionMatch trouve = deuxPointsFinal.match(resultat);
    if (trouve.hasMatch())
        resultat.remove(trouve.capturedStart(), trouve.capturedLength());
    return resultat;
}

QFont police(const QWidget* widget, qreal taillePixels, QFont::Weight graisse) {
    return Theme::police(widget->font(), taillePixels, graisse);
}

QLabel* etiquette(const QString& texte, qreal taillePixels, QFont::Weight graisse,
                  const QColor& couleur, bool selectionnable) {
    // The label has no parent yet: the caller must give it one or put it in a widget's layout, or
    // else delete it.
    auto* resultat = new QLabel;
    // Data texts are shown as they stand, never as markup.
    resultat->setTextFormat(Qt::PlainText);
    resultat->setWordWrap(true);
    resultat->setText(texte);
    resultat->setFont(police(resultat, taillePixels, graisse));
    QPalette palette = resultat->palette();
    palette.setColor(QPalette::WindowText, couleur);
    resultat->setPalette(palette);
    if (selectionnable)
        resultat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return resultat;
}

void peindreCadre(QWidget* widget, qreal rayon) {
    QPainter peintre(widget);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(coque_large::grisLigne, 1));
    peintre.setBrush(Qt::white);
    // The pen is centred on the path, so moving in by half its width keeps the whole outline
    // inside the widget.
    peintre.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
}

QVBoxLayout* emplacement(QWidget* hote, QMargins marges) {
    auto* disposition = new QVBoxLayout(hote);
    disposition->setContentsMargins(marges);
    disposition->setSpacing(0);
    return disposition;
}

void vider(QVBoxLayout* disposition) {
    // takeAt() gives null once the layout is empty, which ends the loop. It hands over the item,
    // which must be deleted here; deleting an item does not delete its widget, hence the separate
    // step for that.
    while (QLayoutItem* element = disposition->takeAt(0)) {
        if (QWidget* ancien = element->widget()) {
            ancien->hide();
            // The deletion waits for the event loop, so a widget whose own signal led here can
            // finish its handler.
            ancien->deleteLater();
        }
        delete element;
    }
}

} // namespace elements_bureau
