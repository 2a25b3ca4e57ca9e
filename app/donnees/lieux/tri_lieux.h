#pragma once

#include "donnees/lieux/lieu.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <utility>
#include <vector>

// The order of the place lists as the stores publish them.
namespace tri_lieux {

// Compares two sort keys by their UTF-16 code units (no accent folding: "école" comes
// after "zoo").
inline bool avantParCodes(const QString& a, const QString& b) {
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

// The places sorted by the lower-case forms of their names, compared by code units; places
// whose keys are equal keep their order.
template <std::derived_from<Lieu> T> QList<T> triesParNom(QList<T> lieux) {
    std::vector<std::pair<QString, qsizetype>> cles;
    cles.reserve(static_cast<std::size_t>(lieux.size()));
    for (qsizetype i = 0; i < lieux.size(); ++i)
        cles.emplace_back(lieux.at(i).nom().toLower(), i);
    std::stable_sort(cles.begin(), cles.end(),
                     [](const auto& a, const auto& b) { return avantParCodes(a.first, b.first); });
    QList<T> resultat;
    resultat.reserve(lieux.size());
    for (const auto& [cle, index] : cles)
        resultat.append(std::move(lieux[index]));
    return resultat;
}

} // namespace tri_lieux
