#pragma once

#include "socle/page_provisoire.h"

#include <QCoro/QCoroTask>
#include <QPointer>

// The maker's news. Its content comes later; until then it shows its title.
class ActualitesPage final : public PageProvisoire {
    Q_OBJECT
public:
    explicit ActualitesPage(QWidget* parent = nullptr);
};

namespace actualites_page {

// Pushes the news page on the nearest navigator of contexte.
void ouvrirActualites(QWidget* contexte);

// Shows the important unread item, if any, once; completes when it has been dealt with.
QCoro::Task<void> montrerActualiteImportante(QPointer<QWidget> contexte);

} // namespace actualites_page
