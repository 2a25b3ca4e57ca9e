#pragma once

#include <QPointer>
#include <QWidget>

namespace moteur {

// The engine's view: the native window the runner embeds. It holds the module's root
// view and tells when a frame has been drawn.
class VueMoteur final : public QWidget {
    Q_OBJECT
public:
    explicit VueMoteur(QWidget* parent = nullptr);

    // The root view becomes the only content of the view (owned by it).
    void attacherRacine(QWidget* racine);
    QWidget* racine() const { return _racine; }

    // Draws a frame now, also while the view is hidden: a hidden widget never gets paint
    // events, so the first frame is rendered off-screen. Always ends with imageDessinee,
    // also when the root view covers the whole view and Qt paints only the root.
    void dessinerImage();

Q_SIGNALS:
    void imageDessinee();

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QPointer<QWidget> _racine;
    bool _peinte = false;
};

} // namespace moteur
