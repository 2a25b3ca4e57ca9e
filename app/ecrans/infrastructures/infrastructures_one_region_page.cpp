/*
 * Lays out a title bar above the place list of one region. The facilities arrive already filtered
 * and are turned into places once, in the constructor; nothing here listens to the store, so an
 * open page keeps the facilities it was given.
 */
#include "ecrans/infrastructures/infrastructures_one_region_page.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/infrastructures/infrastructures_page_body.h"
#include "ecrans/lieux/liste_lieux.h"

#include <QVBoxLayout>

InfrastructuresOneRegionPage::InfrastructuresOneRegionPage(QString region,
                                                           QList<Infrastructure> infrastructures,
                                                           QWidget* parent)
    : QWidget(parent), _region(std::move(region)) {
    setObjectName(QStringLiteral("InfrastructuresOneRegionPage"));
    // Without its own background the widget would let what lies behind it show through.
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // The title captures a copy of the member, because the parameter `region` was moved from in
    // the initialiser list.
    colonne->addWidget(new BarreTitre(
        [region = _region](const S& s) -> QString {
            return s.choisir(u"Infrastructures\u00A0: ", u"Facilities: ", u"Einrichtungen: ") +
                   traduction::regionAffichee(region);
        },
        BarreTitre::Tete::retour, this));
    _liste =
        new ListeLieux(enLieux(infrastructures), infrastructures_page_body::iconeInfrastructure,
                       infrastructures_page_body::ouvrirLieu, QString(), {}, this);
    // The stretch of 1 gives the list all the height the title bar leaves.
    colonne->addWidget(_liste, 1);
}
