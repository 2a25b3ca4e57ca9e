#pragma once

#include <optional>
#include <string>
#include <string_view>

// A calendar date of the proleptic Gregorian calendar, with day arithmetic.
class DateCivile final {
public:
    DateCivile(int annee, int mois, int jour);

    // Today's date in local time.
    static DateCivile aujourdhui();
    // "yyyy-MM-dd"; none when the text has another shape or names no real day.
    static std::optional<DateCivile> lire(std::string_view texte);
    static DateCivile depuisJours(long jours);

    // Days since 1970-01-01.
    long jours() const;
    DateCivile plusJours(long n) const;
    // Same month and day n years later; 29 February becomes 1 March in a common year.
    DateCivile plusAnnees(int n) const;
    // 0 = Monday ... 6 = Sunday.
    int jourSemaine() const;

    int annee() const { return _annee; }
    int mois() const { return _mois; }
    int jour() const { return _jour; }

    std::string iso() const;        // 2026-12-17
    std::string isoCompact() const; // 20261217
    std::string francaise() const;  // 17/12/2026
    std::string pointee() const;    // 17.12.2026

    auto operator<=>(const DateCivile&) const = default;

private:
    int _annee;
    int _mois;
    int _jour;
};
