/*
 * Holds the pharmacy's space and the form that edits its profile. The space picks one of four
 * stacked views from the loaded flag, the session's token, its account and the last refresh error;
 * loading, refreshing and session changes all end in afficherVue(), which makes that choice. Its
 * coroutines check a QPointer after waiting, since the page may be gone by then. The profile form
 * copies the session's account once when it is built, fills its fields from that copy by key, and
 * sends the changes through PharmaApi.
 */
#include "ordonnances/espace_pharmacie_page.h"

#include "generated/l10n.h"
#include "ordonnances/espace_medecin_connexion.h"
#include "ordonnances/espace_pharmacie_vues.h"
#include "ordonnances/ord_champ_formulaire.h"
#include "ordonnances/ord_titre_section.h"
#include "ordonnances/ord_ui.h"
#include "ordonnances/pharma_api.h"
#include "ordonnances/pharma_session.h"
#include "socle/indicateur_progression.h"
#include "socle/navigateur.h"
#include "socle/sans_attendre.h"
#include "socle/tirer_pour_actualiser.h"
#include "ui/barre_titre.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

using espace_medecin::VueErreur;
using espace_pharmacie::VueCompte;
using espace_pharmacie::VueConnexion;

EspacePharmaciePage::EspacePharmaciePage(QWidget* parent)
    : QWidget(parent),
      _barre(new BarreTitre(
          [](const S& s) {
              return s.choisir(u"Espace pharmacie", u"Pharmacy area", u"Bereich Apotheke");
          },
          BarreTitre::Tete::retour, this)),
      _pile(new QStackedWidget(this)), _attente(new QWidget), _connexion(new VueConnexion),
      _erreurVue(new VueErreur([this] { socle::sansAttendre(_actualiser(), "Actualisation"); },
                               [this] {
                                   // The page is passed as a guarded parameter, which lives in the
                                   // coroutine frame. A capture would be lost with the temporary
                                   // lambda once the sign-out suspends.
                                   QPointer<EspacePharmaciePage> garde(this);
                                   socle::sansAttendre(
                                       [](QPointer<EspacePharmaciePage> page) -> QCoro::Task<void> {
                                           co_await PharmaApi::deconnexion();
                                           if (page)
                                               page->afficherVue();
                                       }(garde),
                                       "Déconnexion");
                               })),
      _compte(new VueCompte),
      _tirer(new TirerPourActualiser(_compte, [this] { return _actualiser(); })) {
    setObjectName(QStringLiteral("EspacePharmaciePage"));
    setAutoFillBackground(true);
    ordTheme(this);

    _attente->setObjectName(QStringLiteral("attente"));
    auto* centre = new QVBoxLayout(_attente);
    centre->addWidget(new IndicateurProgression(_attente), 0, Qt::AlignCenter);
    // Added first, so it is the stack's current widget, and the first afficherVue() finds nothing
    // to switch. The stack becomes the parent of each view added.
    _pile->addWidget(_attente);
    _pile->addWidget(_connexion);
    _pile->addWidget(_erreurVue);
    _pile->addWidget(_tirer);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_barre);
    colonne->addWidget(_pile, 1);

    // Listening starts before the loading, so an account published while the stored session is
    // read is not missed; until _charge is set, such a call still shows the waiting view.
    PharmaSession::instance().pharmacie().ecouter(this, [this] { afficherVue(); });
    afficherVue();
    socle::sansAttendre(_demarrer(), "Ouverture de l'espace pharmacie");
}

// The stack holds the pull-to-refresh wrapper, not the account view itself, so the wrapper is
// translated back for callers.
QWidget* EspacePharmaciePage::vueCourante() const {
    QWidget* courante = _pile->currentWidget();
    return courante == _tirer ? _compte : courante;
}

QCoro::Task<void> EspacePharmaciePage::_demarrer() {
    QPointer<EspacePharmaciePage> garde(this);
    co_await PharmaSession::instance().charger();
    // If the page was destroyed during the read, nothing below may touch its members.
    if (!garde)
        co_return;
    _charge = true;
    afficherVue();
    // Without a token the sign-in form is already showing and there is no profile to ask for.
    if (PharmaSession::instance().jeton())
        co_await _actualiser();
}

// There is no cached profile to fall back on: a failure is stored whatever its cause, and shows
// only when no account is known.
QCoro::Task<void> EspacePharmaciePage::_actualiser() {
    QPointer<EspacePharmaciePage> garde(this);
    std::exception_ptr erreur;
    try {
        (void)co_await PharmaApi::profil();
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    // After a success this is null, which clears the failure of an earlier attempt.
    _erreurActualisation = erreur;
    afficherVue();
    Q_EMIT actualise();
}

// Safe to call repeatedly: it derives the view from the session and the members. For example,
// loaded with a token and an account gives the account view even if the last refresh failed.
void EspacePharmaciePage::afficherVue() {
    const PharmaSession& session = PharmaSession::instance();
    const auto& compte = session.pharmacie().valeur();
    QWidget* vue = _attente;
    if (!_charge)
        vue = _attente;
    else if (!session.jeton())
        vue = _connexion;
    else if (compte)
        vue = _tirer;
    else if (_erreurActualisation)
        vue = _erreurVue;
    if (vue == _erreurVue)
        _erreurVue->definirErreur(_erreurActualisation);
    // The account view is filled before it is brought forward, and only when its account differs,
    // so a refresh that changes nothing leaves it alone.
    if (vue == _tirer && _compte->compte() != compte)
        _compte->definirCompte(compte);
    // Leaving here also protects typing: the password is cleared only on a switch to the form, not
    // when the form is already showing.
    if (_pile->currentWidget() == vue)
        return;
    // A password typed for an earlier sign-in does not wait in the form after a sign-out.
    if (vue == _connexion)
        _connexion->motDePasse()->edition()->clear();
    _pile->setCurrentWidget(vue);
}

void EspacePharmaciePage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // Runs at each showing, when the page has its place in the widget tree; the unique connection
    // keeps the slot from being connected twice.
    if (Navigateur* navigateur = Navigateur::le(parentWidget()))
        connect(navigateur, &Navigateur::routesChangees, this,
                &EspacePharmaciePage::actualiserRetour, Qt::UniqueConnection);
    actualiserRetour();
}

void EspacePharmaciePage::actualiserRetour() {
    _barre->boutonTete()->setVisible(Navigateur::aUnePageDessous(this));
}

void ouvrirEspacePharmacie(QWidget* contexte) {
    // The page is created only once a navigator is found, so nothing is left without an owner when
    // there is none.
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new EspacePharmaciePage), "Espace pharmacie");
}

// --- ProfilPharmaciePage -------------------------------------------------------------------

namespace {

// Returns a copy, so the form keeps its starting values if the session changes later. With no
// account it returns one built from default fields, which spares the constructor a null case.
ComptePharmacie compteCourant() {
    if (const auto& compte = PharmaSession::instance().pharmacie().valeur())
        return *compte;
    return ComptePharmacie(ComptePharmacie::Champs{});
}

} // namespace

// These keys must match those in valeur() and those given to ajouter() in the constructor.
const std::vector<QString>& ProfilPharmaciePage::cles() {
    static const std::vector<QString> liste{
        QStringLiteral("nom"),   QStringLiteral("numero_ordre"), QStringLiteral("responsable"),
        QStringLiteral("ville"), QStringLiteral("adresse"),      QStringLiteral("telephone")};
    return liste;
}

// Maps a key to the getter to call: "ville" calls compte.ville(). An unknown key gives an empty
// string.
QString ProfilPharmaciePage::valeur(const ComptePharmacie& compte, const QString& cle) {
    const std::map<QString, const QString& (ComptePharmacie::*)() const> lecteurs{
        {QStringLiteral("nom"), &ComptePharmacie::nom},
        {QStringLiteral("numero_ordre"), &ComptePharmacie::numeroOrdre},
        {QStringLiteral("responsable"), &ComptePharmacie::responsable},
        {QStringLiteral("ville"), &ComptePharmacie::ville},
        {QStringLiteral("adresse"), &ComptePharmacie::adresse},
        {QStringLiteral("telephone"), &ComptePharmacie::telephone}};
    const auto lecteur = lecteurs.find(cle);
    return lecteur == lecteurs.end() ? QString() : (compte.*(lecteur->second))();
}

// The base is built before _initial exists, so the e-mail comes from a separate copy of the
// account.
ProfilPharmaciePage::ProfilPharmaciePage(QWidget* parent)
    : ord_espace::PageProfil(compteCourant().email(), parent), _initial(compteCourant()) {
    setObjectName(QStringLiteral("ProfilPharmaciePage"));
    // When the identity can no longer be modified, the name and the registration number are locked
    // and a note explains why.
    const bool verrou = !_initial.identiteModifiable();
    using C = Clavier;
    // Keeps only pointers, which is sound for string literals because they last as long as the
    // program. The language is chosen at each call, so a label can follow a language change.
    auto libelle = [](const char16_t* fr, const char16_t* en, const char16_t* de) -> Texte {
        return [fr, en, de](const S& s) { return s.choisir(fr, en, de); };
    };
    _officine = ajouterSection();
    QVBoxLayout* officine = ajouterCarte();
    if (verrou)
        _note = ajouterNote(officine);
    officine->addWidget(
        ajouter(QStringLiteral("nom"),
                libelle(u"Nom de la pharmacie", u"Pharmacy name", u"Name der Apotheke"), C::texte,
                true, verrou));
    officine->addWidget(
        ajouter(QStringLiteral("numero_ordre"),
                libelle(u"N° d'inscription à l'Ordre des pharmaciens",
                        u"Pharmacists' Council number", u"Nummer bei der Apothekerkammer"),
                C::texte, true, verrou));
    officine->addWidget(ajouter(QStringLiteral("responsable"),
                                libelle(u"Pharmacien titulaire", u"Responsible pharmacist",
                                        u"Verantwortliche Apothekerin / verantwortlicher "
                                        u"Apotheker"),
                                C::texte, true));

    _lieu = ajouterSection();
    QVBoxLayout* lieu = ajouterCarte();
    lieu->addWidget(
        ajouter(QStringLiteral("ville"), libelle(u"Ville", u"City", u"Stadt"), C::texte, true));
    // The address is the one field here that is not mandatory.
    lieu->addWidget(ajouter(QStringLiteral("adresse"), libelle(u"Adresse", u"Address", u"Adresse"),
                            C::texte, false));
    lieu->addWidget(ajouter(QStringLiteral("telephone"),
                            libelle(u"Téléphone", u"Phone", u"Telefon"), C::telephone, true));
    terminer();
}

ChampFormulaire* ProfilPharmaciePage::ajouter(const QString& cle, Texte libelle, Clavier clavier,
                                              bool obligatoire, bool verrouille) {
    // Reads _initial, so it must already be set; the initializer list does that before the
    // constructor's body adds fields.
    return _champ(cle, std::move(libelle), valeur(_initial, cle), clavier, obligatoire, verrouille);
}

// Nothing is caught here: a refused or failed change reaches whoever awaits this task.
QCoro::Task<void> ProfilPharmaciePage::envoyer(OrdApi::Json changes) {
    (void)co_await PharmaApi::modifierProfil(std::move(changes));
}

void ProfilPharmaciePage::retranslate() {
    PageProfil::retranslate();
    const S& s = S::of(this);
    _officine->setText(s.choisir(u"Officine", u"Pharmacy", u"Apotheke"));
    _lieu->setText(s.choisir(u"Lieu d'exercice", u"Place of practice", u"Praxis"));
    // The note exists only when the identity is locked.
    if (_note != nullptr)
        _note->setText(s.choisir(u"Après la vérification, le nom et le numéro d'Ordre ne peuvent "
                                 u"plus être modifiés. En cas d'erreur, écrivez-nous.",
                                 u"After verification, your name and medical council number can "
                                 u"no longer be changed. If something is wrong, write to us.",
                                 u"Nach der Prüfung können Name und Kammernummer nicht mehr "
                                 u"geändert werden. Schreiben Sie uns, falls etwas falsch ist."));
}
