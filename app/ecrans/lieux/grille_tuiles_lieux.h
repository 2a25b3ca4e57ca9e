#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// One tile of the place browser's tiles view: a group of places (a region or a town).
struct TuileLieux {
    QString cle;   // the region or town key the tile stands for
    QString titre; // the group title
    QString nombre;
    std::optional<QString> villes; // region tiles: how many towns
};

// The tiles of the place browser, painted (the tiles are not widgets): at most 240 logical
// pixels wide and 96 high, 10 apart in both directions, as many to a row as fit, each with
// its title on one line, its count, the towns of a region tile and a chevron at its right
// end. A tap on a tile calls the caller's action with its key.
class GrilleTuilesLieux final : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurMax = 240;
    static constexpr int hauteur = 96;
    static constexpr int ecart = 10;
    static constexpr int marge = 12;

    explicit GrilleTuilesLieux(QWidget* parent = nullptr);

    void definir(QList<TuileLieux> tuiles, std::function<void(const QString& cle)> onChoisir);

    const QList<TuileLieux>& tuiles() const { return _tuiles; }
    // The tile's box in the widget's coordinates at its current width.
    QRect boite(int index) const;
    // Taps the tile, as a click on it does.
    void choisir(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    int colonnes(int largeur) const;
    int tuileA(const QPoint& point) const;

    QList<TuileLieux> _tuiles;
    std::function<void(const QString&)> _onChoisir;
    int _survol = -1;
    int _appui = -1;
};
