#pragma once

#include <QColor>
#include <QToolButton>

// The news button of the home screen, in the given colour: hidden while there is no news
// item; otherwise the news symbol (28 pixels) whose tooltip tells how many items are
// unread. It is the tour target "actualites"; tapping it opens the news page.
class BoutonActualites final : public QToolButton {
    Q_OBJECT
public:
    explicit BoutonActualites(const QColor& couleur, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser();
    void retranslate();
};
