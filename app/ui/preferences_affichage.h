#pragma once

#include "socle/observable.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The user's display preferences, process-wide, loaded once before the first frame.
class PreferencesAffichage final {
public:
    PreferencesAffichage() = delete;

    // The chosen interface language ("fr", "en" or "de"); empty: follow the device.
    static Observable<QString>& langue();

    // Reads the stored preferences; never fails (errors leave the defaults).
    static QCoro::Task<void> charger();

    // Sets the language at once (listeners rebuild the interface), then stores it; no
    // language, or one other than "fr", "en", "de", follows the device again.
    static QCoro::Task<void> choisirLangue(std::optional<QString> code);
};
