#include "noyau/mise_de_cote.h"

#include "noyau/horloge.h"
#include "noyau/journal.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace socle {

namespace {

// Whether a name is taken, by anything (a dangling link included).
bool pris(const QString& chemin) {
    const QFileInfo info(chemin);
    return info.exists() || info.isSymLink();
}

bool nomsLibres(const QString& copie, std::span<const QLatin1StringView> compagnons) {
    if (pris(copie))
        return false;
    for (const QLatin1StringView suffixe : compagnons)
        if (pris(copie + suffixe))
            return false;
    return true;
}

// Moves one file without replacing anything; true when its content is kept at `vers`.
// QFile::rename and QFile::copy both refuse an existing destination.
bool deplacer(const QString& de, const QString& vers) {
    if (QFile::rename(de, vers))
        return true;
    if (!QFile::copy(de, vers))
        return false;
    if (!QFile::remove(de))
        qCWarning(lcSocle).noquote()
            << u"Fichier gardé sous %1, mais resté aussi sous %2"_s.arg(vers, de);
    return true;
}

} // namespace

QString mettreDeCote(const QString& chemin, std::span<const QLatin1StringView> compagnons) {
    const QString base = chemin + u".illisible-"_s +
                         Horloge::maintenant().toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    QString copie = base;
    for (int n = 2; !nomsLibres(copie, compagnons); ++n)
        copie = base + u'-' + QString::number(n);

    if (!deplacer(chemin, copie))
        return {};
    for (const QLatin1StringView suffixe : compagnons) {
        const QString compagnon = chemin + suffixe;
        if (pris(compagnon) && !deplacer(compagnon, copie + suffixe))
            qCWarning(lcSocle).noquote()
                << u"Impossible de garder %1 près de %2"_s.arg(compagnon, copie);
    }
    return copie;
}

} // namespace socle
