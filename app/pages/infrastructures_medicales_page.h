#pragma once

#include "socle/page_provisoire.h"

// The medical facilities section. Its content comes later; until then it shows its title.
class InfrastructuresMedicalesPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit InfrastructuresMedicalesPage(QWidget* parent = nullptr);
};
