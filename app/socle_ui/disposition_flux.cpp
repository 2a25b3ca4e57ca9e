/*
 * Places items from left to right and wraps them onto new lines. One routine, disposer, both
 * measures and places: heightForWidth runs it without moving anything, and setGeometry runs it
 * again on the real rectangle, so the height announced matches the height used. The list filled by
 * addItem owns its items until takeAt hands them out.
 */
#include "socle_ui/disposition_flux.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

DispositionFlux::DispositionFlux(QWidget* parent, int espacementH, int espacementV)
    : QLayout(parent), _espacementH(espacementH), _espacementV(espacementV) {}

DispositionFlux::~DispositionFlux() {
    // takeAt gives up ownership and returns null once the list is empty, which ends the loop.
    while (QLayoutItem* element = takeAt(0))
        delete element;
}

int DispositionFlux::espacementHorizontal() const {
    return _espacementH >= 0 ? _espacementH
                             : espacementParDefaut(QStyle::PM_LayoutHorizontalSpacing);
}

int DispositionFlux::espacementVertical() const {
    return _espacementV >= 0 ? _espacementV : espacementParDefaut(QStyle::PM_LayoutVerticalSpacing);
}

int DispositionFlux::espacementParDefaut(QStyle::PixelMetric mesure) const {
    QObject* parent = this->parent();
    if (parent == nullptr)
        return -1;
    if (parent->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(parent);
        return widget->style()->pixelMetric(mesure, nullptr, widget);
    }
    // A layout's parent is either a widget or another layout, so the cast holds here.
    return static_cast<QLayout*>(parent)->spacing();
}

void DispositionFlux::addItem(QLayoutItem* element) {
    _elements.append(element);
}

int DispositionFlux::count() const {
    return static_cast<int>(_elements.size());
}

QLayoutItem* DispositionFlux::itemAt(int index) const {
    return index >= 0 && index < _elements.size() ? _elements.at(index) : nullptr;
}

QLayoutItem* DispositionFlux::takeAt(int index) {
    return index >= 0 && index < _elements.size() ? _elements.takeAt(index) : nullptr;
}

Qt::Orientations DispositionFlux::expandingDirections() const {
    return {};
}

bool DispositionFlux::hasHeightForWidth() const {
    return true;
}

int DispositionFlux::heightForWidth(int largeur) const {
    // The zero height does no harm: disposer reads only the rectangle's position and width.
    return disposer(QRect(0, 0, largeur, 0), false);
}

QSize DispositionFlux::minimumSize() const {
    QSize taille;
    // Wide enough for the widest item alone on a line; the height of several lines comes from
    // heightForWidth.
    for (const QLayoutItem* element : _elements)
        taille = taille.expandedTo(element->minimumSize());
    const QMargins marges = contentsMargins();
    return taille + QSize(marges.left() + marges.right(), marges.top() + marges.bottom());
}

QSize DispositionFlux::sizeHint() const {
    return minimumSize();
}

void DispositionFlux::setGeometry(const QRect& rectangle) {
    QLayout::setGeometry(rectangle);
    disposer(rectangle, true);
}

int DispositionFlux::disposer(const QRect& rectangle, bool appliquer) const {
    int gauche = 0;
    int haut = 0;
    int droite = 0;
    int bas = 0;
    getContentsMargins(&gauche, &haut, &droite, &bas);
    const QRect zone = rectangle.adjusted(gauche, haut, -droite, -bas);
    int x = zone.x();
    int y = zone.y();
    int hauteurLigne = 0;
    // A spacing may still be -1 here (no parent, for instance); clamping stops items from
    // overlapping.
    const int espaceH = std::max(0, espacementHorizontal());
    const int espaceV = std::max(0, espacementVertical());

    for (QLayoutItem* element : _elements) {
        if (element->isEmpty())
            continue;
        const QSize taille = element->sizeHint();
        // In a zone 100 wide with spacing 10, items 40 wide start at 0 and 50; the third would end
        // at 140, so it goes back to 0 on the next line.
        int xSuivant = x + taille.width() + espaceH;
        // Wraps unless the item is the first of its line (an item wider than the zone
        // then stands alone on its line).
        if (x + taille.width() > zone.right() + 1 && x > zone.x()) {
            x = zone.x();
            y += hauteurLigne + espaceV;
            xSuivant = x + taille.width() + espaceH;
            hauteurLigne = 0;
        }
        if (appliquer)
            element->setGeometry(QRect(QPoint(x, y), taille));
        x = xSuivant;
        hauteurLigne = std::max(hauteurLigne, taille.height());
    }
    // y already includes the rectangle's origin and the top margin, so the origin is taken off and
    // only the bottom margin is added.
    return y + hauteurLigne - rectangle.y() + bas;
}
