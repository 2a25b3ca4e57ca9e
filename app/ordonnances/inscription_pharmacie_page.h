#pragma once

#include "socle/page_provisoire.h"

// The pharmacy's registration form. Its content comes later; until then it shows its title.
class InscriptionPharmaciePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit InscriptionPharmaciePage(QWidget* parent = nullptr);
};
