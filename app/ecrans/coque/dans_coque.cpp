/*
 * Puts one widget in a layout without margins, and tells other widgets whether such a wrapper
 * stands above them by climbing their parents.
 */
#include "ecrans/coque/dans_coque.h"

#include <QVBoxLayout>

DansCoque::DansCoque(QWidget* enfant, QWidget* parent) : QWidget(parent), _enfant(enfant) {
    setObjectName(QStringLiteral("DansCoque"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    if (_enfant != nullptr)
        disposition->addWidget(_enfant);
}

// The climb starts at the parent, so a DansCoque does not count itself; a null widget gives false.
bool DansCoque::of(const QWidget* widget) {
    for (const QWidget* courant = widget != nullptr ? widget->parentWidget() : nullptr;
         courant != nullptr; courant = courant->parentWidget())
        if (qobject_cast<const DansCoque*>(courant) != nullptr)
            return true;
    return false;
}
