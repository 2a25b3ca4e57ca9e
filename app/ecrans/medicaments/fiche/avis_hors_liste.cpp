/*
 * Builds and paints a notice box: wrapped text, optionally preceded by an icon, on a rounded
 * background. The constructor lays out the children and sets the first text through retranslate(),
 * which changeEvent() runs again when the language changes. The box itself is drawn in
 * paintEvent(), beneath the child labels.
 */
#include "ecrans/medicaments/fiche/avis_hors_liste.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace details_medicament {

namespace {

// fromRgba() takes the opacity from the top byte, so the leading FF keeps both colours opaque.
const QColor orangeClair = QColor::fromRgba(0xFFFFF3E0);
const QColor orangeContour = QColor::fromRgba(0xFFFFB74D);

} // namespace

AvisHorsListe::AvisHorsListe(bool avecIcone, QWidget* parent)
    : QWidget(parent), _texte(new QLabel(this)) {
    setObjectName(QStringLiteral("avisHorsListe"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(12, 10, 12, 10);
    ligne->setSpacing(10);
    // Without the icon no label is created at all, so the text starts right at the left margin.
    if (avecIcone) {
        auto* icone = new QLabel(this);
        icone->setObjectName(QStringLiteral("icone"));
        Icones::montrer(icone, Icones::material(u"info_outline"), 22, Theme::orangeFonce);
        ligne->addWidget(icone, 0, Qt::AlignTop);
    }
    _texte->setObjectName(QStringLiteral("texteHorsListe"));
    _texte->setTextFormat(Qt::PlainText);
    // Wrapping lets the long message grow downwards instead of forcing the box to the width of one
    // line.
    _texte->setWordWrap(true);
    _texte->setFont(Theme::police(_texte->font(), 14));
    QPalette palette = _texte->palette();
    palette.setColor(QPalette::WindowText, Theme::orangeFonce);
    _texte->setPalette(palette);
    ligne->addWidget(_texte, 1);
    retranslate();
}

void AvisHorsListe::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(orangeContour, 1));
    peintre.setBrush(orangeClair);
    // A 1 px pen straddles its path, so the half pixel inset keeps the outline inside the widget:
    // at a width of 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void AvisHorsListe::changeEvent(QEvent* evenement) {
    // The text is stored in the label already translated, so it has to be chosen again here.
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void AvisHorsListe::retranslate() {
    _texte->setText(S::of(this).choisir(
        u"Ce médicament ne figure plus dans la liste actuelle. Les informations affichées datent "
        u"de son ajout aux favoris et ne sont peut-être plus à jour. Son nom, sa forme ou son "
        u"conditionnement ont peut-être changé : cherchez-le à nouveau dans la liste.",
        u"This medicine is no longer in the current list. The information shown dates from "
        u"when it was added to your favourites and may be out of date. Its name, form or pack "
        u"may have changed: search for it again in the list.",
        u"Dieses Medikament steht nicht mehr in der aktuellen Liste. Die Angaben stammen aus der "
        u"Zeit, als es zu den Favoriten hinzugefügt wurde, und sind möglicherweise veraltet. "
        u"Vielleicht haben sich Name, Form oder Packung geändert: Suchen Sie es erneut in der "
        u"Liste."));
}

} // namespace details_medicament
