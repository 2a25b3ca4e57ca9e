/*
 * Adapts the generic page with bottom tabs, PageOngletsBas, to the pharmacy section. The look of
 * the bar goes to the base constructor, and the overrides supply the first page of each tab and
 * the wide view.
 */
#include "ecrans/pharmacies/pharmacies_page.h"

#include "ecrans/lieux/lieux_bureau.h"
#include "ecrans/pharmacies/pharmacies_onglets.h"
#include "socle_ui/theme.h"

using namespace Qt::StringLiterals;

namespace {

const QColor vertFonce = QColor::fromRgba(0xFF006400);

// The bar: white, the current tab in dark green, the home button (white on dark green)
// in its middle.
PageOngletsBas::Habillage habillage() {
    // The order of the tabs must match the cases of premierePage(): the third entry, the regions,
    // is case 2. Each entry gives its label in French, English and German, then its icon.
    return {
        .onglets = {{u"Garde"_s, u"On duty"_s, u"Notdienst"_s, Icones::material(u"local_pharmacy")},
                    {u"Toutes"_s, u"All"_s, u"Alle"_s, Icones::material(u"list")},
                    {u"Régions"_s, u"Regions"_s, u"Regionen"_s, Icones::material(u"map")},
                    {u"Informations"_s, u"Information"_s, u"Informationen"_s,
                     Icones::material(u"info")}},
        .fondBarre = QColor(Qt::white),
        .encre = Theme::grisLegende,
        .encreChoisie = vertFonce,
        .iconeChoisie = 22,
        .iconeAutre = 20,
        .fondAccueil = vertFonce,
        .fondAccueilSurvol = QColor::fromRgba(0xFF1B5E20),
        .placeAccueil = PageOngletsBas::PlaceAccueil::milieu,
    };
}

} // namespace

PharmaciesPage::PharmaciesPage(QWidget* parent) : PageOngletsBas(habillage(), parent) {
    setObjectName(QStringLiteral("PharmaciesPage"));
}

PharmaciesBureau* PharmaciesPage::bureau() const {
    return qobject_cast<PharmaciesBureau*>(vueLarge());
}

// The pages are returned without a parent, so the caller must take them over. The default serves
// index 3 and also answers a page for an unexpected index.
QWidget* PharmaciesPage::premierePage(int onglet) {
    switch (onglet) {
    case 0:
        return new OngletGardes;
    case 1:
        return new OngletToutesPharmacies;
    case 2:
        return new OngletRegionsPharmacies;
    default:
        return new OngletInfosPharmacies;
    }
}

QWidget* PharmaciesPage::creerVueLarge(std::function<void()> accueil) {
    return new PharmaciesBureau(std::move(accueil));
}
