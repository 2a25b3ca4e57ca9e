/*
 * Draws the painted parts of the card lists and keeps a list's geometry in step with its rows and
 * scroll bar. PastillesPeintes uses hidden chip widgets as stamps, one per status, so a delegate
 * can paint them without a live widget in each row. ListeCartes moves its footer widget to the
 * last row after row changes and passes the side margins to its delegate, corrected for the scroll
 * bar. Margins and delegate may be set in either order, because each setter ends in placerCotes.
 */
#include "ecrans/ordonnances/commun/cartes_liste.h"

#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"
#include "socle_ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace cartes_liste {

void peindreCarte(QPainter& peintre, const QRect& carte, bool marquee) {
    // Widest layer first: growths of 3, 2 and 1 pixels get alphas 4, 8 and 12. The layers overlap
    // towards the card, so the shadow darkens near its edge and fades outwards.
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
        // The pen is centred on the outline, so half of its 2 pixels falls outside carte;
        // DelegueCartes::boite keeps one pixel free on each side for it.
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
    // A reference to the map's own slot: an unknown status inserts a null pointer, and the
    // assignment below fills that slot for later calls.
    PastilleStatut*& pastille = _pastilles[statut];
    if (pastille == nullptr) {
        pastille = new PastilleStatut(statut, _parent);
        pastille->hide();
    }
    // A hidden widget is not polished or sized by being shown, so both are done here, on each
    // call, before its size is read.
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
    // QRect::right() is the last column inside the zone, hence the + 1. A zone from x 100, 50
    // wide, has right() 149; a chip 20 wide starts at 130 and ends on 149.
    const QPoint ou(zone.right() - taille.width() + 1,
                    zone.top() + (zone.height() - taille.height()) / 2);
    vue->render(&peintre, peintre.deviceTransform().map(ou), QRegion(), QWidget::DrawChildren);
    return taille;
}

ListeCartes::ListeCartes(QAbstractItemModel* modele, QWidget* pied, QWidget* parent)
    : QListView(parent), _pied(pied) {
    setModel(modele);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette fond = palette();
    fond.setColor(QPalette::Base, Theme::fond);
    setPalette(fond);
    // Connected after setModel, so the view's own handlers for these signals run first and
    // placerPied works on rows the view already knows.
    connect(modele, &QAbstractItemModel::rowsInserted, this, &ListeCartes::placerPied);
    connect(modele, &QAbstractItemModel::rowsRemoved, this, &ListeCartes::placerPied);
    // The scroll bar comes and goes with the rows: the cards' sides follow.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ListeCartes::placerCotes);
    placerPied();
}

ListeCartes::~ListeCartes() {
    // The footer widget belongs to the view; the delegate must not ask it for a size
    // while the view goes.
    setItemDelegate(nullptr);
}

void ListeCartes::definirDelegue(DelegueCartes* delegue) {
    _delegue = delegue;
    setItemDelegate(delegue);
    placerCotes();
}

void ListeCartes::definirMarges(const QMargins& marges) {
    _marges = marges;
    placerCotes();
}

// The view ties an index widget to its item, so rows inserted above carry the footer along and
// nothing needs doing. The test matters: setting an index widget makes the view delete the one
// already there, which would be the footer itself. An empty model gives an invalid index, which
// the view ignores.
void ListeCartes::placerPied() {
    const QModelIndex ligne = model()->index(model()->rowCount() - 1, 0);
    if (indexWidget(ligne) != _pied)
        setIndexWidget(ligne, _pied);
}

void ListeCartes::placerCotes() {
    if (_delegue == nullptr)
        return;
    // The cards line up with the page: the scroll bar takes its width from the right side.
    const int barre = width() - viewport()->width();
    // With a right margin of 16 and a bar of 10 the delegate gets 6, so the cards still end 16
    // from the view's edge. A bar wider than the margin gives 0, never a negative side.
    _delegue->definirCotes(_marges.left(), std::max(0, _marges.right() - barre));
    doItemsLayout();
    viewport()->update();
}

} // namespace cartes_liste
