/*
 * Gives a page its ground colour and keeps a scrolling column's content at the list margins.
 * definirContenu swaps the content, and placerMarges sets the margins of its top layout, then
 * again on each resize and show, as long as _suivre is true.
 */
#include "ecrans/ordonnances/commun/ord_cadre.h"

#include "ecrans/ordonnances/commun/ord_ui.h"

#include <QLayout>
#include <QPalette>

QWidget* ordFond(QWidget* page, const QColor& couleur) {
    // Without this a plain child widget would not paint its Window colour.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, couleur);
    page->setPalette(palette);
    return ordTheme(page);
}

ListeDefilante::ListeDefilante(const QString& nom, QWidget* parent, int bas)
    : QScrollArea(parent), _bas(bas) {
    setObjectName(nom);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ListeDefilante::definirContenu(QWidget* contenu) {
    // Taken out first because setWidget would delete the old content on the spot.
    if (QWidget* ancien = takeWidget()) {
        ancien->hide();
        ancien->deleteLater();
    }
    if (contenu == nullptr)
        return;
    // Before the content is laid out in the view, so it never shows at other margins.
    placerMarges(contenu);
    setWidget(contenu);
}

void ListeDefilante::suivreMarges(bool suivre) {
    // Margins already applied stay as they are until the next placerMarges.
    _suivre = suivre;
}

void ListeDefilante::resizeEvent(QResizeEvent* evenement) {
    QScrollArea::resizeEvent(evenement);
    placerMarges(widget());
}

void ListeDefilante::showEvent(QShowEvent* evenement) {
    QScrollArea::showEvent(evenement);
    placerMarges(widget());
}

void ListeDefilante::placerMarges(QWidget* contenu) {
    if (_suivre && contenu != nullptr && contenu->layout() != nullptr)
        contenu->layout()->setContentsMargins(ordMargesListe(this, _bas));
}
