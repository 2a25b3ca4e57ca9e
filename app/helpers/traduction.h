#pragma once

#include <QString>

class S;

// Language helpers that follow the process-wide default formatting locale (QLocale(), as
// set by QLocale::setDefault from the application root).
namespace traduction {

// The language part of the default locale's name, in lower case: "fr" for "fr_FR", "en"
// for "en", "c" for the C locale.
QString langueActuelle();

// The S of langueActuelle() when it is "fr", "en" or "de"; the French S otherwise. Unlike
// S::courant(), this follows the formatting locale, not the language picked for the texts.
const S& sCourant();

} // namespace traduction
