/*
 * Turns civil dates into a count of days since 1970-01-01 and back, so that day arithmetic and
 * weekdays come down to integer sums. Reading a text checks its shape and the real length of the
 * month before building a date, whereas the constructor stores its three numbers unchecked. The
 * text forms pad day and month to two digits and write the year as it stands.
 */
#include "date_civile.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1970-01-01 to a civil date, and back (H. Hinnant's algorithms).
long joursDepuisCivil(long a, unsigned m, unsigned j) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the counted year.
    a -= m <= 2;
    // Rounds down for negative years too, where plain division would round towards zero: year -1
    // falls in era -1, not 0.
    const long ere = (a >= 0 ? a : a - 399) / 400;
    const auto anneeEre = static_cast<unsigned>(a - ere * 400);
    // Day of a year starting on 1 March, from 0: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the
    // length of March.
    const unsigned jourAnnee = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + j - 1;
    const unsigned jourEre = anneeEre * 365 + anneeEre / 4 - anneeEre / 100 + jourAnnee;
    return ere * 146097 + static_cast<long>(jourEre) - 719468;
}

bool bissextile(int a) {
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

int joursDuMois(int a, int m) {
    static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && bissextile(a) ? 29 : jours[m - 1];
}

std::string deuxChiffres(int n) {
    char tampon[8];
    std::snprintf(tampon, sizeof tampon, "%02d", n);
    return tampon;
}

} // namespace

DateCivile::DateCivile(int annee, int mois, int jour) : _annee(annee), _mois(mois), _jour(jour) {}

DateCivile DateCivile::aujourdhui() {
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    return DateCivile(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<DateCivile> DateCivile::lire(std::string_view texte) {
    if (texte.size() != 10 || texte[4] != '-' || texte[7] != '-')
        return std::nullopt;
    int a = 0, m = 0, j = 0;
    const auto nombre = [&texte](std::size_t debut, std::size_t taille, int& valeur) {
        const char* fin = texte.data() + debut + taille;
        const auto [p, e] = std::from_chars(texte.data() + debut, fin, valeur);
        return e == std::errc{} && p == fin;
    };
    if (!nombre(0, 4, a) || !nombre(5, 2, m) || !nombre(8, 2, j))
        return std::nullopt;
    // The month is tested first because joursDuMois uses it as an index into a table of twelve.
    if (m < 1 || m > 12 || j < 1 || j > joursDuMois(a, m))
        return std::nullopt;
    return DateCivile(a, m, j);
}

DateCivile DateCivile::depuisJours(long jours) {
    jours += 719468;
    const long ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const auto jourEre = static_cast<unsigned>(jours - ere * 146097);
    const unsigned anneeEre = (jourEre - jourEre / 1460 + jourEre / 36524 - jourEre / 146096) / 365;
    const unsigned jourAnnee = jourEre - (365 * anneeEre + anneeEre / 4 - anneeEre / 100);
    const unsigned mp = (5 * jourAnnee + 2) / 153;
    const unsigned j = jourAnnee - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long a = static_cast<long>(anneeEre) + ere * 400 + (m <= 2);
    return DateCivile(static_cast<int>(a), static_cast<int>(m), static_cast<int>(j));
}

long DateCivile::jours() const {
    return joursDepuisCivil(_annee, static_cast<unsigned>(_mois), static_cast<unsigned>(_jour));
}

DateCivile DateCivile::plusJours(long n) const {
    return depuisJours(jours() + n);
}

DateCivile DateCivile::plusAnnees(int n) const {
    const int a = _annee + n;
    if (_mois == 2 && _jour == 29 && !bissextile(a))
        return DateCivile(a, 3, 1);
    return DateCivile(a, _mois, _jour);
}

int DateCivile::jourSemaine() const {
    // 1970-01-01 was a Thursday (3 counted from Monday).
    const long j = (jours() + 3) % 7;
    // The remainder keeps the sign of the day count: 1969-12-28 is day -4, gives -1, and becomes
    // 6, a Sunday.
    return static_cast<int>(j < 0 ? j + 7 : j);
}

std::string DateCivile::iso() const {
    return std::to_string(_annee) + "-" + deuxChiffres(_mois) + "-" + deuxChiffres(_jour);
}

std::string DateCivile::isoCompact() const {
    return std::to_string(_annee) + deuxChiffres(_mois) + deuxChiffres(_jour);
}

std::string DateCivile::francaise() const {
    return deuxChiffres(_jour) + "/" + deuxChiffres(_mois) + "/" + std::to_string(_annee);
}

std::string DateCivile::pointee() const {
    return deuxChiffres(_jour) + "." + deuxChiffres(_mois) + "." + std::to_string(_annee);
}
