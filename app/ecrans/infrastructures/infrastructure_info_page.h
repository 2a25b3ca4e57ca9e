#pragma once

#include "ecrans/lieux/page_info_lieux.h"

#include <QColor>

// The information page of the facility section: the section still being completed and a
// call for missing facilities, the application and a call for funding, and the contact
// block. The "Informations" tab of the narrow facilities page and the information panel of
// the wide facility browser. It keeps a blue-grey primary colour of its own, whatever the
// surrounding theme.
class InfrastructureInfo final : public PageInfoLieux {
    Q_OBJECT
public:
    static inline const QColor primaire = QColor::fromRgba(0xFF607D8B);

    explicit InfrastructureInfo(QWidget* parent = nullptr);
};
