/*
 * Sets up page backgrounds and a scrolling list whose content can be replaced while it is shown.
 * The list recomputes its content's margins whenever content is set, the list is resized or it is
 * shown, unless `suivreMarges` turned that off.
 */
#include "ordonnances/ord_cadre.h"

#include "ordonnances/ord_ui.h"

#include <QLayout>
#include <QPalette>

QWidget* ordFond(QWidget* page, const QColor& couleur) {
    // Without this flag a plain child widget would not paint its Window colour.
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
    // Taken out first because setWidget would delete the old content at once; deleteLater lets an
    // event handler still running inside it finish.
    if (QWidget* ancien = takeWidget()) {
        ancien->hide();
        ancien->deleteLater();
    }
    if (contenu == nullptr)
        return;
    setWidget(contenu);
    placerMarges();
}

void ListeDefilante::suivreMarges(bool suivre) {
    // Takes effect at the next resize, show or content change; margins already set stay.
    _suivre = suivre;
}

void ListeDefilante::resizeEvent(QResizeEvent* evenement) {
    QScrollArea::resizeEvent(evenement);
    placerMarges();
}

void ListeDefilante::showEvent(QShowEvent* evenement) {
    QScrollArea::showEvent(evenement);
    placerMarges();
}

void ListeDefilante::placerMarges() {
    if (_suivre && widget() != nullptr && widget()->layout() != nullptr)
        widget()->layout()->setContentsMargins(ordMargesListe(this, _bas));
}
