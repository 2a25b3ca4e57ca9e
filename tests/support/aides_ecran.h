#pragma once

#include "socle_ui/barre_message.h"

#include <QDir>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTest>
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

// Saves a picture of the window as <nom>.png in the folder SORVANE_CAPTURES names; nothing
// when it names none.
inline void capturer(QWidget& fenetre, const QString& nom) {
    const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    QTest::qWait(50);
    QVERIFY(fenetre.grab().save(dossier + u'/' + nom + QStringLiteral(".png")));
}

// The texts of the labels named nom under racine that are shown with it, in their order;
// a label's accessible name when it has one (a rich text's plain reading).
inline QStringList textesVisibles(const QWidget* racine, const QString& nom) {
    QStringList resultat;
    for (const QLabel* etiquette : racine->findChildren<QLabel*>(nom))
        if (etiquette->isVisibleTo(racine))
            resultat.append(etiquette->accessibleName().isEmpty() ? etiquette->text()
                                                                  : etiquette->accessibleName());
    return resultat;
}
