#pragma once

#include "socle/page_provisoire.h"

// The prescription editor. Its content comes later; until then it shows its title.
class EditeurOrdonnancePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit EditeurOrdonnancePage(QWidget* parent = nullptr);
};
