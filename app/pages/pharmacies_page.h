#pragma once

#include "socle/page_provisoire.h"

// The pharmacy section. Its content comes later; until then it shows its title.
class PharmaciesPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit PharmaciesPage(QWidget* parent = nullptr);
};
