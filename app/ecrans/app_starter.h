#pragma once

#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTranslator;

// The application's root view, attached once for the whole run. It registers the one
// MedController, lays the root navigator under the overlay layer (which holds the
// data-update overlay), hosts the message bars between the two, watches the desktop's
// back request (RetourPlateforme) while it lives, and applies the interface language now
// and at every change of the language preference: every view re-sets its texts in place,
// the controller stays, the first-install check runs again.
// While no language is stored, a change of the device's language during the run is
// followed too (the texts change; the data are not checked again).
class AppStarter final : public QWidget {
    Q_OBJECT
public:
    explicit AppStarter(QWidget* parent = nullptr);
    ~AppStarter() override;

    // The language in force: the preference when one is set, else the device's.
    static QString langueActive();
    // Locale resolution: only the first device locale counts; French when it is none of
    // French, English, German, or when the device reports none.
    static QString resoudreLangue(const QStringList& localesAppareil);
    // For tests: the device's preferred locales (default: the system's).
    static void definirLocalesAppareil(std::function<QStringList()> source);

    Navigateur* navigateurRacine() const { return _navigateur; }
    // The layer above the root navigator and its dialogs.
    CoucheSuperposee* coucheSuperposee() const { return _superposee; }
    // The data-update overlay's place in that layer.
    QWidget* couche() const { return _couche; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Puts the language in force in place: formatting locale, texts, Qt's own texts.
    void appliquerLangue();
    // On a change of the device's locale: the new device language, unless one is stored.
    void suivreLangueAppareil();

    Navigateur* _navigateur;
    CoucheSuperposee* _superposee;
    QWidget* _couche;
    QTranslator* _traducteurQt = nullptr;
    QString _langueAppliquee;
};
