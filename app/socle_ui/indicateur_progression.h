#pragma once

#include <QWidget>

class QVariantAnimation;

// An indeterminate circular progress indicator: an arc turning while the widget shows.
class IndicateurProgression final : public QWidget {
    Q_OBJECT
public:
    explicit IndicateurProgression(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {36, 36}; }
    // A line of this width, its arc touching the widget's edges (a smaller indicator
    // inside a button); by default 4 wide, 4 inside the edges.
    void definirEpaisseur(qreal epaisseur);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    QVariantAnimation* _rotation;
    qreal _epaisseur = 4;
    qreal _retrait = 4;
};
