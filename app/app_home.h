#pragma once

#include <QWidget>

class QLabel;

// The home screen. Shown at once at start-up, whatever the state of the first-install
// check running behind it.
class AppHome final : public QWidget {
    Q_OBJECT
public:
    explicit AppHome(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QLabel* _titre;
};
