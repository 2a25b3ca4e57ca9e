/*
 * Shows the signed-in doctor's profile as a form and saves what was changed. The constructor
 * copies the doctor into `_initial`, and `_champ` fills each field from that copy and records it
 * in `_champs`. `_enregistrer` validates those fields, compares them with `_initial`, sends only
 * the differences and then leaves the page. Headings, the note, the e-mail line and the button get
 * their text from `retranslate`, which runs once at the end of construction and again on each
 * language change.
 */
#include "ordonnances/profil_medecin_page.h"

#include "generated/l10n.h"
#include "ordonnances/ord_api.h"
#include "ordonnances/ord_bouton_principal.h"
#include "ordonnances/ord_carte.h"
#include "ordonnances/ord_champ_formulaire.h"
#include "ordonnances/ord_messages.h"
#include "ordonnances/ord_session.h"
#include "ordonnances/ord_titre_section.h"
#include "ordonnances/ord_ui.h"
#include "socle/icones.h"
#include "socle/navigateur.h"
#include "socle/sans_attendre.h"
#include "socle/theme.h"
#include "ui/barre_titre.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <map>

namespace {

// Returns a copy, so the form keeps its starting values if the session changes later. With nobody
// signed in it is a doctor with default fields, and the page still opens.
Medecin medecinCourant() {
    if (const auto& medecin = OrdSession::instance().medecin().valeur())
        return *medecin;
    return Medecin(Medecin::Champs{});
}

QLabel* texteSecondaire(const QString& nom, QWidget* parent) {
    auto* etiquette = new QLabel(parent);
    etiquette->setObjectName(nom);
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setFont(Theme::police(etiquette->font(), 13));
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, ord_ui::secondaire);
    etiquette->setPalette(palette);
    return etiquette;
}

// Chosen outside the save's coroutine: g++ 12 cannot hold a string literal in its frame.
QString enregistre(const S& s) {
    return s.choisir(u"Enregistré", u"Saved", u"Gespeichert");
}

// Returns the content widget and hands its layout back through `colonne`. The widget has no parent
// yet: the caller must pass it to an `OrdCarte`.
QWidget* colonneCarte(QVBoxLayout*& colonne) {
    auto* contenu = new QWidget;
    colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    return contenu;
}

} // namespace

// The same eight keys appear in the table of `valeur` and in the constructor's `_champ` calls; a
// new field needs all three.
const std::vector<QString>& ProfilMedecinPage::cles() {
    static const std::vector<QString> liste{
        QStringLiteral("nom"),           QStringLiteral("prenom"),
        QStringLiteral("numero_ordre"),  QStringLiteral("specialite"),
        QStringLiteral("structure_nom"), QStringLiteral("ville"),
        QStringLiteral("adresse"),       QStringLiteral("telephone")};
    return liste;
}

// An unknown key gives an empty string. A field missing from this table would therefore start
// empty, and any text typed in it would count as a change.
QString ProfilMedecinPage::valeur(const Medecin& medecin, const QString& cle) {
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
    return lecteur == lecteurs.end() ? QString() : (medecin.*(lecteur->second))();
}

ProfilMedecinPage::ProfilMedecinPage(QWidget* parent)
    : QWidget(parent), _initial(medecinCourant()) {
    setObjectName(QStringLiteral("ProfilMedecinPage"));
    setAutoFillBackground(true);
    ordTheme(this);
    auto* barre = new BarreTitre(
        [](const S& s) { return s.choisir(u"Mon profil", u"My profile", u"Mein Profil"); },
        BarreTitre::Tete::retour, this);

    auto* liste = new QScrollArea(this);
    liste->setObjectName(QStringLiteral("listeProfil"));
    liste->setWidgetResizable(true);
    liste->setFrameShape(QFrame::NoFrame);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);

    // Locks the name, first name and council number together; the specialty and the place of
    // practice stay editable.
    const bool verrou = !_initial.identiteModifiable();
    _identite = new OrdTitreSection;
    _colonne->addWidget(_identite);
    QVBoxLayout* identite = nullptr;
    QWidget* carteIdentite = colonneCarte(identite);
    // `_note` exists only in the locked case, which is why `retranslate` tests it.
    if (verrou) {
        _note = texteSecondaire(QStringLiteral("noteVerrou"), carteIdentite);
        identite->addWidget(_note);
    }
    using C = Clavier;
    auto libelle = [](const char16_t* fr, const char16_t* en, const char16_t* de) -> Texte {
        // Capturing bare pointers is sound because they point to string literals, which outlive
        // the page.
        return [fr, en, de](const S& s) { return s.choisir(fr, en, de); };
    };
    identite->addWidget(_champ(QStringLiteral("nom"), libelle(u"Nom", u"Last name", u"Nachname"),
                               C::texte, true, verrou));
    identite->addWidget(_champ(QStringLiteral("prenom"),
                               libelle(u"Prénom(s)", u"First name(s)", u"Vorname(n)"), C::texte,
                               false, verrou));
    identite->addWidget(_champ(QStringLiteral("numero_ordre"),
                               libelle(u"N° d'inscription à l'Ordre", u"Medical council number",
                                       u"Nummer bei der Ärztekammer"),
                               C::texte, true, verrou));
    identite->addWidget(_champ(QStringLiteral("specialite"),
                               libelle(u"Spécialité", u"Specialty", u"Fachrichtung")));
    _colonne->addWidget(new OrdCarte(carteIdentite));

    _lieu = new OrdTitreSection;
    _colonne->addWidget(_lieu);
    QVBoxLayout* lieu = nullptr;
    QWidget* carteLieu = colonneCarte(lieu);
    lieu->addWidget(_champ(QStringLiteral("structure_nom"),
                           libelle(u"Cabinet, clinique ou hôpital", u"Practice, clinic or hospital",
                                   u"Praxis, Klinik oder Krankenhaus")));
    lieu->addWidget(
        _champ(QStringLiteral("ville"), libelle(u"Ville", u"City", u"Stadt"), C::texte, true));
    lieu->addWidget(_champ(QStringLiteral("adresse"), libelle(u"Adresse", u"Address", u"Adresse")));
    lieu->addWidget(_champ(QStringLiteral("telephone"), libelle(u"Téléphone", u"Phone", u"Telefon"),
                           C::telephone, true));
    _colonne->addWidget(new OrdCarte(carteLieu));

    _email = texteSecondaire(QStringLiteral("emailProfil"), contenu);
    _email->setContentsMargins(4, 0, 4, 16);
    _colonne->addWidget(_email);
    // Starts without a label; `retranslate` sets it at the end of the constructor.
    _bouton = new OrdBoutonPrincipal(
        QString(), [this] { socle::sansAttendre(_enregistrer(), "Enregistrement du profil"); });
    _bouton->setObjectName(QStringLiteral("enregistrer"));
    _colonne->addWidget(_bouton);
    _colonne->addStretch(1);
    liste->setWidget(contenu);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(barre);
    disposition->addWidget(liste, 1);
    // Must come last: it writes to the headings, the e-mail line and the button, which have to
    // exist by then.
    retranslate();
}

// Creates one field and adds it to `_champs`, the list that validation, saving and `champ` go
// through. The caller still has to put it in a layout.
ChampFormulaire* ProfilMedecinPage::_champ(const QString& cle, Texte libelle, Clavier clavier,
                                           bool obligatoire, bool verrouille) {
    QLabel* cadenas = nullptr;
    if (verrouille) {
        cadenas = new QLabel;
        cadenas->setObjectName(QStringLiteral("cadenas"));
        Icones::montrer(cadenas, Icones::material(u"lock"), 18, ord_ui::secondaire);
    }
    // The star is added each time the label is evaluated, so it follows the language: "Ville *"
    // becomes "City *".
    auto texte =
        obligatoire
            ? Texte([libelle](const S& s) -> QString { return libelle(s) + QStringLiteral(" *"); })
            : std::move(libelle);
    auto* champ = new ChampFormulaire(std::move(texte), cadenas);
    champ->setObjectName(QStringLiteral("champ_") + cle);
    champ->setContentsMargins(0, 0, 0, 0);
    QLineEdit* edition = champ->edition();
    // Same source as the comparison made when saving, so that an untouched field is not seen as
    // changed.
    edition->setText(valeur(_initial, cle));
    if (clavier == Clavier::telephone)
        edition->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    if (verrouille) {
        edition->setReadOnly(true);
        edition->setEnabled(false);
    } else if (obligatoire) {
        // A locked field is not the doctor's to fill: it never blocks a save.
        champ->definirRegle(ChampFormulaire::obligatoire(true));
    }
    _champs.emplace_back(cle, champ);
    return champ;
}

// Null when no field has that key.
ChampFormulaire* ProfilMedecinPage::champ(const QString& cle) const {
    for (const auto& [nom, champ] : _champs)
        if (nom == cle)
            return champ;
    return nullptr;
}

// Runs as a coroutine started from the button without being awaited, so it reports its own errors
// and must cope with the page closing meanwhile.
QCoro::Task<void> ProfilMedecinPage::_enregistrer() {
    QPointer<ProfilMedecinPage> garde(this);
    bool valide = true;
    for (const auto& [cle, champ] : _champs)
        valide = champ->valider() && valide;
    if (!valide)
        co_return;
    OrdApi::Json changes = OrdApi::Json::object();
    for (const auto& [cle, champ] : _champs) {
        // Trimmed first: "Lyon" changed to "Lyon " is no change. Emptying an optional field is
        // one, and sends an empty string.
        const QString texte = champ->texte().trimmed();
        if (texte != valeur(_initial, cle))
            changes[cle.toStdString()] = texte.toStdString();
    }
    // Nothing to save: the page closes without a request or a message.
    if (changes.empty()) {
        Navigateur::revenirDepuis(this);
        co_return;
    }
    _bouton->definirOccupe(true);
    // The error is kept and handled after the try block, so that success and failure both pass the
    // check on `garde` before touching the page.
    std::exception_ptr erreur;
    try {
        (void)co_await OrdApi::modifierProfil(std::move(changes));
    } catch (...) {
        erreur = std::current_exception();
    }
    // The page may have been destroyed during the wait; from here on `this` is usable only if
    // `garde` still holds it. The guard itself lives in the coroutine, not in the page.
    if (!garde)
        co_return;
    // Released on both outcomes; after a failure the form stays open with the typed text, ready
    // for another try.
    _bouton->definirOccupe(false);
    if (erreur) {
        // A refusal can concern one field: the map lets `marquerChampEnErreur` find it by key, and
        // the message is shown in any case.
        std::map<QString, ChampFormulaire*> parCle(_champs.begin(), _champs.end());
        marquerChampEnErreur(parCle, erreur);
        afficherMessage(this, messageErreurOrd(this, erreur));
        co_return;
    }
    // Shown before going back, while this page is still there to give the language and the place
    // for the message.
    afficherMessage(this, enregistre(S::of(this)));
    Navigateur::revenirDepuis(this);
}

void ProfilMedecinPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void ProfilMedecinPage::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    // Recomputed on each resize because the margins depend on the page.
    _colonne->setContentsMargins(ordMargesListe(this));
}

// Field labels are not set here: they were given to `ChampFormulaire` as functions of the
// language.
void ProfilMedecinPage::retranslate() {
    const S& s = S::of(this);
    _identite->setText(s.choisir(u"Identité", u"Identity", u"Identität"));
    _lieu->setText(s.choisir(u"Lieu d'exercice", u"Place of practice", u"Praxis"));
    if (_note != nullptr)
        _note->setText(s.choisir(u"Après la vérification, le nom et le numéro d'Ordre ne peuvent "
                                 u"plus être modifiés. En cas d'erreur, écrivez-nous.",
                                 u"After verification, your name and medical council number can "
                                 u"no longer be changed. If something is wrong, write to us.",
                                 u"Nach der Prüfung können Name und Kammernummer nicht mehr "
                                 u"geändert werden. Schreiben Sie uns, falls etwas falsch ist."));
    // The no-break space keeps the colon on the same line as the word. The address comes from
    // `_initial`, so it is the one known when the page opened.
    _email->setText(s.choisir(u"E-mail", u"E-mail", u"E-Mail") + QStringLiteral("\u00a0: ") +
                    _initial.email());
    _bouton->definirLibelle(s.choisir(u"Enregistrer", u"Save", u"Speichern"));
}
