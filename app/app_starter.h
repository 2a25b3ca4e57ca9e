#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QTranslator;

// The application's root view, attached once for the whole run. It registers the one
// MedController, lays the root navigator under the data-update overlay, and applies the
// interface language now and at every change of the language preference: every view
// re-sets its texts in place, the controller stays, the first-install check runs again.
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

    QStackedWidget* navigateurRacine() const { return _navigateur; }
    QWidget* couche() const { return _couche; }

private:
    void appliquerLangue();

    QStackedWidget* _navigateur;
    QWidget* _couche;
    QTranslator* _traducteurQt = nullptr;
};
