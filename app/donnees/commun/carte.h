#pragma once

#include "noyau/lanceur_url.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// A place's position on the outside web map. The application embeds no map: the web map's
// search page for the position opens in the system browser.
namespace carte {

// The web map's search page for `coordonnees` ("latitude, longitude" in decimal degrees;
// blanks around either number allowed), with the two numbers as written: none unless the
// text holds exactly two comma-separated decimal numbers, a latitude within ±90 and a
// longitude within ±180.
std::optional<lanceur_url::LienVerifie> lienCarte(const QString& coordonnees);

// Opens lienCarte(coordonnees) in the system browser; does nothing when there is none.
// Never fails: a launch that fails or is refused is logged and dropped, nothing is shown.
QCoro::Task<void> ouvrirCarteDansNavigateur(QString coordonnees);

} // namespace carte
