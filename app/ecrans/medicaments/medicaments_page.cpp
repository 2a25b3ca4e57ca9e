/*
 * Supplies PageOngletsBas with what is particular to the medicine section: the look of its bar,
 * the first page of each bottom tab and the wide browser. The base class holds the wide view, and
 * bureau() only reads it back.
 */
#include "ecrans/medicaments/medicaments_page.h"

#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/medicaments/medicaments_bureau.h"
#include "socle_ui/theme.h"

using namespace Qt::StringLiterals;

namespace {

// The bar: grey, the current tab in dark blue, the home button at its end.
PageOngletsBas::Habillage habillage() {
    // Each tab gives its label in French, English and German, in that order.
    return {
        .onglets = {{u"Nom"_s, u"Name"_s, u"Name"_s, Icones::fontAwesome(0xF15D)},
                    {u"D.C.I."_s, u"INN"_s, u"Wirkstoff"_s, Icones::fontAwesome(0xF5D2)},
                    {u"Favoris"_s, u"Favorites"_s, u"Favoriten"_s, Icones::fontAwesome(0xF005)}},
        .fondBarre = QColor::fromRgba(0xFFE0E0E0),
        .encre = QColor::fromRgba(0xFF212121),
        .encreChoisie = Theme::bleuFonce,
        .iconeChoisie = 24,
        .iconeAutre = 18,
        .fondAccueil = Theme::bleuFonce,
        .fondAccueilSurvol = QColor::fromRgba(0xFF1565C0),
        .placeAccueil = PageOngletsBas::PlaceAccueil::fin,
    };
}

} // namespace

MedicamentsPage::MedicamentsPage(QWidget* parent) : PageOngletsBas(habillage(), parent) {
    setObjectName(QStringLiteral("MedicamentsPage"));
}

MedicamentsBureau* MedicamentsPage::bureau() const {
    // The cast gives null both when there is no wide view and when it is of another type.
    return qobject_cast<MedicamentsBureau*>(vueLarge());
}

QWidget* MedicamentsPage::premierePage(int onglet) {
    return medicament_page_body::pageOnglet(onglet);
}

QWidget* MedicamentsPage::creerVueLarge(std::function<void()> accueil) {
    // Made without a parent, so the caller has to take ownership.
    return new MedicamentsBureau(std::move(accueil));
}
