#pragma once

#include "socle/page_provisoire.h"

// The supporting documents of an account. Its content comes later; until then it shows its title.
class JustificatifsPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit JustificatifsPage(bool pharmacie, QWidget* parent = nullptr);
};
