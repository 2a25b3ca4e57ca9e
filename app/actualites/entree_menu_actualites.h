#pragma once

#include "ui/entree_traduite.h"

// The drawers' news entry: the news symbol and "Actualités". Tapping it closes the drawer,
// then opens the news page on the navigator the drawer stood on.
class EntreeMenuActualites final : public EntreeTraduite {
    Q_OBJECT
public:
    explicit EntreeMenuActualites(QWidget* parent = nullptr);

private:
    void ouvrir();
};
