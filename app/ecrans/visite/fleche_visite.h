#pragma once

#include "ecrans/visite/geometrie_visite.h"

#include <QWidget>

namespace visite {

// The arrow from the bubble to the hole, in the bubble's colour. Takes no pointer input.
class Fleche final : public QWidget {
    Q_OBJECT
public:
    explicit Fleche(QWidget* parent = nullptr);

    // The hole, the bubble's side and width; the window size is the widget's.
    void definir(const std::optional<QRectF>& trou, Cote cote, qreal largeur);
    QPolygonF points() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    std::optional<QRectF> _trou;
    Cote _cote = Cote::centre;
    qreal _largeur = 0;
};

} // namespace visite
