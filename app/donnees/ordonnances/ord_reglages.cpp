/*
 * Holds the prescription settings and the two visibility flags in function-local statics and fills
 * them in stages: built-in defaults, then the JSON kept in the preferences, then the service's
 * answer. Both JSON sources go through _appliquer, which replaces the state and then recomputes
 * the flags from the settings and the session tokens. The load therefore starts with the two
 * sessions, applies the kept copy, and ends with the accounts. No lock guards the shared state, so
 * callers must stay on one thread.
 */
#include "donnees/ordonnances/ord_reglages.h"

#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "noyau/preferences.h"
#include "noyau/vol_unique.h"

#include <QUrl>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

std::vector<OrdPays> paysIntegres() {
    return {OrdPays{u"CM"_s, u"Cameroun"_s, u"Ordre National des Médecins du Cameroun (ONMC)"_s,
                    OrdReglages::validiteParDefaut}};
}

// The leading slash makes resolved() replace any path of siteWeb, so only its scheme and authority
// are kept in front of "/o/".
QString urlVerificationIntegree() {
    return constantes::siteWeb.resolved(QUrl(u"/o/"_s)).toString();
}

struct Etat {
    bool actif = false;
    bool pharmaciesActif = false;
    bool inscriptionsOuvertes = true;
    QString urlVerification = urlVerificationIntegree();
    std::vector<OrdPays> pays = paysIntegres();
};

// Built on the first call, so the defaults, which read constantes::siteWeb, are not computed
// during static initialisation unless something calls this then.
Etat& etat() {
    static Etat valeur;
    return valeur;
}

Observable<bool>& espace() {
    static Observable<bool> valeur(false);
    return valeur;
}

Observable<bool>& pharmacies() {
    static Observable<bool> valeur(false);
    return valeur;
}

socle::VolUnique<void>& vol() {
    static socle::VolUnique<void> unique;
    return unique;
}

// Strict on the type: 1, "true", null or an absent key give false, so a space is switched on by a
// real JSON true and nothing else.
bool vraiExact(const Json& reponse, const char* cle) {
    const Json* valeur = lecture_ord::membre(reponse, cle);
    return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

// Not the negation of vraiExact: for an absent or mistyped value both return false. _appliquer
// relies on this to leave registrations open unless the answer holds a real false.
bool fauxExact(const Json& reponse, const char* cle) {
    const Json* valeur = lecture_ord::membre(reponse, cle);
    return valeur != nullptr && valeur->is_boolean() && !valeur->get<bool>();
}

// The address every offline prescription's QR carries: only an absolute https address with
// a host is taken, ending in "/".
std::optional<QString> urlVerificationDe(const Json& reponse) {
    const Json* valeur = lecture_ord::membre(reponse, "url_verification");
    if (valeur == nullptr || !valeur->is_string())
        return std::nullopt;
    QString texte = QString::fromStdString(valeur->get<std::string>());
    const QUrl url(texte, QUrl::StrictMode);
    // The prefix test is case-sensitive and runs on the raw text, because that text, not the
    // parsed QUrl, is what gets returned.
    if (!texte.startsWith("https://"_L1) || !url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (!texte.endsWith(u'/'))
        texte += u'/';
    return texte;
}

// A number of days from 1 up; anything else (missing, null, not a number, below 1) is the
// default.
int validiteDe(const Json& pays) {
    const Json* valeur = lecture_ord::membre(pays, "validite_jours");
    if (valeur == nullptr || !valeur->is_number())
        return OrdReglages::validiteParDefaut;
    // Truncated before the range test: 30.9 gives 30 days, while 0.9 becomes 0 and falls back to
    // the default.
    const double jours = std::trunc(valeur->get<double>());
    // The negated form also rejects NaN, for which both comparisons are false. The upper bound
    // keeps the cast below defined, since converting a double beyond the range of int is undefined
    // behaviour.
    if (!(jours >= 1 && jours <= std::numeric_limits<int>::max()))
        return OrdReglages::validiteParDefaut;
    return static_cast<int>(jours);
}

// The countries of a non-empty list holding at least one object; none otherwise, and the
// previous list stays.
std::optional<std::vector<OrdPays>> paysDe(const Json& reponse) {
    std::vector<OrdPays> liste = lecture_ord::liste<OrdPays>(reponse, "pays", [](const Json& pays) {
        return OrdPays{lecture_ord::texte(pays, "code"), lecture_ord::texte(pays, "nom"),
                       lecture_ord::texte(pays, "ordre_medecins"), validiteDe(pays)};
    });
    // Returning none instead of an empty list is what lets pays() promise at least one country.
    if (liste.empty())
        return std::nullopt;
    return liste;
}

// One try block covers the whole sequence, so a failure skips every later step but leaves in force
// whatever was already applied.
QCoro::Task<void> charger_() {
    try {
        // Sessions come before any settings because _majVisibilite reads their tokens; flags
        // computed earlier could hide the space of a signed-in account.
        auto sessionMedecin = OrdSession::instance().charger();
        co_await sessionMedecin;
        auto sessionPharmacie = PharmaSession::instance().charger();
        co_await sessionPharmacie;

        Preferences& preferences = Preferences::instance();
        const QString cle = QString::fromUtf16(OrdReglages::entree);
        if (const std::optional<QString> gardee = preferences.lireTexte(cle)) {
            // With exceptions turned off, invalid text parses to a discarded value, for which
            // is_object() is false. A damaged copy is thus ignored instead of ending the load
            // before the fetch.
            const Json reglages = Json::parse(gardee->toStdString(), nullptr, false);
            if (reglages.is_object())
                OrdReglages::_appliquer(reglages);
            else
                // The fetch below replaces it.
                qCWarning(lcOrdonnances) << "Réglages gardés illisibles : ignorés";
        }
        // Needed when no readable copy was kept: the flags then reflect the tokens before the
        // request, which may fail.
        OrdReglages::_majVisibilite();

        auto demande = OrdApi::config();
        const Json reponse = co_await demande;
        OrdReglages::_appliquer(reponse);
        // The whole answer is stored, not the parsed state, so the next start passes it through
        // the same checks. The replace handler substitutes invalid UTF-8 where dump() would
        // otherwise throw.
        if (!preferences.ecrireTexte(cle, QString::fromStdString(reponse.dump(
                                              -1, ' ', false, Json::error_handler_t::replace))))
            qCWarning(lcOrdonnances) << "Réglages non gardés pour le prochain démarrage";

        // The tokens are read again here, after the awaits, so an account signed out meanwhile is
        // skipped. A failure in the doctor's part also skips the pharmacy's profile.
        if (OrdSession::instance().jeton()) {
            auto brouillon = OrdBrouillon::instance().charger();
            co_await brouillon;
            auto profil = OrdApi::profil();
            (void)co_await profil;
        }
        if (PharmaSession::instance().jeton()) {
            auto profil = PharmaApi::profil();
            (void)co_await profil;
        }
    } catch (...) {
        journal_ordonnances::journaliserEchec("Chargement des réglages d'ordonnance",
                                              std::current_exception());
    }
}

} // namespace

QCoro::Task<void> OrdReglages::charger() {
    return vol().executer([] { return charger_(); });
}

bool OrdReglages::chargementEnCours() {
    return vol().enCours();
}

const Observable<bool>& OrdReglages::espaceVisible() {
    return espace();
}

const Observable<bool>& OrdReglages::pharmaciesVisible() {
    return pharmacies();
}

void OrdReglages::appliquerVisibilite(bool espaceVisible, bool pharmaciesVisible) {
    espace().definir(espaceVisible);
    pharmacies().definir(pharmaciesVisible);
}

bool OrdReglages::actif() {
    return etat().actif;
}

bool OrdReglages::pharmaciesActif() {
    return etat().pharmaciesActif;
}

bool OrdReglages::inscriptionsOuvertes() {
    return etat().inscriptionsOuvertes;
}

// The reference points into the shared state, which a later _appliquer may overwrite; copy the
// value if it must survive a co_await.
const QString& OrdReglages::urlVerification() {
    return etat().urlVerification;
}

const std::vector<OrdPays>& OrdReglages::pays() {
    return etat().pays;
}

// The comparison is exact and case-sensitive: "cm" does not find "CM" and gets the default.
int OrdReglages::validiteJours(const QString& codePays) {
    for (const OrdPays& pays : etat().pays) {
        if (pays.code == codePays)
            return pays.validiteJours;
    }
    return validiteParDefaut;
}

// The three booleans are overwritten each time, so an answer without "actif" switches it off. The
// address and the countries instead keep their previous values when the new ones are unusable.
void OrdReglages::_appliquer(const Json& reponse) {
    Etat& e = etat();
    e.actif = vraiExact(reponse, "actif");
    e.pharmaciesActif = vraiExact(reponse, "pharmacies_actif");
    e.inscriptionsOuvertes = !fauxExact(reponse, "inscriptions_ouvertes");
    if (std::optional<QString> url = urlVerificationDe(reponse))
        e.urlVerification = std::move(*url);
    if (std::optional<std::vector<OrdPays>> pays = paysDe(reponse))
        e.pays = std::move(*pays);
    _majVisibilite();
}

void OrdReglages::_majVisibilite() {
    // A held token is enough: with actif false, a signed-in doctor still sees the space.
    appliquerVisibilite(etat().actif || OrdSession::instance().jeton().has_value(),
                        etat().pharmaciesActif || PharmaSession::instance().jeton().has_value());
}

// Sets the flags directly, not through _majVisibilite, because a token still held by a session
// would show its space again.
void OrdReglages::_reinitialiserPourTests() {
    etat() = Etat();
    appliquerVisibilite(false, false);
}
