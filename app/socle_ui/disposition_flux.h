#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// A layout that places its items from left to right and wraps to a new line when the next
// item would pass the right edge. Each line is as tall as its tallest item. Spacings of -1
// take the parent layout's or the style's.
class DispositionFlux final : public QLayout {
    Q_OBJECT
public:
    explicit DispositionFlux(QWidget* parent = nullptr, int espacementH = -1, int espacementV = -1);
    ~DispositionFlux() override;

    int espacementHorizontal() const;
    int espacementVertical() const;

    void addItem(QLayoutItem* element) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rectangle) override;

private:
    // Lays the items out in rectangle (or only measures, when appliquer is false) and
    // answers the height used.
    int disposer(const QRect& rectangle, bool appliquer) const;
    int espacementParDefaut(QStyle::PixelMetric mesure) const;

    QList<QLayoutItem*> _elements;
    int _espacementH;
    int _espacementV;
};
