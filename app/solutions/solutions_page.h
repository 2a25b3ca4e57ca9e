#pragma once

#include "socle/page_provisoire.h"

// The maker's services page. Its content comes later; until then it shows its title.
class SolutionsPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit SolutionsPage(QWidget* parent = nullptr);
};

namespace solutions_page {

// Pushes the services page on the nearest navigator of contexte.
void ouvrirSolutions(QWidget* contexte);

} // namespace solutions_page
