/*
 * Builds the row of menu, line and section stack, and moves the window from one section to
 * another. The menu calls back into _choisir(), which freezes the section left, turns the stack,
 * lets _page() fill the new slot if needed, wakes it and tells the menu what to highlight. Three
 * arrays indexed by the section's enum value hold the slots, navigators and suspensions. The
 * collapsed state comes from a shared preference, read once at construction and listened to
 * afterwards.
 */
#include "ecrans/coque/coque_large.h"

#include "donnees/commun/preferences_affichage.h"
#include "ecrans/actualites/actualites_page.h"
#include "ecrans/coque/commun_coque.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/coque/menu_coque.h"
#include "ecrans/infrastructures/infrastructures_medicales_page.h"
#include "ecrans/medicaments/medicaments_page.h"
#include "ecrans/menu/sources_page.h"
#include "ecrans/ordonnances/medecin/espace_medecin_page.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_page.h"
#include "ecrans/ordonnances/verification/verifier_ordonnance_page.h"
#include "ecrans/pharmacies/pharmacies_page.h"
#include "ecrans/solutions/solutions_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using coque_large::grisLigne;
using coque_large::Rubrique;

// Holds because sources has the value 8. A section inserted before it under default numbering
// stops the build until nombreRubriques is raised; the check relies on sources staying the last
// enumerator.
static_assert(static_cast<int>(Rubrique::sources) + 1 == CoqueLarge::nombreRubriques,
              "one slot per section");

namespace {

int indice(Rubrique rubrique) {
    return static_cast<int>(rubrique);
}

} // namespace

CoqueLarge::CoqueLarge(QWidget* parent)
    : QWidget(parent), _ligne(new QFrame(this)), _pile(new QStackedWidget) {
    setObjectName(QStringLiteral("CoqueLarge"));
    // _rubrique already has its in-class initial value here, so menu and stack start on the same
    // section. The menu only stores the callback while it is built, so _choisir() cannot run
    // before the slots exist.
    _menu = new coque_large::Menu(
        _rubrique, [this](Rubrique rubrique) { _choisir(rubrique); },
        PreferencesAffichage::menuReduit().valeur(), this);

    _ligne->setObjectName(QStringLiteral("ligneCoque"));
    _ligne->setFixedWidth(1);
    _ligne->setAutoFillBackground(true);
    QPalette palette = _ligne->palette();
    palette.setColor(QPalette::Window, grisLigne);
    _ligne->setPalette(palette);

    _pile->setObjectName(QStringLiteral("sectionsCoque"));
    // Adding the slots in index order makes the stack's index equal to the enum value, which
    // setCurrentIndex() relies on.
    for (int index = 0; index < nombreRubriques; ++index) {
        auto* emplacement = new QWidget;
        emplacement->setObjectName(QStringLiteral("emplacement%1").arg(index));
        auto* disposition = new QVBoxLayout(emplacement);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(0);
        _emplacements[static_cast<std::size_t>(index)] = emplacement;
        _pile->addWidget(emplacement);
    }
    // _pile was made without a parent; the layout inside DansCoque adopts it.
    _dansCoque = new DansCoque(_pile, this);

    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(_menu);
    rangee->addWidget(_ligne);
    rangee->addWidget(_dansCoque, 1);

    _pile->setCurrentIndex(indice(_rubrique));
    // Only the opening section gets its page here; the other eight slots stay empty until
    // _choisir() reaches them.
    _page(_rubrique);

    PreferencesAffichage::menuReduit().ecouter(
        this, [this](bool reduit) { _menu->definirReduit(reduit); });
}

CoqueLarge::~CoqueLarge() = default;

Navigateur* CoqueLarge::navigateur(Rubrique rubrique) const {
    // The QPointer gives nullptr before the first display and also if the navigator has been
    // deleted.
    return _navigateurs[static_cast<std::size_t>(indice(rubrique))];
}

QWidget* CoqueLarge::emplacement(Rubrique rubrique) const {
    return _emplacements[static_cast<std::size_t>(indice(rubrique))];
}

// Creates content only for the section held in _rubrique, so callers set that member first. A
// later call finds the navigator and returns the slot untouched.
QWidget* CoqueLarge::_page(Rubrique rubrique) {
    const auto index = static_cast<std::size_t>(indice(rubrique));
    QWidget* emplacement = _emplacements[index];
    // A section never shown costs nothing: its slot stays an empty box.
    if (_navigateurs[index] != nullptr || rubrique != _rubrique)
        return emplacement;
    // The slot is hidden by the stack while its section is not current: nothing of it is
    // drawn then, and it comes back as it was left.
    auto* navigateur = new Navigateur(emplacement);
    emplacement->layout()->addWidget(navigateur);
    // Shown now, not at the next turn of the event loop, so that its first page gets the
    // focus.
    navigateur->show();
    // Stored before the push, so navigateur() already answers for this section while its root page
    // is being constructed.
    _navigateurs[index] = navigateur;
    // Pushing gives the focus to the new page.
    socle::sansAttendre(navigateur->push(_contenu(rubrique, navigateur)), "Rubrique");
    return emplacement;
}

QWidget* CoqueLarge::_contenu(Rubrique rubrique, QWidget* parent) {
    switch (rubrique) {
    case Rubrique::medicaments:
        return new MedicamentsPage(parent);
    case Rubrique::pharmacies:
        return new PharmaciesPage(parent);
    case Rubrique::infrastructures:
        return new InfrastructuresMedicalesPage(parent);
    case Rubrique::medecin:
        return new EspaceMedecinPage(parent);
    case Rubrique::pharmacie:
        return new EspacePharmaciePage(parent);
    case Rubrique::verifier:
        return new VerifierOrdonnancePage(parent);
    case Rubrique::actualites:
        return new ActualitesPage(parent);
    case Rubrique::solutions:
        return new SolutionsPage(parent);
    case Rubrique::sources:
        return new SourcesPage(parent);
    }
    // Each case above returns, so this serves only a value outside them and still gives push() a
    // widget.
    return new QWidget(parent);
}

void CoqueLarge::_choisir(Rubrique rubrique) {
    if (rubrique == _rubrique) {
        // Back to the section's root page, which keeps its state.
        if (Navigateur* courant = navigateur(rubrique))
            courant->popJusquAuPremier();
        return;
    }
    // The section left keeps its pages but holds still; the one chosen goes on.
    const auto quittee = static_cast<std::size_t>(indice(_rubrique));
    _suspensions[quittee].suspendre(_emplacements[quittee]);
    // Must change before _page() is called, which would otherwise refuse to make the navigator and
    // leave the slot empty.
    _rubrique = rubrique;
    _pile->setCurrentIndex(indice(rubrique));
    _page(rubrique);
    // On a first visit no suspendre() has come before this call for the section.
    _suspensions[static_cast<std::size_t>(indice(rubrique))].reprendre();
    _menu->definirRubrique(rubrique);
}
