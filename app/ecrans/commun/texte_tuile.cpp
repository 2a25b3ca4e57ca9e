/*
 * Fits a tile's text to its area by trying smaller and smaller fonts. A new text, a new starting
 * size and a resize all lead to ajuster(), which runs tailleAjustee() with tient() as its test and
 * then sets the font. Those two are static and work without a label.
 */
#include "ecrans/commun/texte_tuile.h"

#include "socle_ui/theme.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace accueil {

TexteTuile::TexteTuile(const QString& texte, double taille, QWidget* parent)
    : QLabel(texte, parent), _depart(taille), _retenue(taille) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // The layout then does not go by the size hint, which changes with the font chosen here.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void TexteTuile::definirTexte(const QString& texte) {
    setText(texte);
    ajuster();
}

void TexteTuile::definirTailleDepart(double taille) {
    if (taille == _depart)
        return;
    _depart = taille;
    ajuster();
}

void TexteTuile::resizeEvent(QResizeEvent* evenement) {
    QLabel::resizeEvent(evenement);
    ajuster();
}

void TexteTuile::ajuster() {
    const QSizeF disponible = contentsRect().size();
    if (disponible.width() <= 0 || disponible.height() <= 0)
        return;
    const QString texte = text();
    const QFont police = font();
    // Each fit starts again from _depart, not from the last size, so the text grows back when the
    // area does.
    const double taille = tailleAjustee(
        _depart, [&](double essai) { return tient(texte, essai, disponible, police); });
    _retenue = taille;
    const QFont retenue = Theme::police(police, taille);
    if (taille > 0 && retenue.pixelSize() != police.pixelSize())
        setFont(retenue);
}

double TexteTuile::tailleAjustee(double depart, const std::function<bool(double)>& tient) {
    double taille = depart;
    while (taille > tailleMin) {
        if (tient(taille))
            break;
        // From 14, 12.88 is tested; if that is too large, about 11.85 follows and ends the loop
        // untested.
        taille *= facteur;
    }
    return taille;
}

bool TexteTuile::tient(const QString& texte, double taille, QSizeF disponible,
                       const QFont& police) {
    if (taille <= 0)
        return false;
    const QFontMetricsF mesures(Theme::police(police, taille));
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    const QStringList mots = texte.split(blancs, Qt::SkipEmptyParts);
    // Wrapping breaks between words, so one word wider than the area would stick out although the
    // height fits.
    for (const QString& mot : mots) {
        if (mesures.horizontalAdvance(mot) > disponible.width())
            return false;
    }
    if (std::isinf(disponible.height()))
        return true;
    const QRectF bloc = mesures.boundingRect(QRectF(0, 0, disponible.width(), 1e6),
                                             Qt::AlignHCenter | Qt::TextWordWrap, texte);
    return bloc.height() <= disponible.height();
}

} // namespace accueil
