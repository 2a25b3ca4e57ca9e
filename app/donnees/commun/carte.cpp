/*
 * Turns a "latitude, longitude" text into a web map link and opens it outside the application.
 * lienCarte() does all the checking and building without side effects. ouvrirCarteDansNavigateur()
 * launches only what it returns, and ends quietly when there is no link.
 */
#include "donnees/commun/carte.h"

#include "donnees/commun/journal.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <exception>

namespace carte {

namespace {

// The web map service's search page: https://<hote>/maps/search/?api=1&query=<lat>,<lon>.
constexpr auto hoteCarte = "www.google.com";

// An optional sign, then digits with an optional fraction, or a fraction alone: "3.8667",
// "-4.05", "+11", ".5". No exponent, no decimal comma, no group separator.
bool estDecimal(const QString& texte) {
    static const QRegularExpression decimal(
        QStringLiteral(R"(\A[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)\z)"));
    return decimal.match(texte).hasMatch();
}

// Both bounds are included: with a limit of 90, "-90" passes and "90.01" does not.
bool dansIntervalle(const QString& texte, double limite) {
    bool ok = false;
    const double valeur = texte.toDouble(&ok);
    return ok && valeur >= -limite && valeur <= limite;
}

} // namespace

std::optional<lanceur_url::LienVerifie> lienCarte(const QString& coordonnees) {
    // Empty parts are kept, so "3.8,11.5," gives three parts and is refused, as is "3,8, 11,5"
    // with four.
    QStringList parties = coordonnees.split(u',');
    if (parties.size() != 2)
        return std::nullopt;
    for (QString& partie : parties)
        partie = partie.trimmed();
    const QString& latitude = parties.at(0);
    const QString& longitude = parties.at(1);
    if (!estDecimal(latitude) || !estDecimal(longitude) || !dansIntervalle(latitude, 90.0) ||
        !dansIntervalle(longitude, 180.0))
        return std::nullopt;

    // The whole query value is percent-encoded, its comma included.
    const QByteArray requete =
        "api=1&query=" + QUrl::toPercentEncoding(latitude + u',' + longitude);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(hoteCarte));
    url.setPath(QStringLiteral("/maps/search/"));
    // The query is already encoded: a leading "+" travels as %2B, since a bare one is commonly
    // read as a space.
    url.setQuery(QString::fromLatin1(requete), QUrl::StrictMode);
    return lanceur_url::lienApplication(url);
}

QCoro::Task<void> ouvrirCarteDansNavigateur(QString coordonnees) {
    const std::optional<lanceur_url::LienVerifie> lien = lienCarte(coordonnees);
    if (!lien)
        co_return;
    // Exceptions from the launch stop here, so a caller awaiting this task needs no handler for
    // them.
    try {
        const bool ouvert = co_await lanceur_url::ouvrir(*lien, lanceur_url::Mode::externe);
        if (!ouvert)
            qCInfo(lcModule) << "Carte non ouverte";
    } catch (const std::exception& e) {
        qCWarning(lcModule) << "Carte non ouverte:" << e.what();
    }
}

} // namespace carte
