#pragma once

#include "socle/page_provisoire.h"

// The signed-in pharmacy's dispensing history. Its content comes later; until then it
// shows its title.
class MesDelivrancesPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit MesDelivrancesPage(QWidget* parent = nullptr);
};
