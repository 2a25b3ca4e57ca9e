#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace choix_langue {

// The language dialog: the device language, "Français", "English", "Deutsch", the current
// choice checked. Picking an entry applies it; dismissing the dialog changes nothing.
QCoro::Task<void> choisirLangue(const QWidget* contexte);

// The name of a stored language code, or the device-language text when none is stored.
QString nomLangue(const QString& code);

} // namespace choix_langue
