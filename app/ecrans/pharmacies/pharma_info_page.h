#pragma once

#include "ecrans/lieux/page_info_lieux.h"

// The information page of the pharmacy section: how a pharmacy gets into the directory,
// the maker's other services to pharmacies, on-duty rotas of further towns, and the contact
// block. The "Informations" tab of the narrow pharmacies page and the information panel of
// the wide pharmacy browser.
class PharmaInfo final : public PageInfoLieux {
    Q_OBJECT
public:
    explicit PharmaInfo(QWidget* parent = nullptr);
};
