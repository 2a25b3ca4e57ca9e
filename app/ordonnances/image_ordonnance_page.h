#pragma once

#include "socle/page_provisoire.h"

// The doctor's stamp or logo. Its content comes later; until then it shows its title.
class ImageOrdonnancePage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit ImageOrdonnancePage(QString type, QWidget* parent = nullptr);
};
