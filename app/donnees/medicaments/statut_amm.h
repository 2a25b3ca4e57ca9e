#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class Medicament;

// State of a medicine's marketing authorisation (AMM).
enum class StatutAmm { valide, expireBientot, expiree, inconnue };

// The authorisation of one record, as infoAmm worked it out. Immutable.
class InfoAmm final {
public:
    InfoAmm(StatutAmm statut, std::optional<QDateTime> fin, std::optional<QDateTime> autorisation,
            int joursRestants)
        : _statut(statut), _fin(std::move(fin)), _autorisation(std::move(autorisation)),
          _joursRestants(joursRestants) {}

    StatutAmm statut() const { return _statut; }
    // End of the authorisation (finAmm), when it reads as a date.
    const std::optional<QDateTime>& fin() const { return _fin; }
    // Date of the authorisation (dateAutorisation), when it reads as a date.
    const std::optional<QDateTime>& autorisation() const { return _autorisation; }
    // Whole days from today to fin (negative once past); 0 when the status is unknown.
    int joursRestants() const { return _joursRestants; }

private:
    StatutAmm _statut;
    std::optional<QDateTime> _fin;
    std::optional<QDateTime> _autorisation;
    int _joursRestants;
};

namespace statut_amm {

// Beyond this many days left, an authorisation is valid; from 0 to this many, it expires
// soon.
inline constexpr int joursExpireBientot = 183;

// The status is known only for a sure match with the national register ("sûre"), an
// end date and an authorisation number. Today comes from socle::Horloge.
InfoAmm infoAmm(const Medicament& medicament);

// An ISO 8601 date: YYYY-MM-DD or YYYYMMDD, optionally followed by "T" or a space and a
// time (hh, hh:mm or hh:mm:ss, colons optional, seconds with an optional fraction after
// "." or ","), optionally followed by "Z" or an offset ±hh:mm / ±hhmm. Without a zone
// the time is local. Days and months out of range roll over (2027-02-30 is 2 March).
// Any other text (an empty one, one with spaces around) has no date.
std::optional<QDateTime> dateDe(const QString& texte);

// Whole days from the local midnight `aujourdhui` to `fin`, counted in calendar days of
// local time (a day of a clock change still counts as one) and truncated toward zero: an
// end within the day before today gives 0.
int joursEntre(const QDateTime& aujourdhui, const QDateTime& fin);

} // namespace statut_amm
