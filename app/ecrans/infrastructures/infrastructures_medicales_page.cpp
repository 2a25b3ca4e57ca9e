/*
 * Describes the four tabs of the facilities section and creates their pages on demand over one
 * shared store. The look goes to PageOngletsBas as a value; the base then asks for content through
 * two overrides, premierePage for a tab of the compact layout and creerVueLarge for the wide
 * browser. Both hand out the same InfrastructuresBloc, so the two layouts show the same data.
 */
#include "ecrans/infrastructures/infrastructures_medicales_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/infrastructures/infrastructures_bloc.h"
#include "ecrans/infrastructures/infrastructure_info_page.h"
#include "ecrans/infrastructures/infrastructures_page_body.h"
#include "ecrans/lieux/lieux_bureau.h"

using namespace Qt::StringLiterals;

namespace {

// The bar: grey, the current tab in black, the home button (white on black) in its
// middle.
PageOngletsBas::Habillage habillage() {
    // The order of the tabs fixes the index that premierePage receives: moving or adding one here
    // needs the same change in its switch.
    return {
        .onglets = {{u"Hôpitaux"_s, u"Hospitals"_s, u"Krankenhäuser"_s,
                     Icones::fontAwesome(0xF0F8, false)},
                    {u"Centres santé"_s, u"Health centres"_s, u"Gesundheitsz."_s,
                     Icones::fontAwesome(0xF7F2, true)},
                    {u"Dispensaires"_s, u"Dispensaries"_s, u"Ambulanzen"_s,
                     Icones::material(u"local_hospital")},
                    {u"Informations"_s, u"Information"_s, u"Informationen"_s,
                     Icones::fontAwesome(0xF129, true)}},
        .fondBarre = QColor::fromRgba(0xFFE0E0E0),
        .encre = QColor::fromRgba(0xFF616161),
        .encreChoisie = QColor(Qt::black),
        .iconeChoisie = 24,
        .iconeAutre = 18,
        .fondAccueil = QColor(Qt::black),
        .fondAccueilSurvol = QColor::fromRgba(0xFF424242),
        .placeAccueil = PageOngletsBas::PlaceAccueil::milieu,
    };
}

} // namespace

// The base is built before _store is set, so its constructor must not need a page yet.
InfrastructuresMedicalesPage::InfrastructuresMedicalesPage(QWidget* parent)
    : PageOngletsBas(habillage(), parent), _store(new InfrastructuresBloc(this)) {
    setObjectName(QStringLiteral("InfrastructuresMedicalesPage"));
}

// The cast gives null when there is no wide view.
EtablissementsBureau* InfrastructuresMedicalesPage::bureau() const {
    return qobject_cast<EtablissementsBureau*>(vueLarge());
}

// The first argument of a tab page is a data key compared exactly with the facility's type, not a
// text for display, and must not be translated. The title is a function of S, so it can be worked
// out again in another language.
QWidget* InfrastructuresMedicalesPage::premierePage(int onglet) {
    switch (onglet) {
    case 0:
        return new PageInfrastructures(
            u"Hospital"_s,
            [](const S& s) { return s.choisir(u"Hôpitaux", u"Hospitals", u"Krankenhäuser"); },
            *_store);
    case 1:
        return new PageInfrastructures(
            u"Centre"_s,
            [](const S& s) {
                return s.choisir(u"Centres de santé", u"Health centres", u"Gesundheitszentren");
            },
            *_store);
    case 2:
        return new PageInfrastructures(
            u"Dispensaire"_s,
            [](const S& s) { return s.choisir(u"Dispensaires", u"Dispensaries", u"Ambulanzen"); },
            *_store);
    // Index 3, the information tab, lands here; it needs no store.
    default:
        return new InfrastructureInfo;
    }
}

QWidget* InfrastructuresMedicalesPage::creerVueLarge(std::function<void()> accueil) {
    return new EtablissementsBureau(*_store, std::move(accueil));
}
