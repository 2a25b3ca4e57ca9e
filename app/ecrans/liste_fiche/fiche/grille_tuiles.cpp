/*
 * Lays tiles out in one or two columns by the width at hand. A single routine, disposer(), both
 * measures and places: heightForWidth() runs it without moving the tiles, setGeometry() runs it
 * again to set them, so the height announced for a width is the height used.
 * GrilleTuiles::largeurTuile() alone decides between the two forms, and the layout reads the
 * number of columns back from its answer.
 */
#include "ecrans/liste_fiche/fiche/grille_tuiles.h"

#include <QLayout>
#include <algorithm>

namespace {

// Lays the tiles out row by row at the width GrilleTuiles::largeurTuile gives.
class DispositionTuiles final : public QLayout {
public:
    explicit DispositionTuiles(QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
    }
    // A layout owns its items, and the base class cannot reach this list, so they are deleted
    // here. The tiles themselves are children of the grid widget and are not touched.
    ~DispositionTuiles() override {
        while (QLayoutItem* element = takeAt(0))
            delete element;
    }

    void addItem(QLayoutItem* element) override { _elements.append(element); }
    int count() const override { return int(_elements.size()); }
    // value() gives null for an index out of range, as Qt expects of itemAt() when it walks a
    // layout to its end.
    QLayoutItem* itemAt(int index) const override { return _elements.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < _elements.size() ? _elements.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override {
        return disposer(QRect(0, 0, largeur, 0), false);
    }
    // The widest minimum among the tiles is enough for a single column. The height is left at 0
    // because it depends on the width and is given by heightForWidth().
    QSize minimumSize() const override {
        int largeur = 0;
        for (const QLayoutItem* element : _elements)
            largeur = std::max(largeur, element->minimumSize().width());
        return {largeur, 0};
    }
    QSize sizeHint() const override {
        const int largeur = GrilleTuiles::largeurDeuxColonnes;
        return {largeur, heightForWidth(largeur)};
    }
    void setGeometry(const QRect& zone) override {
        QLayout::setGeometry(zone);
        disposer(zone, true);
    }

private:
    // Places the tiles in zone when placer is set; gives the height they take.
    int disposer(const QRect& zone, bool placer) const {
        const int largeurTuile = GrilleTuiles::largeurTuile(zone.width());
        // largeurTuile() returns the full width for one column and less for two, so the comparison
        // tells which form was chosen.
        const int parLigne = largeurTuile < zone.width() ? 2 : 1;
        // Hidden tiles report themselves empty and are left out, so the ones after them move up
        // instead of leaving a hole.
        QList<QLayoutItem*> visibles;
        for (QLayoutItem* element : _elements)
            if (!element->isEmpty())
                visibles.append(element);
        int y = zone.y();
        for (qsizetype debut = 0; debut < visibles.size(); debut += parLigne) {
            int hauteurLigne = 0;
            // The bound matters for an odd count: with three tiles in two columns the second row
            // starts at 2 and stops at 3, leaving its right half blank.
            for (qsizetype i = debut; i < std::min(debut + parLigne, visibles.size()); ++i) {
                QLayoutItem* element = visibles.at(i);
                const int hauteur = element->hasHeightForWidth()
                                        ? element->heightForWidth(largeurTuile)
                                        : element->sizeHint().height();
                if (placer)
                    element->setGeometry(
                        QRect(zone.x() + int(i - debut) * (largeurTuile + GrilleTuiles::ecart), y,
                              largeurTuile, hauteur));
                // The row advances by its tallest tile, while each tile keeps its own height at
                // the top of the row.
                hauteurLigne = std::max(hauteurLigne, hauteur);
            }
            // The gap is added only when another row follows: with three tiles in two columns, 0 +
            // 2 < 3 adds it and 2 + 2 < 3 does not, so no space trails the last row.
            y += hauteurLigne + (debut + parLigne < visibles.size() ? GrilleTuiles::ecart : 0);
        }
        // Measured from the top of the zone, so the result is the same wherever the grid stands;
        // without visible tiles it is 0.
        return y - zone.y();
    }

    QList<QLayoutItem*> _elements;
};

} // namespace

GrilleTuiles::GrilleTuiles(const QList<QWidget*>& tuiles, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrilleTuiles"));
    auto* disposition = new DispositionTuiles(this);
    // Adding a tile to the installed layout also makes it a child of the grid, which then owns it.
    for (QWidget* tuile : tuiles)
        disposition->addWidget(tuile);
}

int GrilleTuiles::largeurTuile(int largeur) {
    // The gap is taken off before halving. The integer division drops an odd pixel, which stays
    // free at the right edge.
    return largeur >= largeurDeuxColonnes ? (largeur - ecart) / 2 : largeur;
}
