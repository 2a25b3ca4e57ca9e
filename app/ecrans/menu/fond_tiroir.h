#pragma once

#include "socle_ui/theme.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QVBoxLayout;

// The frame of the narrow drawers (the home's and the section pages'): a background and a
// scrolling column of entries, first entry on top. Its width is the requested one, capped
// on a computer so that a wide window does not get a drawer half as wide as itself.
class FondTiroir final : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurMaxOrdinateur = 400;
    static inline const QColor fondParDefaut = Theme::fond;

    // Takes ownership of the entries.
    FondTiroir(double largeurDemandee, const QList<QWidget*>& entrees,
               const QColor& fond = fondParDefaut, QWidget* parent = nullptr);

    // The width the drawer is opened with, in logical pixels.
    int largeur() const { return _largeur; }
    const QList<QWidget*>& entrees() const { return _entrees; }

private:
    int _largeur;
    QList<QWidget*> _entrees;
};
