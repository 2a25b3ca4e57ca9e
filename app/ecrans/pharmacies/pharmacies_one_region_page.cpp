/*
 * Shows the pharmacies of one region and swaps the body of the list as the directory store
 * changes. Two observables, the directory and its read failure, both lead to actualiser(), which
 * picks a failure view, a loading view or the filtered list and exchanges it for _corps. The page
 * class only puts a title bar above that widget.
 */
#include "ecrans/pharmacies/pharmacies_one_region_page.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/commun/vue_chargement.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/pharmacies/pharmacies_onglets.h"
#include "noyau/localisateur.h"

#include <QVBoxLayout>

ListePharmaciesRegion::ListePharmaciesRegion(QString region, QWidget* parent)
    : QWidget(parent), _region(std::move(region)), _disposition(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("ListePharmaciesRegion"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    const PharmaciesBloc& bloc = Localisateur::trouver<MedController>().startPharmaBloc();
    const auto& annuaire = bloc.pharmacies();
    annuaire.ecouter(this, [this](const ListePharmacies& liste) { actualiser(liste); });
    // actualiser() needs the directory as well as the flag, so the current one is read here.
    bloc.lectureEchouee().ecouter(this, [this, &annuaire] { actualiser(annuaire.valeur()); });
    actualiser(annuaire.valeur());
}

QList<Pharmacie> ListePharmaciesRegion::pharmaciesDe(const ListePharmacies& annuaire,
                                                     const QString& region) {
    QList<Pharmacie> resultat;
    if (annuaire == nullptr)
        return resultat;
    for (const Pharmacie& pharmacie : *annuaire)
        if (pharmacie.region() == region)
            resultat.append(pharmacie);
    return resultat;
}

void ListePharmaciesRegion::actualiser(const ListePharmacies& annuaire) {
    QWidget* nouveau = nullptr;
    PharmaciesBloc& bloc = Localisateur::trouver<MedController>().startPharmaBloc();
    // Null means not published yet, unlike an empty list. A failure counts only in that state, so
    // a list already published is still shown when a later read fails.
    if (annuaire == nullptr && bloc.lectureEchouee().valeur()) {
        // The stored directory could not be read: the failure, and a way to read it again.
        if (qobject_cast<EchecLecture*>(_corps) != nullptr)
            return;
        nouveau = new EchecLecture([&bloc] { bloc.reessayer(); });
    } else if (annuaire == nullptr) {
        if (qobject_cast<VueChargement*>(_corps) != nullptr)
            return;
        nouveau = new VueChargement;
    } else {
        nouveau = onglets_pharmacies::liste(enLieux(pharmaciesDe(annuaire, _region)));
    }
    // Reached only with a new widget: the early returns keep a failure or loading view that is
    // already in place.
    onglets_pharmacies::remplacer(_disposition, _corps, nouveau);
}

PharmaciesOneRegionPage::PharmaciesOneRegionPage(QString region, QWidget* parent)
    : QWidget(parent), _region(std::move(region)) {
    setObjectName(QStringLiteral("PharmaciesOneRegionPage"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // The title function holds its own copy of the region, so it does not depend on the page's
    // member.
    colonne->addWidget(new BarreTitre(
        [region = _region](const S& s) -> QString {
            return s.choisir(u"Pharmacies\u00A0: ", u"Pharmacies: ", u"Apotheken: ") +
                   traduction::regionAffichee(region);
        },
        BarreTitre::Tete::retour, this));
    colonne->addWidget(new ListePharmaciesRegion(_region, this), 1);
}
