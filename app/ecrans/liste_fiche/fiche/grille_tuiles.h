#pragma once

#include <QList>
#include <QWidget>

// The tiles of a card in reading order, two to a row once the grid is at least 560
// pixels wide, else one; 12 pixels between tiles and between rows, each tile as tall as
// its content.
class GrilleTuiles final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the tiles.
    explicit GrilleTuiles(const QList<QWidget*>& tuiles, QWidget* parent = nullptr);

    static constexpr int ecart = 12;
    static constexpr int largeurDeuxColonnes = 560;

    // The width of each tile in a grid largeur wide.
    static int largeurTuile(int largeur);
};
