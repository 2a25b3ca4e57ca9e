/*
 * Drives the pharmacy's area and its profile form from the account held by PharmaSession. On
 * opening, the page shows what is known at once, waits for the session to load, then asks the
 * service for the profile if a token is held. The reply is not handed to the view directly: the
 * page reads the account back from the session and passes it to VueCompte, so a refresh and a
 * change made elsewhere reach the screen by the same path. The profile form instead works on a
 * copy taken when it is built, which gives its fields their starting values.
 */
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_vues.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QPointer>
#include <QVBoxLayout>
#include <map>

using espace_medecin::VueErreur;
using espace_pharmacie::VueCompte;
using espace_pharmacie::VueConnexion;

namespace {

// The light grey behind the pharmacy's pages.
void fondGris(QWidget* page) {
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ord_ui::fondGris);
    page->setPalette(palette);
}

} // namespace

// Both views are created here and handed to the base, which must have placed them under this page
// before findChild() runs; otherwise _connexion and _compte would be null.
EspacePharmaciePage::EspacePharmaciePage(QWidget* parent)
    : ord_espace::PageEspace(
          [](const S& s) {
              return s.choisir(u"Espace pharmacie", u"Pharmacy area", u"Bereich Apotheke");
          },
          new VueConnexion, new VueCompte,
          [this] { socle::sansAttendre(_actualiser(), "Actualisation"); },
          [] { return PharmaApi::deconnexion(); }, [this] { return _actualiser(); }, parent),
      _connexion(findChild<VueConnexion*>()), _compte(findChild<VueCompte*>()) {
    setObjectName(QStringLiteral("EspacePharmaciePage"));
    fondGris(this);
    PharmaSession::instance().pharmacie().ecouter(this, [this] { afficherVue(); });
    // Shows a first view before the stored token has been read; _demarrer() chooses again once the
    // session is loaded.
    afficherVue();
    socle::sansAttendre(_demarrer(), "Ouverture de l'espace pharmacie");
}

// A token can be held while no account is known yet, for instance until a first refresh succeeds,
// so this and aUnCompte() are separate questions.
bool EspacePharmaciePage::aUnJeton() const {
    return PharmaSession::instance().jeton().has_value();
}

bool EspacePharmaciePage::aUnCompte() const {
    return PharmaSession::instance().pharmacie().valeur() != nullptr;
}

void EspacePharmaciePage::montrerCompte() {
    const auto& compte = PharmaSession::instance().pharmacie().valeur();
    // Compares pointers, not contents: the same shared account leaves the view as it is, while a
    // newly published object rebuilds it even if its fields are equal.
    if (_compte->compte() != compte)
        _compte->definirCompte(compte);
}

QCoro::Task<void> EspacePharmaciePage::_demarrer() {
    // The page can be closed during the wait; the QPointer then turns null and the coroutine ends
    // without touching the destroyed page.
    QPointer<EspacePharmaciePage> garde(this);
    co_await PharmaSession::instance().charger();
    if (!garde)
        co_return;
    marquerCharge();
    afficherVue();
    if (aUnJeton())
        co_await _actualiser();
}

QCoro::Task<void> EspacePharmaciePage::_actualiser() {
    QPointer<EspacePharmaciePage> garde(this);
    std::exception_ptr erreur;
    try {
        (void)co_await PharmaApi::profil();
    } catch (...) {
        // Kept for after the try block so that success and failure share one path: on success the
        // null pointer replaces the error of an earlier failed refresh.
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    definirErreur(erreur);
    afficherVue();
    // Emitted after a failure too, so it tells that a refresh has ended, not that it succeeded.
    Q_EMIT actualise();
}

void ouvrirEspacePharmacie(QWidget* contexte) {
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new EspacePharmaciePage), "Espace pharmacie");
}

// --- ProfilPharmaciePage -------------------------------------------------------------------

namespace {

// Returns a copy, so the form keeps its values if the session publishes another account meanwhile.
// With no account known, a record made from default fields takes its place.
ComptePharmacie compteCourant() {
    if (const auto& compte = PharmaSession::instance().pharmacie().valeur())
        return *compte;
    return ComptePharmacie(ComptePharmacie::Champs{});
}

} // namespace

const std::vector<QString>& ProfilPharmaciePage::cles() {
    static const std::vector<QString> liste{
        QStringLiteral("nom"),   QStringLiteral("numero_ordre"), QStringLiteral("responsable"),
        QStringLiteral("ville"), QStringLiteral("adresse"),      QStringLiteral("telephone")};
    return liste;
}

// Looks the key up in a table of getters and calls the one found on compte. A key outside the
// table gives an empty string, so a new form field needs an entry here as well as in cles().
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

// The base is built before _initial exists, so the e-mail comes from its own call to
// compteCourant().
ProfilPharmaciePage::ProfilPharmaciePage(QWidget* parent)
    : ord_espace::PageProfil(compteCourant().email(), parent), _initial(compteCourant()) {
    setObjectName(QStringLiteral("ProfilPharmaciePage"));
    fondGris(this);
    // Applies to the name and council number; the other four fields stay editable through the
    // default verrouille = false.
    const bool verrou = !_initial.identiteModifiable();
    using C = Clavier;
    auto libelle = [](const char16_t* fr, const char16_t* en, const char16_t* de) -> Texte {
        // The captured pointers refer to string literals, which live as long as the program, so
        // the closure stays valid after the constructor returns and can give the text again in
        // another language.
        return [fr, en, de](const S& s) { return s.choisir(fr, en, de); };
    };
    _officine = ajouterSection();
    QVBoxLayout* officine = ajouterCarte();
    if (verrou)
        ajouterNote(officine);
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
    lieu->addWidget(ajouter(QStringLiteral("adresse"), libelle(u"Adresse", u"Address", u"Adresse"),
                            C::texte, false));
    lieu->addWidget(ajouter(QStringLiteral("telephone"),
                            libelle(u"Téléphone", u"Phone", u"Telefon"), C::telephone, true));
    terminer();
}

ChampFormulaire* ProfilPharmaciePage::ajouter(const QString& cle, Texte libelle, Clavier clavier,
                                              bool obligatoire, bool verrouille) {
    return _champ(cle, std::move(libelle), valeur(_initial, cle), clavier, obligatoire, verrouille);
}

QCoro::Task<void> ProfilPharmaciePage::envoyer(OrdApi::Json changes) {
    (void)co_await PharmaApi::modifierProfil(std::move(changes));
}

void ProfilPharmaciePage::retranslate() {
    PageProfil::retranslate();
    const S& s = S::of(this);
    _officine->setText(s.choisir(u"Officine", u"Pharmacy", u"Apotheke"));
    _lieu->setText(s.choisir(u"Lieu d'exercice", u"Place of practice", u"Praxis"));
}
