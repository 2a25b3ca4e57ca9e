#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class PastilleNombre;

// The region grids of the narrow place sections: equal cells laid out in rows, each cell
// `ratio` times as wide as high, the columns sharing the width equally. Its height follows
// its width, so that it sits in a scroll area that resizes it.
class GrilleRegions final : public QWidget {
    Q_OBJECT
public:
    // The number of columns for the width inside the margins (at least one is used).
    using Colonnes = std::function<int(int largeur)>;

    GrilleRegions(Colonnes colonnes, qreal ratio, QMargins marges, int ecart,
                  QWidget* parent = nullptr);

    // Takes ownership of cellule and puts it after the others.
    void ajouter(QWidget* cellule);
    // The space between cells, in both directions.
    void definirEcart(int ecart);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The cells' rectangles for a width.
    QList<QRect> rectangles(int largeur) const;

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void placer();

    Colonnes _colonnes;
    qreal _ratio;
    QMargins _marges;
    int _ecart;
    QList<QWidget*> _cellules;
};

// One region of a grid: the region's name as shown in the interface language
// (traduction::regionAffichee) centred on one line, cut with an ellipsis, and under it the
// count badge (PastilleNombre) once a count is known. The region is kept as in the data.
class TuileRegion final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style {
        // A white button raised above its panel by a shadow.
        relief,
        // A white box with a thin grey outline and corners rounded at 12.
        contour,
    };

    TuileRegion(QString region, Style style, const QColor& couleurPastille,
                QWidget* parent = nullptr);

    const QString& region() const { return _region; }
    // The name shown.
    QString nomAffiche() const;
    // The count under the name; none hides the badge.
    void definirNombre(std::optional<int> nombre);
    PastilleNombre* pastille() const { return _pastille; }
    // The name's font size (logical pixels) and weight.
    void definirPolice(qreal taillePixels, QFont::Weight graisse);

    QSize sizeHint() const override { return {200, 100}; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // The box of the name line and the top of the badge, centred together.
    QRect zoneNom() const;
    void placerPastille();

    QString _region;
    Style _style;
    QColor _couleurPastille;
    PastilleNombre* _pastille = nullptr;
    QFont _police;
};
