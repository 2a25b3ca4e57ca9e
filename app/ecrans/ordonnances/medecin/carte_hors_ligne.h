#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class Medecin;
class QWidget;
class S;

// The registered-PC card of the doctor's account: whether this PC issues offline for that
// doctor, its set-up, the prescriptions waiting to be sent, and the account's PCs with
// their revocation. Made for a verified doctor only.
QWidget* carteHorsLigne(const Medecin& medecin, QWidget* parent = nullptr);

namespace espace_medecin_page {

// A time that may be absent: "–" when absent or invalid, else in local time as the numeric
// date of the language, a space and the hours and minutes on 24 hours.
QString _dateHeure(const S& s, const std::optional<QDateTime>& instant);

} // namespace espace_medecin_page
