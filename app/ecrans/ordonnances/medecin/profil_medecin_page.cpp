/*
 * Builds a doctor's profile form from a copy of the session's doctor and sends the edited values
 * to the service. The string keys tie the parts together: a field created in the constructor takes
 * its starting text from valeur() under its key. The base page creates the sections, cards and
 * fields, while this class supplies their content, the identity lock and the request. The
 * constructor creates both section labels, which retranslate() then fills with text.
 */
#include "ecrans/ordonnances/medecin/profil_medecin_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"

#include <QVBoxLayout>
#include <map>

namespace {

// Returns a copy, so the page keeps its values even if the session's doctor changes later. With no
// doctor in the session, it falls back to one built from default fields.
Medecin medecinCourant() {
    if (const auto& medecin = OrdSession::instance().medecin().valeur())
        return *medecin;
    return Medecin(Medecin::Champs{});
}

} // namespace

const std::vector<QString>& ProfilMedecinPage::cles() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The order matches that of the fields in the constructor.
    static const std::vector<QString> liste{
        QStringLiteral("nom"),           QStringLiteral("prenom"),
        QStringLiteral("numero_ordre"),  QStringLiteral("specialite"),
        QStringLiteral("structure_nom"), QStringLiteral("ville"),
        QStringLiteral("adresse"),       QStringLiteral("telephone")};
    return liste;
}

QString ProfilMedecinPage::valeur(const Medecin& medecin, const QString& cle) {
    // Each entry points to a const getter that returns a reference; a getter returning by value
    // would not fit this type. A new field needs its key here as well as in cles() and the
    // constructor.
    const std::map<QString, const QString& (Medecin::*)() const> lecteurs{
        {QStringLiteral("nom"), &Medecin::nom},
        {QStringLiteral("prenom"), &Medecin::prenom},
        {QStringLiteral("numero_ordre"), &Medecin::numeroOrdre},
        {QStringLiteral("specialite"), &Medecin::specialite},
        {QStringLiteral("structure_nom"), &Medecin::structureNom},
        {QStringLiteral("ville"), &Medecin::ville},
        {QStringLiteral("adresse"), &Medecin::adresse},
        {QStringLiteral("telephone"), &Medecin::telephone}};
    const auto lecteur = lecteurs.find(cle);
    // An unknown key gives an empty string, so a mistyped one shows up as a blank field and not as
    // an error.
    return lecteur == lecteurs.end() ? QString() : (medecin.*(lecteur->second))();
}

// The base is constructed before _initial, so its e-mail argument cannot come from that member and
// the session is read a second time.
ProfilMedecinPage::ProfilMedecinPage(QWidget* parent)
    : ord_espace::PageProfil(medecinCourant().email(), parent), _initial(medecinCourant()) {
    setObjectName(QStringLiteral("ProfilMedecinPage"));
    // The lock covers the name, first name and registration number; the specialty and the whole
    // second card stay outside it.
    const bool verrou = !_initial.identiteModifiable();
    _identite = ajouterSection();
    QVBoxLayout* identite = ajouterCarte();
    if (verrou)
        ajouterNote(identite);
    using C = Clavier;
    auto libelle = [](const char16_t* fr, const char16_t* en, const char16_t* de) -> Texte {
        // The returned function keeps bare pointers, which is sound because the arguments are
        // string literals and outlive the page. The language is chosen at each call, so a label
        // can follow a language change.
        return [fr, en, de](const S& s) { return s.choisir(fr, en, de); };
    };
    identite->addWidget(ajouter(QStringLiteral("nom"), libelle(u"Nom", u"Last name", u"Nachname"),
                                C::texte, true, verrou));
    identite->addWidget(ajouter(QStringLiteral("prenom"),
                                libelle(u"Prénom(s)", u"First name(s)", u"Vorname(n)"), C::texte,
                                false, verrou));
    identite->addWidget(ajouter(QStringLiteral("numero_ordre"),
                                libelle(u"N° d'inscription à l'Ordre", u"Medical council number",
                                        u"Nummer bei der Ärztekammer"),
                                C::texte, true, verrou));
    identite->addWidget(ajouter(QStringLiteral("specialite"),
                                libelle(u"Spécialité", u"Specialty", u"Fachrichtung")));

    _lieu = ajouterSection();
    QVBoxLayout* lieu = ajouterCarte();
    lieu->addWidget(
        ajouter(QStringLiteral("structure_nom"),
                libelle(u"Cabinet, clinique ou hôpital", u"Practice, clinic or hospital",
                        u"Praxis, Klinik oder Krankenhaus")));
    lieu->addWidget(
        ajouter(QStringLiteral("ville"), libelle(u"Ville", u"City", u"Stadt"), C::texte, true));
    lieu->addWidget(
        ajouter(QStringLiteral("adresse"), libelle(u"Adresse", u"Address", u"Adresse")));
    lieu->addWidget(ajouter(QStringLiteral("telephone"),
                            libelle(u"Téléphone", u"Phone", u"Telefon"), C::telephone, true));
    terminer();
}

ChampFormulaire* ProfilMedecinPage::ajouter(const QString& cle, Texte libelle, Clavier clavier,
                                            bool obligatoire, bool verrouille) {
    // Reads the copy taken at construction, so all fields start from the same state of the doctor.
    return _champ(cle, std::move(libelle), valeur(_initial, cle), clavier, obligatoire, verrouille);
}

// The changes are taken by value, so the coroutine owns them while suspended. The reply is
// dropped, and an exception from the request reaches whoever awaits this task.
QCoro::Task<void> ProfilMedecinPage::envoyer(OrdApi::Json changes) {
    (void)co_await OrdApi::modifierProfil(std::move(changes));
}

void ProfilMedecinPage::retranslate() {
    PageProfil::retranslate();
    // Only the two section titles are set here; field labels were handed over as functions of the
    // language. Both labels must exist, so this cannot run before the constructor has created
    // them.
    const S& s = S::of(this);
    _identite->setText(s.choisir(u"Identité", u"Identity", u"Identität"));
    _lieu->setText(s.choisir(u"Lieu d'exercice", u"Place of practice", u"Praxis"));
}
