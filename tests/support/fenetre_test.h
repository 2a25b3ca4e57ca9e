#pragma once

// What the screen tests share: a shown window laid out as the application's (a root
// navigator filling it, with a first page), a language switch as the application makes
// it, and the titles a view shows.

#include "donnees/generated/l10n.h"
#include "socle_ui/navigateur.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

class FenetreTest {
public:
    FenetreTest(QWidget* premierePage, QSize taille) {
        auto* disposition = new QVBoxLayout(&fenetre);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
        navigateur->push(premierePage);
        fenetre.resize(taille);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
    }

    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
};

// Makes `code` the interface language: current S, default locale, and the change event
// every view re-sets its texts on.
inline void appliquerLangue(const QString& code) {
    S::definirCourant(code);
    QLocale::setDefault(QLocale(code));
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
}

// The texts of the labels named "titre" that show under racine, in creation order.
inline QStringList titresVisibles(const QWidget* racine) {
    QStringList titres;
    for (QLabel* titre : racine->findChildren<QLabel*>(QStringLiteral("titre")))
        if (titre->isVisibleTo(racine))
            titres.append(titre->text());
    return titres;
}
