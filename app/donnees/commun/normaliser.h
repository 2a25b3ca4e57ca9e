#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace elements_bureau {

// The folding of every search and highlight: lower case first, then the diacritics
// removed ("Évêché" gives "eveche"). The length may change (lower case of "İ").
QString normaliser(QStringView texte);

// Where the folded query first stands in the folded text, in the text's characters.
struct OccurrencePliee {
    qsizetype debut = 0;
    qsizetype longueur = 0;
};
// None for a query that folds to nothing, no occurrence, or a text whose folding changes its
// length (the positions would not match). The query is taken as it is, not trimmed.
std::optional<OccurrencePliee> occurrencePliee(const QString& texte, const QString& requete);

} // namespace elements_bureau
