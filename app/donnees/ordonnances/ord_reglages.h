#pragma once

#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

// One country of the prescription service.
struct OrdPays {
    // The code the accounts carry in "pays".
    QString code;
    QString nom;
    // The name of the country's medical council.
    QString ordreMedecins;
    // How many days a prescription stays valid.
    int validiteJours = 90;

    friend bool operator==(const OrdPays&, const OrdPays&) = default;
};

// The prescription service's settings ("config.php") and the two visibility flags of the
// prescription spaces, read by the drawers, the wide shell's menu, the registration forms,
// the offline issue and the guided tour. Static members only; used on the UI thread.
//
// The settings start from built-in defaults, then the copy kept from the last run under
// "com.brenlot.ordConfig", then the service's answer.
class OrdReglages final {
public:
    using Json = nlohmann::ordered_json;

    static constexpr char16_t entree[] = u"com.brenlot.ordConfig";
    // The validity of a country that is not listed, or lists none.
    static constexpr int validiteParDefaut = 90;

    OrdReglages() = delete;

    // Single-flight load; never fails. A call made while one runs answers the same load.
    // Reads both sessions' tokens, applies the kept settings, fetches fresh ones and then
    // refreshes the signed-in accounts; it stops quietly at the first step that fails.
    static QCoro::Task<void> charger();
    // Whether a load runs now (a call to charger() then joins it).
    static bool chargementEnCours();

    // Offer the doctor's space / the pharmacy's space. False at start.
    static const Observable<bool>& espaceVisible();
    static const Observable<bool>& pharmaciesVisible();

    // What each application of the settings ends with: both flags set at once; observers
    // are told only of a flag that changes.
    static void appliquerVisibilite(bool espace, bool pharmacies);

    // The last "actif", "pharmacies_actif" and "inscriptions_ouvertes" applied.
    static bool actif();
    static bool pharmaciesActif();
    static bool inscriptionsOuvertes();
    // Base of the public verification link: an https address ending in "/".
    static const QString& urlVerification();
    // The service's countries, never empty; the registration forms preselect the first.
    static const std::vector<OrdPays>& pays();
    // The validity in days of the first country with that code, else 90.
    static int validiteJours(const QString& codePays);

    // Applies one settings answer, then recomputes the flags.
    static void _appliquer(const Json& reponse);
    // espaceVisible = actif or a doctor's token held; pharmaciesVisible likewise.
    static void _majVisibilite();

    // Back to the built-in settings, flags hidden (tests).
    static void _reinitialiserPourTests();
};
