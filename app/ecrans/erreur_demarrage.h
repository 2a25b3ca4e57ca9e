#pragma once

#include <QWidget>

class QLabel;

// What the window shows when start-up failed: a plain message with the reason, instead of
// an empty window. An empty reason shows as an unknown error.
class ErreurDemarrage final : public QWidget {
    Q_OBJECT
public:
    explicit ErreurDemarrage(QString raison, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QString _raison;
    QLabel* _titre;
    QLabel* _detail;
};
