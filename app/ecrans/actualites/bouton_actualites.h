#pragma once

#include <QColor>
#include <QToolButton>

class IconeActualites;
class S;

// The news button of the home screen, in the given colour: hidden while there is no news
// item; otherwise the news bell (28 pixels) with its unread badge, whose tooltip tells how
// many items are unread. It is the tour target "actualites"; tapping it opens the news
// page.
class BoutonActualites final : public QToolButton {
    Q_OBJECT
public:
    explicit BoutonActualites(const QColor& couleur, QWidget* parent = nullptr);

    const IconeActualites* icone() const { return _icone; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The tooltip for nonLues unread items, in s's language.
    static QString infobulle(const S& s, int nonLues);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser();
    void retranslate();

    IconeActualites* _icone;
};
