#pragma once

#include "socle/page_provisoire.h"

// The pharmacy's space. Its content comes later; until then it shows its title.
class EspacePharmaciePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit EspacePharmaciePage(QWidget* parent = nullptr);
};
