#pragma once

#include "socle/page_provisoire.h"

// Verification of a prescription. Its content comes later; until then it shows its title.
class VerifierOrdonnancePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit VerifierOrdonnancePage(QWidget* parent = nullptr);
};
