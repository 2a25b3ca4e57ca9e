#include "donnees/commun/normaliser.h"

#include <algorithm>

namespace elements_bureau {

QString normaliser(QStringView texte) {
    // Plain ASCII, the usual case of names and searches, only needs its lower case.
    if (std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return texte.toString().toLower();
    const QString minuscules = texte.toString().toLower();
    // Canonical decomposition puts every accent after its letter as a combining mark.
    const QString decompose = minuscules.normalized(QString::NormalizationForm_D);
    QString resultat;
    resultat.reserve(decompose.size());
    for (const QChar caractere : decompose) {
        const auto categorie = caractere.category();
        if (categorie == QChar::Mark_NonSpacing || categorie == QChar::Mark_SpacingCombining ||
            categorie == QChar::Mark_Enclosing)
            continue;
        resultat.append(caractere);
    }
    return resultat.normalized(QString::NormalizationForm_C);
}

std::optional<OccurrencePliee> occurrencePliee(const QString& texte, const QString& requete) {
    const QString requetePliee = normaliser(requete);
    if (requetePliee.isEmpty())
        return std::nullopt;
    const QString textePlie = normaliser(texte);
    const qsizetype debut = textePlie.indexOf(requetePliee);
    if (debut < 0 || textePlie.size() != texte.size())
        return std::nullopt;
    return OccurrencePliee{debut, requetePliee.size()};
}

} // namespace elements_bureau
