#pragma once

#include "ecrans/menu/entree_traduite.h"

class IconeActualites;

// The drawers' news entry: the news bell with its unread badge, in black, and
// "Actualités". Tapping it closes the drawer, then opens the news page on the navigator
// the drawer stood on.
class EntreeMenuActualites final : public EntreeTraduite {
    Q_OBJECT
public:
    explicit EntreeMenuActualites(QWidget* parent = nullptr);

    const IconeActualites* icone() const { return _icone; }

private:
    void ouvrir();

    IconeActualites* _icone;
};
