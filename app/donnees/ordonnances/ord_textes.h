#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class S;

// The dates and counted texts of the prescription screens, in the language of an S.
namespace ord_textes {

// The instant in local time as the language's numeric date ("dd/MM/y" in French, "M/d/y"
// in English, "d.M.y" in German), followed, when avecHeure, by a space and the hours and
// minutes on 24 hours ("HH:mm"). Empty for an invalid instant.
QString date(const S& s, const QDateTime& instant, bool avecHeure = false);

// Whether n takes the singular of the language: 0 and 1 in French, 1 in English and
// German.
bool singulier(const S& s, qint64 n);

// "Ligne 2" / "Lignes 1, 3" (English "Line" / "Lines", German "Zeile" / "Zeilen"): the
// word by the number of lines, then the numbers joined by ", ". Empty without numbers.
QString lignes(const S& s, const QList<int>& numeros);

} // namespace ord_textes

// The label of a dispensing round: "Première délivrance" for round 0, else "Renouvellement
// <tour> sur <total>" (English "First dispensing", "Refill <tour> of <total>"; German
// "Erste Abgabe", "Wiederholung <tour> von <total>"), numbers in plain digits.
QString libelleTour(const S& s, int tour, int total);
