#pragma once

#include "socle/page_provisoire.h"

// The doctor's space. Its content comes later; until then it shows its title.
class EspaceMedecinPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit EspaceMedecinPage(QWidget* parent = nullptr);
};
