#pragma once

#include <QColor>
#include <QWidget>

class Badge;

// The news bell with its count badge, following Actualites::nonLues(): an empty outlined
// bell while nothing is unread, a ringing one otherwise, and a red badge with the unread
// count (no cap) while it is above 0. Lets pointer input through to the widget below.
class IconeActualites final : public QWidget {
    Q_OBJECT
public:
    // taille: the bell's side in logical pixels.
    IconeActualites(const QColor& couleur, int taille, QWidget* parent = nullptr);

    bool sonne() const { return _sonne; }
    const Badge* badge() const { return _badge; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void actualiser();

    QColor _couleur;
    int _taille;
    bool _sonne = false;
    Badge* _badge;
};
