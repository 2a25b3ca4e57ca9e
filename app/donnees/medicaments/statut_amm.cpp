/*
 * Turns the date texts of a medicine into an authorisation status. infoAmm reads both dates with
 * dateDe, has joursEntre count the days from today's local midnight to the end date, and sorts
 * that count into a status. An end date that cannot be read leads to the unknown status, not to an
 * error. The dates that could be read are kept in the result even then.
 */
#include "donnees/medicaments/statut_amm.h"

#include "donnees/medicaments/medicament.h"
#include "noyau/horloge.h"

#include <QRegularExpression>

namespace statut_amm {

namespace {

const QRegularExpression& formeIso() {
    // 1 year, 2-3 month and day with hyphens, 4-5 without; 6 hours, 7 minutes, 8 seconds,
    // 9 fraction; 10 zone, 11 sign, 12-13 offset hours and minutes.
    static const QRegularExpression forme(
        QStringLiteral("^([0-9]{4})(?:-([0-9]{2})-([0-9]{2})|([0-9]{2})([0-9]{2}))"
                       "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                       "(Z|([+-])([0-9]{2}):?([0-9]{2}))?)?$"));
    return forme;
}

int entier(const QRegularExpressionMatch& correspondance, int groupe) {
    const QStringView texte = correspondance.capturedView(groupe);
    // A group that took no part in the match is empty and counts as 0, so "T10" reads as 10:00:00.
    return texte.isEmpty() ? 0 : texte.toInt();
}

} // namespace

std::optional<QDateTime> dateDe(const QString& texte) {
    if (texte.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch c = formeIso().match(texte);
    if (!c.hasMatch())
        return std::nullopt;
    const int annee = entier(c, 1);
    // Only one branch of the pattern captures: 2027-03-05 fills groups 2 and 3, 20270305 fills 4
    // and 5.
    const bool avecTirets = c.hasCaptured(2);
    const int mois = entier(c, avecTirets ? 2 : 4);
    const int jour = entier(c, avecTirets ? 3 : 5);
    // Out-of-range months and days roll over, as do hours up to 99.
    QDate date = QDate(annee, 1, 1).addMonths(mois - 1).addDays(jour - 1);
    qint64 millisecondes = (entier(c, 6) * 3600LL + entier(c, 7) * 60LL + entier(c, 8)) * 1000LL;
    // Brought to exactly three digits to read as milliseconds: "5" becomes 500 and "123456"
    // becomes 123.
    if (c.hasCaptured(9))
        millisecondes += c.capturedView(9).left(3).toString().leftJustified(3, u'0').toInt();
    // Whole days move to the date and the rest is the time: hour 25 is 90,000,000 ms, so one day
    // later at 01:00.
    date = date.addDays(millisecondes / 86'400'000);
    const QTime heure =
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(millisecondes % 86'400'000));
    // Year 0000 ends here: QDate has no year 0, and adding months or days to an invalid date
    // leaves it invalid.
    if (!date.isValid())
        return std::nullopt;
    if (!c.hasCaptured(10))
        return QDateTime(date, heure, Qt::LocalTime);
    QDateTime utc(date, heure, Qt::UTC);
    if (c.hasCaptured(11)) {
        const int decalage = entier(c, 12) * 3600 + entier(c, 13) * 60;
        // The offset is taken away to reach UTC: 10:00+02:00 is 08:00 UTC. With "Z" group 11 is
        // not captured and the time stands.
        utc = utc.addSecs(c.capturedView(11) == u"+" ? -decalage : decalage);
    }
    return utc;
}

int joursEntre(const QDateTime& aujourdhui, const QDateTime& fin) {
    const QDateTime finLocale = fin.toLocalTime();
    const QDate jourFin = finLocale.date();
    // With today 10 May, an end on 9 May at 18:00 gives -1, raised to 0 below; one on 9 May at
    // 00:00 stays -1.
    qint64 jours = aujourdhui.toLocalTime().date().daysTo(jourFin);
    // Toward zero: an end after the start of its day, before today, is not a whole day
    // back.
    if (jours < 0 && finLocale > jourFin.startOfDay())
        ++jours;
    return static_cast<int>(jours);
}

InfoAmm infoAmm(const Medicament& medicament) {
    std::optional<QDateTime> fin = dateDe(medicament.finAmm());
    std::optional<QDateTime> autorisation = dateDe(medicament.dateAutorisation());
    const bool sure = medicament.correspondanceDpml() == QStringView(u"sûre");
    // The test on fin also protects the dereference further down.
    if (!sure || !fin || medicament.amm().isEmpty())
        return InfoAmm(StatutAmm::inconnue, std::move(fin), std::move(autorisation), 0);
    const QDateTime aujourdhui = socle::Horloge::maintenant().date().startOfDay();
    const int jours = joursEntre(aujourdhui, *fin);
    // Day 0 to day 183 expires soon, 184 is valid, -1 is expired.
    const StatutAmm statut = jours < 0                    ? StatutAmm::expiree
                             : jours > joursExpireBientot ? StatutAmm::valide
                                                          : StatutAmm::expireBientot;
    return InfoAmm(statut, std::move(fin), std::move(autorisation), jours);
}

} // namespace statut_amm
