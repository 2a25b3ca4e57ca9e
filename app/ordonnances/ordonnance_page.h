#pragma once

#include "ordonnances/ordonnance.h"
#include "socle/page_provisoire.h"

#include <optional>

// One prescription. Its content comes later; until then it shows its title.
class OrdonnancePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit OrdonnancePage(QString id, std::optional<Ordonnance> ordonnance = {},
                            bool vientDEtreEmise = false, QWidget* parent = nullptr);
};
