/*
 * Offers menu entries for the doctor area, the pharmacy area and prescription checking, shown
 * according to two observed settings. The first two entries sit in a container of their own, so
 * they can be hidden, or pointed at by the guided visit, as one block. Each settings change leads
 * to actualiser, which recomputes all the visibilities. Each click first closes the drawer and
 * opens its page on the navigator that this returns.
 */
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"

#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/ordonnances/medecin/espace_medecin_page.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_page.h"
#include "ecrans/ordonnances/verification/verifier_ordonnance_page.h"
#include "ecrans/visite/cibles_visite.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QPushButton>
#include <QVBoxLayout>

// _espaces is created before the body runs because the first two entries take it as their parent;
// the checking entry is a child of the whole widget instead.
EntreeEspaceMedecin::EntreeEspaceMedecin(bool ciblesVisite, QWidget* parent)
    : QWidget(parent), _espaces(new QWidget(this)) {
    setObjectName(QStringLiteral("EntreeEspaceMedecin"));
    _espaces->setObjectName(QStringLiteral("espaces"));
    _medecin =
        drawer_menu::entree(Icones::material(u"medical_services"), QStringLiteral("Espace médecin"),
                            QStringLiteral("Doctor area"), QStringLiteral("Arztbereich"), _espaces);
    _medecin->setObjectName(QStringLiteral("entreeEspaceMedecin"));
    _pharmacie = drawer_menu::entree(
        Icones::material(u"local_pharmacy"), QStringLiteral("Espace pharmacie"),
        QStringLiteral("Pharmacy area"), QStringLiteral("Bereich Apotheke"), _espaces);
    _pharmacie->setObjectName(QStringLiteral("entreeEspacePharmacie"));
    _verifier = drawer_menu::entree(
        Icones::material(u"qr_code_scanner"), QStringLiteral("Vérifier une ordonnance"),
        QStringLiteral("Verify a prescription"), QStringLiteral("Rezept prüfen"), this);
    _verifier->setObjectName(QStringLiteral("entreeVerifier"));

    auto* espaces = new QVBoxLayout(_espaces);
    espaces->setContentsMargins(0, 0, 0, 0);
    espaces->setSpacing(0);
    espaces->addWidget(_medecin);
    espaces->addWidget(_pharmacie);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_espaces);
    colonne->addWidget(_verifier);

    if (ciblesVisite) {
        // The target is the container, so it covers whichever of the two area entries is visible.
        CiblesVisite::inscription().attacher(_espaces);
        CiblesVisite::verifier().attacher(_verifier);
    }
    connect(_medecin, &QPushButton::clicked, this, &EntreeEspaceMedecin::ouvrirEspaceMedecin);
    connect(_pharmacie, &QPushButton::clicked, this, &EntreeEspaceMedecin::ouvrirEspacePharmacie);
    connect(_verifier, &QPushButton::clicked, this, &EntreeEspaceMedecin::ouvrirVerification);
    // Both listeners take this widget as their context and run the same full update, so the order
    // in which the settings change does not matter.
    OrdReglages::espaceVisible().ecouter(this, [this] { actualiser(); });
    OrdReglages::pharmaciesVisible().ecouter(this, [this] { actualiser(); });
    // Sets the starting visibilities from the present values, without waiting for a change.
    actualiser();
}

// Checking is offered as soon as one area is. With the doctor setting off and the pharmacy setting
// on, only the doctor entry is hidden; with both off everything is, and as margins and spacing are
// 0 the widget takes no room in the menu.
void EntreeEspaceMedecin::actualiser() {
    const bool medecin = OrdReglages::espaceVisible().valeur();
    const bool pharmacie = OrdReglages::pharmaciesVisible().valeur();
    _medecin->setVisible(medecin);
    _pharmacie->setVisible(pharmacie);
    _espaces->setVisible(medecin || pharmacie);
    _verifier->setVisible(medecin || pharmacie);
}

void EntreeEspaceMedecin::ouvrirEspaceMedecin() {
    // Without a navigator nothing is opened. The leading :: is needed: inside the class the bare
    // name would find this method, which takes no argument, and not the free function.
    if (Navigateur* navigateur = drawer_menu::fermerTiroir(this))
        ::ouvrirEspaceMedecin(navigateur);
}

void EntreeEspaceMedecin::ouvrirEspacePharmacie() {
    if (Navigateur* navigateur = drawer_menu::fermerTiroir(this))
        ::ouvrirEspacePharmacie(navigateur);
}

void EntreeEspaceMedecin::ouvrirVerification() {
    // A slot cannot wait for the page to be left, so the task returned by push is handed to
    // sansAttendre with a label. A new page is made for each click.
    if (Navigateur* navigateur = drawer_menu::fermerTiroir(this))
        socle::sansAttendre(navigateur->push(new VerifierOrdonnancePage),
                            "Vérification d'ordonnance");
}
