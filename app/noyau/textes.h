#pragma once

#include <QString>
#include <QStringView>

// The framework's own few texts (a dialog's "Cancel", a placeholder page's title) in the
// current language. The framework does not know the module's text tables: the module
// hands it the choice when a language becomes current.
namespace socle::textes {

// Picks the version of a text for the current language.
using Choix = QString (*)(QStringView fr, QStringView en, QStringView de);

// Installs the choice; until then, and after definirChoix(nullptr), texts are French.
void definirChoix(Choix choix) noexcept;

QString choisir(QStringView fr, QStringView en, QStringView de);

} // namespace socle::textes
