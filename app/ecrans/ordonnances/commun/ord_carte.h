#pragma once

#include <QMargins>
#include <QWidget>

// A card of the prescription screens: a white rounded box (corners of 12) with one soft
// shadow below, 12 of space under it, the caller's inner padding around its child, and the
// child clipped to the rounded shape.
class OrdCarte final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal rayon = 12.0;
    static constexpr int margeBas = 12;

    // Takes ownership of enfant.
    explicit OrdCarte(QWidget* enfant, QMargins padding = {16, 16, 16, 16},
                      QWidget* parent = nullptr);

    QWidget* enfant() const { return _enfant; }
    // The rounded box, without the space below it.
    QRect boite() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget* _surface;
    QWidget* _enfant;
};
