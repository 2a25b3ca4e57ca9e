#pragma once

#include "socle/page_provisoire.h"

// The doctor's handwritten signature. Its content comes later; until then it shows its title.
class SignaturePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit SignaturePage(QWidget* parent = nullptr);
};
