#pragma once

#include <QString>
#include <QStringView>

namespace elements_bureau {

// The folding of every search and highlight: lower case first, then the diacritics
// removed ("Évêché" gives "eveche"). The length may change (lower case of "İ").
QString normaliser(QStringView texte);

} // namespace elements_bureau
