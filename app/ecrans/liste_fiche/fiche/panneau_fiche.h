#pragma once

#include <QList>
#include <QMargins>
#include <QScrollArea>

// The scrolling pane of a card: its blocks top to bottom in a column at most 860 pixels
// wide, centred once the pane is wider than 908 pixels; at least 24 pixels at each side,
// 24 at the top and 32 at the bottom.
class PanneauFiche final : public QScrollArea {
    Q_OBJECT
public:
    // Takes ownership of the blocks.
    explicit PanneauFiche(const QList<QWidget*>& enfants, QWidget* parent = nullptr);

    static constexpr int largeurColonneMax = 860;

    // The margins around the column for a pane largeur wide.
    static QMargins marges(int largeur);

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void actualiserMarges();
};
