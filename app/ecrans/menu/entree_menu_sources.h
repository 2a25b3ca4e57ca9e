#pragma once

#include "ecrans/menu/entree_traduite.h"

// The drawers' entry to the sources page: the check-list symbol and "Sources et
// avertissement". Tapping it closes the drawer, then pushes the page on the navigator the
// drawer stood on.
class EntreeMenuSources final : public EntreeTraduite {
    Q_OBJECT
public:
    explicit EntreeMenuSources(QWidget* parent = nullptr);

private:
    void ouvrir();
};
