/*
 * Chooses what the doctor's space shows from the session's token and doctor, and keeps the profile
 * up to date. Opening the page runs _demarrer(), which loads the stored state and then, with a
 * token, awaits _actualiser(); the retry action comes back to the same refresh. The token and the
 * doctor live in OrdSession, not in the page, so a refresh can finish its session work after the
 * page has gone. For that reason the coroutines test a QPointer before they touch the page after
 * an await.
 */
#include "ecrans/ordonnances/medecin/espace_medecin_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/espace_medecin_connexion.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using espace_medecin::VueCompte;
using espace_medecin::VueConnexion;

namespace {

constexpr const char* quoiProfilGarde = "Profil gardé";

// Rethrowing is how the type inside an exception_ptr is found; erreur must not be null. An
// OrdErreur with code "reseau" gives true, while another code or another exception type gives
// false.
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

// Both views are created inside the base's arguments, before the members exist, so findChild()
// fetches them back afterwards. The lambdas capture a page still under construction and must not
// run before it is complete.
EspaceMedecinPage::EspaceMedecinPage(QWidget* parent)
    : ord_espace::PageEspace(
          [](const S& s) { return s.choisir(u"Espace médecin", u"Doctor area", u"Arztbereich"); },
          new VueConnexion, new VueCompte,
          [this] { socle::sansAttendre(_actualiser(), "Actualisation"); },
          [] { return OrdApi::deconnexion(); }, [this] { return _actualiser(); }, parent),
      _connexion(findChild<VueConnexion*>()), _compte(findChild<VueCompte*>()) {
    setObjectName(QStringLiteral("EspaceMedecinPage"));
    OrdSession::instance().medecin().ecouter(this, [this] { afficherVue(); });
    afficherVue();
    socle::sansAttendre(_demarrer(), "Ouverture de l'espace médecin");
}

bool EspaceMedecinPage::aUnJeton() const {
    return OrdSession::instance().jeton().has_value();
}

bool EspaceMedecinPage::aUnCompte() const {
    return OrdSession::instance().medecin().valeur() != nullptr;
}

void EspaceMedecinPage::montrerCompte() {
    const auto& medecin = OrdSession::instance().medecin().valeur();
    // Pointers are compared, so a different Medecin object refreshes the view while repeated calls
    // with the same one leave it alone.
    if (_compte->medecin() != medecin)
        _compte->definirMedecin(medecin);
}

QCoro::Task<void> EspaceMedecinPage::_demarrer() {
    QPointer<EspaceMedecinPage> garde(this);
    co_await OrdSession::instance().charger();
    co_await OrdBrouillon::instance().charger();
    if (!garde)
        co_return;
    marquerCharge();
    afficherVue();
    // Without a token there is no profile to ask for.
    if (OrdSession::instance().jeton())
        co_await _actualiser();
}

QCoro::Task<void> EspaceMedecinPage::_actualiser() {
    QPointer<EspaceMedecinPage> garde(this);
    OrdSession& session = OrdSession::instance();
    std::exception_ptr erreur;
    try {
        (void)co_await OrdApi::profil();
    } catch (...) {
        // The exception is kept for later because co_await is not allowed inside a handler, and
        // the fallback below has to await.
        erreur = std::current_exception();
    }
    if (!erreur) {
        if (garde)
            definirErreur(nullptr);
    } else {
        bool repli = false;
        // A doctor already in the session is preferred to the cached one, and a failure other than
        // the network's never uses the cache.
        if (estReseau(erreur) && !session.medecin().valeur()) {
            std::optional<Medecin> cache = std::nullopt;
            try {
                cache = co_await OrdApi::profilHorsLigne();
            } catch (...) {
                // A failed cache read is only logged; repli stays false, so the view gets the
                // first error.
                journal_ordonnances::journaliserEchec(quoiProfilGarde, std::current_exception());
            }
            if (cache) {
                session.publier(std::make_shared<const Medecin>(std::move(*cache)));
                if (garde)
                    definirErreur(nullptr);
                repli = true;
            }
        }
        if (!repli && garde)
            definirErreur(erreur);
    }
    if (garde)
        afficherVue();
    // The token is read after the awaits, as it may have changed meanwhile. A failed refresh
    // reaches this point too.
    if (session.jeton())
        OrdSynchro::demarrer();
    if (garde)
        Q_EMIT actualise();
}

void ouvrirEspaceMedecin(QWidget* contexte) {
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new EspaceMedecinPage), "Espace médecin");
}
