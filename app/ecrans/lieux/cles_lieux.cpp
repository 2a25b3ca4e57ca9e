/*
 * Derives the keys by which places are grouped, sorted and titled. A place first gives a region
 * key and a town key; the other functions turn those keys into a sort position or a heading, with
 * the missing region or town handled apart.
 */
#include "ecrans/lieux/cles_lieux.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/lieux/lieu.h"

namespace lieux_bureau {

QString regionDe(const Lieu& lieu) {
    const QString region = lieu.region().trimmed();
    return constantes::listeDesRegion.contains(region) ? region : QString();
}

QString villeDe(const Lieu& lieu) {
    return traduction::estSansInfo(lieu.ville()) ? sansVille : lieu.ville().trimmed();
}

int ordreRegion(QStringView region) {
    const qsizetype position = constantes::listeDesRegion.indexOf(region.trimmed());
    // 99 lies beyond the real positions, so an unknown region sorts last.
    return position < 0 ? 99 : static_cast<int>(position);
}

QString cleTri(const QString& ville) {
    // "~" comes after the letter z in code order.
    return ville == sansVille ? QStringLiteral("~") : elements_bureau::normaliser(ville);
}

QString titreRegion(const QString& region) {
    if (region.isEmpty())
        return S::courant().choisir(u"Sans région", u"No region", u"Ohne Region");
    return traduction::regionAffichee(region);
}

QString titreVille(const QString& ville) {
    if (ville == sansVille)
        return S::courant().choisir(u"Sans ville", u"No city", u"Ohne Stadt");
    return ville;
}

} // namespace lieux_bureau
