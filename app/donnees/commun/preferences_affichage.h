#pragma once

#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <optional>

// The user's display preferences, process-wide: the interface language, the collapsed side
// menu, and per list its view mode and list-pane width. Loaded once before the first frame;
// every change updates memory first (listeners told at once) and then the store. Errors of
// the store are logged and swallowed: memory keeps the latest value for the run.
class PreferencesAffichage final {
public:
    PreferencesAffichage() = delete;

    static inline const QString cleLangue = QStringLiteral("com.brenlot.langue");
    static inline const QString cleMenuReduit = QStringLiteral("com.brenlot.menuReduit");
    static inline const QString prefixeVueListe = QStringLiteral("com.brenlot.vueListe.");
    static inline const QString prefixeLargeurListe = QStringLiteral("com.brenlot.largeurListe.");

    // The chosen interface language ("fr", "en" or "de"); empty: follow the device.
    static Observable<QString>& langue();
    // The wide shell's side menu is collapsed to its rail.
    static Observable<bool>& menuReduit();

    // Reads the stored preferences; never fails (a failure leaves what was read so far).
    static QCoro::Task<void> charger();

    // No language, or one other than "fr", "en", "de", follows the device again (the
    // stored entry is removed).
    static QCoro::Task<void> choisirLangue(std::optional<QString> code);
    static QCoro::Task<void> reduireMenu(bool reduit);

    static std::optional<QString> vueListe(const QString& id);
    static std::optional<double> largeurListe(const QString& id);
    static void enregistrerVueListe(const QString& id, const QString& vue);
    // Without a width, the remembered one is forgotten.
    static void enregistrerLargeurListe(const QString& id, std::optional<double> largeur);

    // For tests: back to the state before charger().
    static void reinitialiser();
};
