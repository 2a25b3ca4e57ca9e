#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

// Tells when the application's first frame has been drawn: the waits that start "after
// the first frame" (data preloading, the tour check) begin from it.
class PremiereImage final : public QObject {
    Q_OBJECT
public:
    static PremiereImage& instance();

    bool dessinee() const { return _dessinee; }
    // Completes at once when the first frame is already drawn.
    QCoro::Task<void> attendre();
    // Called once the engine has drawn the first frame (and by tests).
    void signaler();

Q_SIGNALS:
    void premiereImageDessinee();

private:
    PremiereImage() = default;
    bool _dessinee = false;
};
