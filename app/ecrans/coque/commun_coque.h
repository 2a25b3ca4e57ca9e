#pragma once

#include <QColor>
#include <QLoggingCategory>
#include <exception>

// The log category of the wide shell and its side menu ("sorvane.elements_bureau").
Q_DECLARE_LOGGING_CATEGORY(lcCoqueLarge)

// What the wide shell and the pieces of its side menu share.
namespace coque_large {

inline const QColor presqueNoir = QColor::fromRgba(0xFF1F1F1F);
inline const QColor grisLigne = QColor::fromRgba(0xFFE4E4EA);

// Failures of the menu's actions are logged and dropped: they never leave a slot.
void signalerEchec(const char* action, const std::exception* erreur);

} // namespace coque_large
