#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// A small count bubble over a corner of another widget (a tool button, an icon label).
// It lives inside its target, follows its size and lets pointer input through to it.
// Hidden while the count is 0 or less; the count is shown as plain decimal digits.
class Badge final : public QWidget {
    Q_OBJECT
public:
    explicit Badge(QWidget* cible, Qt::Corner coin = Qt::TopRightCorner);

    int nombre() const { return _nombre; }
    void definirNombre(int nombre);
    QString texte() const { return QString::number(_nombre); }

    QColor couleur() const { return _couleur; }
    void definirCouleur(const QColor& couleur);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void placer();

    QPointer<QWidget> _cible;
    Qt::Corner _coin;
    int _nombre = 0;
    QColor _couleur = QColor::fromRgba(0xFFB3261E);
};
