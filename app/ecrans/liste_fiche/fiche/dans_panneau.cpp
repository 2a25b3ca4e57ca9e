/*
 * Marks a branch of the widget tree by its presence: the constructor wraps the page, and of()
 * climbs the parents in search of the wrapper.
 */
#include "ecrans/liste_fiche/fiche/dans_panneau.h"

#include <QVBoxLayout>

DansPanneau::DansPanneau(QWidget* contenu, QWidget* parent) : QWidget(parent), _contenu(contenu) {
    setObjectName(QStringLiteral("DansPanneau"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    if (_contenu != nullptr)
        disposition->addWidget(_contenu);
}

bool DansPanneau::of(const QWidget* widget) {
    // The climb starts above widget, so a DansPanneau does not count as standing inside itself.
    for (const QWidget* courant = widget != nullptr ? widget->parentWidget() : nullptr;
         courant != nullptr; courant = courant->parentWidget())
        if (qobject_cast<const DansPanneau*>(courant) != nullptr)
            return true;
    return false;
}
