/*
 * Paints the cards and status chips of the lists straight onto a QPainter. taille() and dessiner()
 * both go through pastille(), which keeps one hidden widget per status text and fits it to its
 * content on each call, so the measured size matches the drawn one.
 */
#include "ordonnances/cartes_liste.h"

#include "ordonnances/ord_ui.h"
#include "ordonnances/pastille_statut.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace cartes_liste {

void peindreCarte(QPainter& peintre, const QRect& carte, bool marquee) {
    // From 3 px out to 1 px, the alphas are 4, 8 and 12; they build up where the shapes overlap,
    // so the shadow darkens towards the card.
    for (int pas = 3; pas >= 1; --pas) {
        QPainterPath ombre;
        ombre.addRoundedRect(QRectF(carte).translated(0, 1).adjusted(-pas, -pas, pas, pas),
                             rayonCarte + pas, rayonCarte + pas);
        peintre.fillPath(ombre, QColor(0, 0, 0, 4 * (4 - pas)));
    }
    QPainterPath boite;
    boite.addRoundedRect(QRectF(carte), rayonCarte, rayonCarte);
    peintre.fillPath(boite, Qt::white);
    if (marquee) {
        peintre.setPen(QPen(ord_ui::bleu, 2));
        peintre.drawPath(boite);
    }
}

void styleBoutonTexte(QPushButton* bouton) {
    bouton->setFlat(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setStyleSheet(u"QPushButton { color: %1; border: none; padding: 8px 12px;"
                          " font-weight: 500; }"_s.arg(ord_ui::bleu.name()));
}

PastilleStatut* PastillesPeintes::pastille(const QString& statut) const {
    // A reference to the map's slot: a new status gets a null entry, filled just below.
    PastilleStatut*& pastille = _pastilles[statut];
    if (pastille == nullptr) {
        pastille = new PastilleStatut(statut, _parent);
        pastille->hide();
    }
    pastille->ensurePolished();
    pastille->adjustSize();
    return pastille;
}

QSize PastillesPeintes::taille(const QString& statut) const {
    return pastille(statut)->size();
}

QSize PastillesPeintes::dessiner(QPainter& peintre, const QString& statut,
                                 const QRect& zone) const {
    PastilleStatut* vue = pastille(statut);
    const QSize taille = vue->size();
    // right() is the last column inside: for columns 0 to 99 and a chip 30 wide, x is 70.
    const QPoint ou(zone.right() - taille.width() + 1,
                    zone.top() + (zone.height() - taille.height()) / 2);
    vue->render(&peintre, peintre.deviceTransform().map(ou), QRegion(), QWidget::DrawChildren);
    return taille;
}

} // namespace cartes_liste
