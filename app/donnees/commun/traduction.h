#pragma once

#include <QString>
#include <QStringView>

class QDate;
class QDateTime;
class S;

// Language helpers that follow the process-wide default formatting locale (QLocale(), as
// set by QLocale::setDefault from the application root), and the display of the French
// data texts (classes, therapeutic categories, regions, dates, the "no information"
// placeholder) in that language.
//
// Every function is a pure function of its argument and of the current language, never
// fails, and may be called from records and list builders without a widget at hand.
// "White space" and "trimmed" mean Unicode white space, no-break space (U+00A0) included.
namespace traduction {

// The language part of the default locale's name, in lower case: "fr" for "fr_FR", "en"
// for "en", "c" for the C locale.
QString langueActuelle();

// The S of langueActuelle() when it is "fr", "en" or "de"; the French S otherwise. Unlike
// S::courant(), this follows the formatting locale, not the language picked for the texts.
const S& sCourant();

// Whether a data text means "no information": empty once trimmed, or, trimmed and in lower
// case, one of "pas d'information disponible", "pas d'information" and "#".
bool estSansInfo(QStringView texte);

// The trimmed text, or "Pas d'information disponible" in the language of sCourant() when
// the text means "no information" (estSansInfo).
QString valeurAffichee(const QString& texte);

// A class text (one pharmacological class, or several separated by commas) in the current
// language: the parts are trimmed, empty ones dropped, and joined again with ", ". Outside
// French, each part that the class dictionary knows (exact match) is replaced by its German
// name when langueActuelle() is "de" and by its English name for any other language; the
// others stay French. "Non classifié" (trimmed) gets its own translation; a text that is
// empty once trimmed is returned as it is.
QString classeAffichee(const QString& texte);

// One of the 23 therapeutic category names, matched exactly (no trimming, case counts), in
// the language of sCourant(); any other text unchanged.
QString categorieAffichee(const QString& texte);

// A region name, matched once trimmed: its English name when sCourant() is English, the
// French name otherwise; a text that is not one of the ten regions comes back unchanged
// (untrimmed).
QString regionAffichee(const QString& texte);

// "dd/MM/y" ("05/03/2024"), with "." instead of "/" when langueActuelle() is "de". The year
// is written as its plain decimal number, without padding. An invalid date gives an empty
// text.
QString dateAffichee(QDate date);
// Same, for the calendar date of `moment` in its own time zone or offset (no conversion to
// local time).
QString dateAffichee(const QDateTime& moment);

// A date already written as text: every "/" becomes "." when langueActuelle() is "de";
// unchanged otherwise.
QString dateTexteAffichee(const QString& texte);

} // namespace traduction
