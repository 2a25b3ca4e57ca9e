#pragma once

#include "socle/barre_message.h"

#include <QString>
#include <QWidget>

// The text of the message bar shown over `contexte`'s window, empty when none is.
inline QString messageAffiche(const QWidget* contexte) {
    BarreMessage* barre = BarreMessage::courante(contexte);
    return barre != nullptr ? barre->texte() : QString();
}

// The first shown child of `racine` of type T named `nom`, or null.
template <typename T> T* visible(const QWidget* racine, const QString& nom) {
    for (T* candidat : racine->findChildren<T*>(nom)) {
        if (candidat->isVisible())
            return candidat;
    }
    return nullptr;
}
