/*
 * Turns one JSON object into a news item and decides whether it may be shown. fromJson takes each
 * key through valeur, which makes a missing key and a null one look alike, and gives up only when
 * the id is unusable; a bad date just leaves the item undated. lireDate moves one cursor through
 * the text with nombre and lire and must finish exactly at its end. visible depends on who is
 * signed in at the time of the call, so its answer can change while the item does not.
 */
#include "donnees/actualites/actualite.h"

#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"

#include <cmath>
#include <limits>

using actualites::texteDe;
using actualites::TexteTraduit;
using Json = nlohmann::ordered_json;

namespace {

// Reads exactly `chiffres` decimal digits at `position`, moving past them.
std::optional<int> nombre(QStringView texte, qsizetype& position, int chiffres) {
    // Checked before any character is read; on failure the cursor stays where it was.
    if (position + chiffres > texte.size())
        return std::nullopt;
    int valeur = 0;
    for (int i = 0; i < chiffres; ++i) {
        const QChar c = texte[position + i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valeur = valeur * 10 + (c.unicode() - u'0');
    }
    position += chiffres;
    return valeur;
}

// Moves the cursor only on a match, so callers can try several characters in a row with ||.
bool lire(QStringView texte, qsizetype& position, char16_t attendu) {
    if (position < texte.size() && texte[position] == attendu) {
        ++position;
        return true;
    }
    return false;
}

// The value of a key, or null when it is absent.
const Json& valeur(const Json& objet, const char* cle) {
    // Static, so the reference returned for a missing key stays valid after the call.
    static const Json nul;
    const auto trouve = objet.find(cle);
    return trouve == objet.end() ? nul : *trouve;
}

std::optional<qint64> lireId(const Json& id) {
    if (id.is_number_integer()) {
        // An unsigned value above 2^63 - 1 would turn negative in the conversion to qint64.
        if (id.is_number_unsigned() &&
            id.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return id.get<qint64>();
    }
    if (id.is_number_float()) {
        // 12.9 gives 12 and -0.5 gives 0. The bound of 9.2e18 lies just under 2^63 (about
        // 9.223e18), since casting a double outside the range of qint64 is undefined.
        const double tronque = std::trunc(id.get<double>());
        // Beyond what a 64-bit integer holds, the item has no usable id.
        if (!std::isfinite(tronque) || tronque < -9.2e18 || tronque > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(tronque);
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> Actualite::lireDate(QStringView texte) {
    qsizetype i = 0;
    const auto annee = nombre(texte, i, 4);
    if (!annee || !lire(texte, i, u'-'))
        return std::nullopt;
    const auto mois = nombre(texte, i, 2);
    if (!mois || !lire(texte, i, u'-'))
        return std::nullopt;
    const auto jour = nombre(texte, i, 2);
    if (!jour)
        return std::nullopt;
    // QDate refuses days the calendar lacks, such as 2026-02-30.
    const QDate date(*annee, *mois, *jour);
    if (!date.isValid())
        return std::nullopt;
    if (i == texte.size())
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);

    if (!lire(texte, i, u'T') && !lire(texte, i, u't') && !lire(texte, i, u' '))
        return std::nullopt;
    const auto heure = nombre(texte, i, 2);
    if (!heure || !lire(texte, i, u':'))
        return std::nullopt;
    const auto minute = nombre(texte, i, 2);
    if (!minute)
        return std::nullopt;
    int seconde = 0;
    int milli = 0;
    if (lire(texte, i, u':')) {
        const auto lue = nombre(texte, i, 2);
        if (!lue)
            return std::nullopt;
        seconde = *lue;
        if (lire(texte, i, u'.') || lire(texte, i, u',')) {
            // Milliseconds from the first three digits; further digits are dropped.
            int chiffres = 0;
            while (i < texte.size() && texte[i].isDigit() && texte[i].unicode() < 128) {
                if (chiffres < 3)
                    milli = milli * 10 + (texte[i].unicode() - u'0');
                ++chiffres;
                ++i;
            }
            if (chiffres == 0)
                return std::nullopt;
            // Scales a short fraction to milliseconds: ".5" reads 5, then 50, then 500, while
            // ".123456" stays at 123.
            for (int n = chiffres; n < 3; ++n)
                milli *= 10;
        }
    }
    const QTime heureDuJour(*heure, *minute, seconde, milli);
    if (!heureDuJour.isValid())
        return std::nullopt;

    QDateTime moment;
    if (i == texte.size()) {
        moment = QDateTime(date, heureDuJour, Qt::LocalTime);
    } else if (lire(texte, i, u'Z') || lire(texte, i, u'z')) {
        moment = QDateTime(date, heureDuJour, Qt::UTC);
    } else {
        // Read before lire moves past the sign. The index is in range, as the end of the text was
        // handled by the first branch.
        const bool moins = texte[i] == u'-';
        if (!lire(texte, i, u'+') && !lire(texte, i, u'-'))
            return std::nullopt;
        const auto heures = nombre(texte, i, 2);
        if (!heures)
            return std::nullopt;
        int minutes = 0;
        if (i < texte.size()) {
            // The result is ignored because the colon is optional; once anything follows the
            // hours, two minute digits are required, so "+01:" is refused.
            lire(texte, i, u':');
            const auto lues = nombre(texte, i, 2);
            if (!lues)
                return std::nullopt;
            minutes = *lues;
        }
        if (*heures > 23 || minutes > 59)
            return std::nullopt;
        // "-05:30" gives (5 * 3600 + 30 * 60) * -1 = -19800 seconds.
        const int decalage = (*heures * 3600 + minutes * 60) * (moins ? -1 : 1);
        moment = QDateTime(date, heureDuJour, Qt::OffsetFromUTC, decalage);
    }
    // Text left over after the zone, such as a blank after "Z", makes the whole date fail.
    if (i != texte.size() || !moment.isValid())
        return std::nullopt;
    return moment;
}

std::optional<Actualite> Actualite::fromJson(const Json& objet) {
    if (!objet.is_object())
        return std::nullopt;
    const auto id = lireId(valeur(objet, "id"));
    if (!id)
        return std::nullopt;
    Actualite actualite;
    actualite._id = *id;
    actualite._titre = TexteTraduit::depuis(valeur(objet, "titre"));
    actualite._texte = TexteTraduit::depuis(valeur(objet, "texte"));
    actualite._lien = texteDe(valeur(objet, "lien"));
    // A missing or null key keeps the member's default, "tous" here and "toutes" for the platform.
    if (const Json& cible = valeur(objet, "cible"); !cible.is_null())
        actualite._cible = texteDe(cible);
    if (const Json& plateforme = valeur(objet, "plateforme"); !plateforme.is_null())
        actualite._plateforme = texteDe(plateforme);
    // Only a JSON true counts; 1 or "true" leaves the item unimportant.
    const Json& important = valeur(objet, "important");
    actualite._important = important.is_boolean() && important.get<bool>();
    if (const Json& date = valeur(objet, "date"); !date.is_null())
        actualite._date = lireDate(texteDe(date));
    return actualite;
}

bool Actualite::visible() const {
    if (_plateforme == u"android")
        return false;
    return _pourCeCompte() && !_titre.pour(u"fr").isEmpty();
}

bool Actualite::_pourCeCompte() const {
    const bool medecin = OrdSession::instance().jeton().has_value();
    const bool pharmacie = PharmaSession::instance().jeton().has_value();
    if (_cible == u"medecins")
        return medecin;
    if (_cible == u"pharmacies")
        return pharmacie;
    if (_cible == u"professionnels")
        return medecin || pharmacie;
    return true;
}

std::optional<QUrl> Actualite::uriLien() const {
    const QUrl url(_lien.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return std::nullopt;
    return url;
}
