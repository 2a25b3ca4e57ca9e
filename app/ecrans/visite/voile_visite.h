#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>

namespace visite {

// The veil of the tour: dims the whole widget in black at alpha 0x99 but for a rounded
// hole (radius 14) around the target, outlined in white. A click anywhere on it, the hole
// included, emits touche(); nothing below it gets the pointer.
class Voile final : public QWidget {
    Q_OBJECT
public:
    explicit Voile(QWidget* parent = nullptr);

    const std::optional<QRectF>& trou() const { return _trou; }
    void definirTrou(const std::optional<QRectF>& trou);

    static constexpr qreal rayonTrou = 14;
    static inline const QColor couleur = QColor::fromRgba(0x99000000);

Q_SIGNALS:
    void touche();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;

private:
    std::optional<QRectF> _trou;
    bool _appui = false;
};

} // namespace visite
