/*
 * Shows one of four stacked views, chosen from whether the stored state has been read, whether the
 * session holds a token, and whether a doctor or a refresh error is known. The constructor starts
 * on the waiting view and launches the loading, which refreshes the profile when a token is held.
 * Loading, refreshing, signing out from the error view and a change of the session's doctor all
 * lead to afficherVue(), which works the choice out again. A coroutine can outlive the page, so it
 * checks a QPointer after waiting and before touching a member.
 */
#include "ordonnances/espace_medecin_page.h"

#include "generated/l10n.h"
#include "ordonnances/espace_medecin_compte.h"
#include "ordonnances/espace_medecin_connexion.h"
#include "ordonnances/journal_ordonnances.h"
#include "ordonnances/ord_api.h"
#include "ordonnances/ord_brouillon.h"
#include "ordonnances/ord_champ_formulaire.h"
#include "ordonnances/ord_erreur.h"
#include "ordonnances/ord_session.h"
#include "ordonnances/ord_synchro.h"
#include "ordonnances/ord_ui.h"
#include "socle/indicateur_progression.h"
#include "socle/navigateur.h"
#include "socle/sans_attendre.h"
#include "socle/tirer_pour_actualiser.h"
#include "ui/barre_titre.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using espace_medecin::VueCompte;
using espace_medecin::VueConnexion;
using espace_medecin::VueErreur;

namespace {

constexpr const char* quoiProfilGarde = "Profil gardé";

// Needs a non-null pointer, since rethrowing a null one is undefined. An OrdErreur with the code
// "reseau" gives true; another code or another exception type gives false.
bool estReseau(const std::exception_ptr& erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const OrdErreur& ord) {
        return ord.code() == u"reseau";
    } catch (...) {
        return false;
    }
}

} // namespace

EspaceMedecinPage::EspaceMedecinPage(QWidget* parent)
    : QWidget(parent),
      _barre(new BarreTitre(
          [](const S& s) { return s.choisir(u"Espace médecin", u"Doctor area", u"Arztbereich"); },
          BarreTitre::Tete::retour, this)),
      _pile(new QStackedWidget(this)), _attente(new QWidget), _connexion(new VueConnexion),
      _erreurVue(new VueErreur([this] { socle::sansAttendre(_actualiser(), "Actualisation"); },
                               [this] {
                                   // The guard goes in as a parameter because parameters are
                                   // copied into the coroutine frame, while captures would die
                                   // with the temporary lambda at the first suspension.
                                   QPointer<EspaceMedecinPage> garde(this);
                                   socle::sansAttendre(
                                       [](QPointer<EspaceMedecinPage> page) -> QCoro::Task<void> {
                                           co_await OrdApi::deconnexion();
                                           if (page)
                                               page->afficherVue();
                                       }(garde),
                                       "Déconnexion");
                               })),
      _compte(new VueCompte),
      _tirer(new TirerPourActualiser(_compte, [this] { return _actualiser(); })) {
    setObjectName(QStringLiteral("EspaceMedecinPage"));
    setAutoFillBackground(true);
    ordTheme(this);

    _attente->setObjectName(QStringLiteral("attente"));
    auto* centre = new QVBoxLayout(_attente);
    centre->addWidget(new IndicateurProgression(_attente), 0, Qt::AlignCenter);
    // The first widget added becomes the current one, so the waiting view shows at once. The stack
    // also takes ownership of the views, which were created without a parent.
    _pile->addWidget(_attente);
    _pile->addWidget(_connexion);
    _pile->addWidget(_erreurVue);
    _pile->addWidget(_tirer);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_barre);
    colonne->addWidget(_pile, 1);

    OrdSession::instance().medecin().ecouter(this, [this] { afficherVue(); });
    afficherVue();
    socle::sansAttendre(_demarrer(), "Ouverture de l'espace médecin");
}

QWidget* EspaceMedecinPage::vueCourante() const {
    QWidget* courante = _pile->currentWidget();
    return courante == _tirer ? _compte : courante;
}

QCoro::Task<void> EspaceMedecinPage::_demarrer() {
    QPointer<EspaceMedecinPage> garde(this);
    co_await OrdSession::instance().charger();
    co_await OrdBrouillon::instance().charger();
    if (!garde)
        co_return;
    // Must be set before afficherVue(), which otherwise keeps the waiting view.
    _charge = true;
    afficherVue();
    if (OrdSession::instance().jeton())
        co_await _actualiser();
}

QCoro::Task<void> EspaceMedecinPage::_actualiser() {
    QPointer<EspaceMedecinPage> garde(this);
    OrdSession& session = OrdSession::instance();
    // A catch block cannot contain co_await, so the failure is kept here and the cached profile is
    // tried after the block.
    std::exception_ptr erreur;
    try {
        (void)co_await OrdApi::profil();
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!erreur) {
        if (garde)
            _erreurActualisation = nullptr;
    } else {
        bool repli = false;
        // With a doctor already in the session the cache is not read: the error is stored, but
        // afficherVue() tests the doctor first and the account stays on screen.
        if (estReseau(erreur) && !session.medecin().valeur()) {
            std::optional<Medecin> cache = std::nullopt;
            try {
                cache = co_await OrdApi::profilHorsLigne();
            } catch (...) {
                // A failed cache read is only logged; the network error remains the one to show.
                journal_ordonnances::journaliserEchec(quoiProfilGarde, std::current_exception());
            }
            if (cache) {
                session.publier(std::make_shared<const Medecin>(std::move(*cache)));
                if (garde)
                    _erreurActualisation = nullptr;
                repli = true;
            }
        }
        if (!repli && garde)
            _erreurActualisation = erreur;
    }
    if (garde)
        afficherVue();
    // Read again after the waits, and not tied to the guard: the upload starts even if the page
    // has been destroyed meanwhile.
    if (session.jeton())
        OrdSynchro::demarrer();
    if (garde)
        Q_EMIT actualise();
}

void EspaceMedecinPage::afficherVue() {
    const OrdSession& session = OrdSession::instance();
    const auto& medecin = session.medecin().valeur();
    QWidget* vue = _attente;
    // The order of the tests decides. A token with neither doctor nor error, as during the first
    // refresh, matches no branch and keeps the waiting view.
    if (!_charge)
        vue = _attente;
    else if (!session.jeton())
        vue = _connexion;
    else if (medecin)
        vue = _tirer;
    else if (_erreurActualisation)
        vue = _erreurVue;
    // Done before the early return below, so a second failure updates the message of an error view
    // already showing.
    if (vue == _erreurVue)
        _erreurVue->definirErreur(_erreurActualisation);
    if (vue == _tirer && _compte->medecin() != medecin)
        _compte->definirMedecin(medecin);
    if (_pile->currentWidget() == vue)
        return;
    // A password typed for an earlier sign-in does not wait in the form after a sign-out.
    if (vue == _connexion)
        _connexion->motDePasse()->edition()->clear();
    _pile->setCurrentWidget(vue);
}

void EspaceMedecinPage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // The navigator is looked up here because a pushed page is built without a parent. Showing can
    // happen repeatedly, and the unique connection prevents duplicates; it needs a member
    // function, not a lambda.
    if (Navigateur* navigateur = Navigateur::le(parentWidget()))
        connect(navigateur, &Navigateur::routesChangees, this, &EspaceMedecinPage::actualiserRetour,
                Qt::UniqueConnection);
    actualiserRetour();
}

void EspaceMedecinPage::actualiserRetour() {
    _barre->boutonTete()->setVisible(Navigateur::aUnePageDessous(this));
}

void ouvrirEspaceMedecin(QWidget* contexte) {
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new EspaceMedecinPage), "Espace médecin");
}
