#pragma once

#include <QString>
#include <QStringView>

class Lieu;

// The keys the wide place browser groups, sorts and filters places by. Region keys are the
// French region names; town keys are trimmed town texts or the no-town marker.
namespace lieux_bureau {

// The town key of a place without town information: one U+0000 character, which no real
// town equals.
inline const QString sansVille = QString(QChar(u'\0'));

// The trimmed region when it is one of the ten region names (exact match), else the empty
// text, which stands for no known region.
QString regionDe(const Lieu& lieu);
// The no-town marker when the town means "no information", else the trimmed town.
QString villeDe(const Lieu& lieu);

// The position of the trimmed text among the ten regions (0 to 9), 99 when it is none.
int ordreRegion(QStringView region);
// The sort key of a town key: "~" for the no-town marker (after every town), else the key
// folded (lower case, no diacritics).
QString cleTri(const QString& ville);

// Group titles, in the current language: a region key as displayed, "Sans région" for the
// empty key; a town key as it is, "Sans ville" for the no-town marker.
QString titreRegion(const QString& region);
QString titreVille(const QString& ville);

} // namespace lieux_bureau
