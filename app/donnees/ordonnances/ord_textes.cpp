/*
 * Builds the dates, line lists and round labels of prescriptions, picking each wording through
 * S::choisir, whose arguments come in the order French, English, German. The functions keep no
 * state, and the plural rule in singulier also serves the line lists.
 */
#include "donnees/ordonnances/ord_textes.h"

#include "donnees/generated/l10n.h"

#include <QStringList>

namespace ord_textes {

QString date(const S& s, const QDateTime& instant, bool avecHeure) {
    if (!instant.isValid())
        return {};
    // The numeric date of each language, as its date pattern skeleton "yMd" gives it;
    // years have four digits (the skeleton's "y" writes the year unpadded).
    const QString motif = s.choisir(u"dd/MM/yyyy", u"M/d/yyyy", u"d.M.yyyy");
    // Converted before formatting because the day itself can change: 23:30 UTC is 00:30 the next
    // day at UTC+1.
    const QDateTime local = instant.toLocalTime();
    QString texte = local.toString(motif);
    if (avecHeure)
        texte += QStringLiteral(" ") + local.toString(QStringLiteral("HH:mm"));
    return texte;
}

bool singulier(const S& s, qint64 n) {
    if (s.nomLocale() == u"fr")
        return n == 0 || n == 1;
    return n == 1;
}

QString lignes(const S& s, const QList<int>& numeros) {
    if (numeros.isEmpty())
        return {};
    QStringList textes;
    textes.reserve(numeros.size());
    for (int numero : numeros)
        textes.append(QString::number(numero));
    // The word depends on how many numbers there are, not on their values: a single 7 still gives
    // "Ligne 7".
    const QString mot = singulier(s, numeros.size()) ? s.choisir(u"Ligne ", u"Line ", u"Zeile ")
                                                     : s.choisir(u"Lignes ", u"Lines ", u"Zeilen ");
    return mot + textes.join(QStringLiteral(", "));
}

} // namespace ord_textes

QString libelleTour(const S& s, int tour, int total) {
    // Round 0 ignores total. Otherwise tour is printed as given, without a check against total: 2
    // and 3 give "Refill 2 of 3".
    if (tour == 0)
        return s.choisir(u"Première délivrance", u"First dispensing", u"Erste Abgabe");
    return s.choisir(u"Renouvellement ", u"Refill ", u"Wiederholung ") + QString::number(tour) +
           s.choisir(u" sur ", u" of ", u" von ") + QString::number(total);
}
