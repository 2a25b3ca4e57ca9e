#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// What a list shows in place of its content when the stored data could not be read,
// instead of loading for ever: the failure, centred, and a button that tries again.
// Named "echecLecture" (text "texteEchec", button "reessayer").
class EchecLecture final : public QWidget {
    Q_OBJECT
public:
    explicit EchecLecture(std::function<void()> reessayer, QWidget* parent = nullptr);

    QLabel* texte() const { return _texte; }
    QPushButton* bouton() const { return _bouton; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QLabel* _texte;
    QPushButton* _bouton;
};
