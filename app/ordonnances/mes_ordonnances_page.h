#pragma once

#include "socle/page_provisoire.h"

// The doctor's prescriptions. Its content comes later; until then it shows its title.
class MesOrdonnancesPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit MesOrdonnancesPage(QWidget* parent = nullptr);
};
