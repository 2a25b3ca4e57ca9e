#pragma once

#include "socle/page_provisoire.h"

// The doctor's registration form. Its content comes later; until then it shows its title.
class InscriptionMedecinPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit InscriptionMedecinPage(QWidget* parent = nullptr);
};
