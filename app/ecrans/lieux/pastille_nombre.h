#pragma once

#include <QColor>
#include <QWidget>

// The small count badge of the region grids: the count in decimal on a pill of its colour
// at 12 % opacity. A count below 1 is grey.
class PastilleNombre final : public QWidget {
    Q_OBJECT
public:
    PastilleNombre(int nombre, const QColor& couleur, QWidget* parent = nullptr);

    int nombre() const { return _nombre; }
    // The colour drawn: the given one, or the grey of an empty count.
    QColor couleurAffichee() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QFont policeNombre() const;

    int _nombre;
    QColor _couleur;
};
