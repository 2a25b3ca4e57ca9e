#pragma once

#include "socle/page_provisoire.h"

// The medicine section. Its content comes later; until then it shows its title.
class MedicamentsPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit MedicamentsPage(QWidget* parent = nullptr);
};
