/*
 * Builds the scrolling account view of a signed-in doctor and runs the actions started from it. A
 * doctor enters through VueCompte::definirMedecin(), which stores it and rebuilds the list;
 * remplir() then lays out the cards its status calls for, each reading that same doctor. Clicks
 * either push a page through _ouvrir() or start a coroutine that talks to the service. Those
 * coroutines may outlive the view, so the ones written out here hold a QPointer to it and test it
 * after a wait before touching the screen. The draft's line count is the one other source
 * followed, for a single subtitle.
 */
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/justificatifs_page.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_espace_commun.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"
#include "ecrans/ordonnances/medecin/carte_hors_ligne.h"
#include "ecrans/ordonnances/medecin/image_ordonnance_page.h"
#include "ecrans/ordonnances/medecin/mes_ordonnances_page.h"
#include "ecrans/ordonnances/medecin/profil_medecin_page.h"
#include "ecrans/ordonnances/medecin/signature_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

#ifndef SORVANE_EMAIL_SUPPORT
// The build may define this itself. The value has to be a quoted narrow string literal, because
// adresseSupport() passes it to QStringLiteral, which works on literals at compile time and not on
// a variable.
#define SORVANE_EMAIL_SUPPORT "ordonnances@sorvane.example"
#endif

namespace espace_medecin {

using ord_espace::icone;
using ord_espace::justificatifs;
using ord_espace::separateur;
using ord_espace::texte;

namespace {

// Subtitle of the new-prescription row. The three texts of each language are the forms for zero,
// one and more: 0 gives "Prepare a prescription", 1 gives "Draft: 1 medicine" and 3 gives "Draft:
// 3 medicines".
QString lignes(const S& s, qint64 n) {
    return s.choisir(
        s.compter(n, u"Préparer une ordonnance", u"Brouillon\u00a0: 1 médicament",
                  u"Brouillon\u00a0: %1 médicaments"),
        s.compter(n, u"Prepare a prescription", u"Draft: 1 medicine", u"Draft: %1 medicines"),
        s.compter(n, u"Rezept vorbereiten", u"Entwurf: 1 Arzneimittel",
                  u"Entwurf: %1 Arzneimittel"));
}

// Message that holds back an account deletion while n prescriptions are unsent. The caller asks
// for it only when n is above zero, so the zero form simply repeats the plural text; 1 has its own
// sentence because verb and pronoun change too.
QString horsLigneEnAttente(const S& s, qint64 n) {
    constexpr char16_t frAutre[] = u"%1 ordonnances hors ligne attendent encore d\u2019être "
                                   u"envoyées. Envoyez-les avant de supprimer le compte.";
    constexpr char16_t enAutre[] =
        u"%1 offline prescriptions have not been sent yet. Send them before deleting the account.";
    constexpr char16_t deAutre[] = u"%1 Offline-Rezepte wurden noch nicht gesendet. Senden Sie "
                                   u"sie, bevor Sie das Konto löschen.";
    return s.choisir(
        s.compter(n, frAutre,
                  u"1 ordonnance hors ligne attend encore d\u2019être envoyée. Envoyez-la avant "
                  u"de supprimer le compte.",
                  frAutre),
        s.compter(n, enAutre,
                  u"1 offline prescription has not been sent yet. Send it before deleting the "
                  u"account.",
                  enAutre),
        s.compter(n, deAutre,
                  u"1 Offline-Rezept wurde noch nicht gesendet. Senden Sie es, bevor Sie das "
                  u"Konto löschen.",
                  deAutre));
}

// Text handed to the shared deletion step. It tells the doctor what is erased and what is kept, so
// a change in what the service deletes or retains has to be carried into all three languages.
QString explicationSuppression(const S& s) {
    return s.choisir(
        u"Votre compte sera supprimé tout de suite : connexion, e-mail, téléphone, adresse, "
        u"justificatifs, signature, cachet, logo, modèles et postes hors ligne. Les ordonnances "
        u"déjà émises restent valables ; vos nom, spécialité et n° d'Ordre restent pour leur "
        u"vérification jusqu'à la fin du délai de conservation. Cette action est définitive. "
        u"Confirmez avec votre mot de passe.",
        u"Your account will be deleted immediately: sign-in, e-mail, phone, address, supporting "
        u"documents, signature, stamp, logo, templates and offline PCs. Prescriptions already "
        u"issued remain valid; your name, specialty and council number are kept for their "
        u"verification until the end of the retention period. This cannot be undone. Confirm "
        u"with your password.",
        u"Ihr Konto wird sofort gelöscht: Anmeldung, E-Mail, Telefon, Adresse, Nachweise, "
        u"Unterschrift, Stempel, Logo, Vorlagen und Offline-PCs. Bereits ausgestellte Rezepte "
        u"bleiben gültig; Ihr Name, Ihre Fachrichtung und Ihre Kammernummer bleiben für deren "
        u"Prüfung bis zum Ende der Aufbewahrungsfrist gespeichert. Das lässt sich nicht "
        u"rückgängig machen. Bestätigen Sie mit Ihrem Passwort.");
}

} // namespace

QString adresseSupport() {
    return QStringLiteral(SORVANE_EMAIL_SUPPORT);
}

// The colour serves both the label and the icon. QColor::name() writes it as #rrggbb, so an alpha
// value in couleur is dropped from the label. With an empty glyphe no icon is set and tailleIcone
// has no effect.
QPushButton* boutonTexte(const QString& libelle, const QColor& couleur, const QString& glyphe,
                         int tailleIcone, QWidget* parent, const QString& nom) {
    auto* bouton = new QPushButton(libelle, parent);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 8px 12px;"
                       " color: %1; font-weight: 600; background: transparent; }"
                       " QPushButton:hover, QPushButton:focus { background: rgba(0, 0, 0, 18); }")
            .arg(couleur.name()));
    if (!glyphe.isEmpty()) {
        bouton->setIcon(Icones::icone(Icones::material(glyphe), couleur));
        bouton->setIconSize(QSize(tailleIcone, tailleIcone));
    }
    return bouton;
}

// The card is made without a parent; the layout that remplir() adds it to takes it over. A caller
// that doesn't place it in a layout or give it a parent must delete it.
QWidget* carteDuPoste(const Medecin& medecin) {
    return carteHorsLigne(medecin);
}

// --- LigneCompte ---------------------------------------------------------------------------

LigneCompte::LigneCompte(const QString& glyphe, const QString& titre, const QString& sousTitre,
                         bool chevron, QWidget* parent)
    : QAbstractButton(parent), _glyphe(glyphe), _icone(icone(glyphe, 24, ord_ui::bleu, this)),
      _titre(texte(titre, 15, QFont::Normal, Theme::texte, this, QStringLiteral("titreLigne"))),
      _sousTitre(texte(sousTitre, 13, QFont::Normal, ord_ui::secondaire, this,
                       QStringLiteral("sousTitreLigne"))),
      _chevron(chevron ? icone(QStringLiteral("chevron_right"), 24, ord_ui::secondaire, this)
                       : nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // paintEvent() never draws the button's own text, since the labels show it. It is set, along
    // with the accessible name, so that the row can still be identified as a button by its title.
    setText(titre);
    setAccessibleName(titre);
    // A hidden label takes no room in the layout, so a row without a subtitle centres its title
    // instead of leaving a gap below it.
    _sousTitre->setVisible(!sousTitre.isEmpty());
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 10, 12, 10);
    ligne->setSpacing(16);
    ligne->addWidget(_icone, 0, Qt::AlignVCenter);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    colonne->addWidget(_titre);
    colonne->addWidget(_sousTitre);
    ligne->addLayout(colonne, 1);
    if (_chevron != nullptr)
        ligne->addWidget(_chevron, 0, Qt::AlignVCenter);
    // Makes the labels and icons let the mouse through, so that hovering and clicking anywhere
    // count for the row itself. The loop reaches only children that exist by now: a widget added
    // to the row later needs the attribute set on it as well.
    for (QWidget* enfant : findChildren<QWidget*>())
        enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(56);
}

QString LigneCompte::titre() const {
    return _titre->text();
}

// isVisibleTo(this) asks whether the label would show if the row did. Plain isVisible() would be
// false for every row not yet on screen, and the subtitle would wrongly read as empty.
QString LigneCompte::sousTitre() const {
    return _sousTitre->isVisibleTo(this) ? _sousTitre->text() : QString();
}

// Keeps the constructor's rule that an empty subtitle is hidden, which sousTitre() relies on. Both
// calls are needed: changing the text alone would leave a label hidden earlier out of sight.
void LigneCompte::definirSousTitre(const QString& texte) {
    _sousTitre->setText(texte);
    _sousTitre->setVisible(!texte.isEmpty());
}

// The size 15 repeats the one given to the title in the constructor; change both together, or the
// title will change size when its weight is set.
void LigneCompte::definirTitreGras(bool gras) {
    _titre->setFont(Theme::police(_titre->font(), 15, gras ? QFont::DemiBold : QFont::Normal));
}

// Takes the layout's size with a floor of 56 pixels in height and leaves the width alone: a layout
// asking for 200 by 44 gives 200 by 56, one asking for 200 by 64 stays as it is.
QSize LigneCompte::sizeHint() const {
    return layout()->sizeHint().expandedTo(QSize(0, 56));
}

QSize LigneCompte::minimumSizeHint() const {
    return layout()->minimumSize();
}

// Paints only the background tint; the child widgets draw the content on top. The pressed state is
// tested first because a row pressed with the mouse is also under it, and would otherwise get the
// lighter tint: alpha 31 of 255 is about 12 %, 15 about 6 %.
void LigneCompte::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (isDown())
        peintre.fillRect(rect(), QColor(0, 0, 0, 31));
    else if (hasFocus() || underMouse())
        peintre.fillRect(rect(), QColor(0, 0, 0, 15));
}

// Qt sends EnabledChange also when an ancestor is enabled or disabled, so the colours follow in
// that case too. The event still goes on to the base class, which does its own work on it.
void LigneCompte::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::EnabledChange)
        actualiserCouleurs();
    QAbstractButton::changeEvent(evenement);
}

// Recolours the icon and the title only; subtitle and chevron are left as they are. The icon has
// to be rendered again from its glyph, which is why the row keeps _glyphe.
void LigneCompte::actualiserCouleurs() {
    const bool actif = isEnabled();
    Icones::montrer(_icone, Icones::material(_glyphe), 24,
                    actif ? ord_ui::bleu : Theme::texteDesactive);
    QPalette palette = _titre->palette();
    // Without a colour group, setColor() writes the active, inactive and disabled groups alike.
    // The title therefore shows exactly this colour, even while Qt draws the label from its
    // disabled group.
    palette.setColor(QPalette::WindowText, actif ? Theme::texte : Theme::texteDesactive);
    _titre->setPalette(palette);
}

// --- CarteStatut ---------------------------------------------------------------------------

CarteStatut::CarteStatut(const Medecin& medecin, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CarteStatut"));
    const S& s = S::of(parent);
    // The shared helper fills this widget from the status and its reason. What is supplied here is
    // the wording particular to doctors, for a verified account and for one still being checked.
    ord_espace::remplirCarteStatut(
        this, s, medecin.statut(), medecin.motifStatut(),
        {.verifie = s.choisir(u"Votre compte est vérifié\u00a0: vous pouvez établir des "
                              u"ordonnances électroniques.",
                              u"Your account is verified: you can issue electronic prescriptions.",
                              u"Ihr Konto ist geprüft: Sie können elektronische Rezepte "
                              u"ausstellen."),
         .enCours = s.choisir(u"Notre équipe vérifie votre inscription auprès de l'Ordre. Vous "
                              u"recevrez un e-mail dès que vous pourrez établir des ordonnances.",
                              u"Our team is checking your registration with the medical council. "
                              u"You will receive an e-mail as soon as you can issue prescriptions.",
                              u"Unser Team prüft Ihre Eintragung bei der Ärztekammer. Sie "
                              u"erhalten eine E-Mail, sobald Sie Rezepte ausstellen können.")});
}

// --- CarteOrdonnances ----------------------------------------------------------------------

CarteOrdonnances::CarteOrdonnances(const Medecin& medecin, std::function<void(QWidget*)> ouvrir,
                                   QWidget* parent)
    : QWidget(parent), _peutEmettre(medecin.peutEmettre()) {
    // The card copies only peutEmettre() and keeps no reference to the doctor, so its rights are
    // fixed at construction. When they change, a new card is needed, which VueCompte gets by
    // rebuilding its list.
    setObjectName(QStringLiteral("CarteOrdonnances"));
    const S& s = S::of(parent);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    _nouvelle = new LigneCompte(
        QStringLiteral("note_add"),
        s.choisir(u"Nouvelle ordonnance", u"New prescription", u"Neues Rezept"), {}, true, contenu);
    _nouvelle->setObjectName(QStringLiteral("ligneNouvelleOrdonnance"));
    _nouvelle->definirTitreGras(true);
    // Disabling the row blocks mouse and keyboard alike and greys its icon and title through
    // changeEvent(). actualiser() then uses the subtitle to say what is missing.
    _nouvelle->setEnabled(_peutEmettre);
    auto* mes = new LigneCompte(
        QStringLiteral("history"),
        s.choisir(u"Mes ordonnances", u"My prescriptions", u"Meine Rezepte"), {}, true, contenu);
    mes->setObjectName(QStringLiteral("ligneMesOrdonnances"));
    colonne->addWidget(_nouvelle);
    colonne->addWidget(separateur(contenu));
    colonne->addWidget(mes);
    // The page is created at the click and not with the card, so each click opens a fresh one. It
    // has no parent yet: ouvrir receives it and has to take it over. The lambda holds its own copy
    // of ouvrir, since the constructor's argument is gone by then.
    connect(_nouvelle, &QAbstractButton::clicked, this,
            [ouvrir] { ouvrir(new EditeurOrdonnancePage); });
    connect(mes, &QAbstractButton::clicked, this, [ouvrir] { ouvrir(new MesOrdonnancesPage); });

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new OrdCarte(contenu, QMargins(0, 4, 0, 4)));
    // The subtitle follows every change of the draft's line count. The direct call after it sets
    // the first text without waiting for a change, and must come after _nouvelle has been created.
    OrdBrouillon::instance().nombreLignes().ecouter(this, [this] { actualiser(); });
    actualiser();
}

// The right to issue comes before the draft: without it the count is ignored and the row asks for
// the e-mail confirmation, even if a draft with 2 medicines exists. With it, that draft reads
// "Draft: 2 medicines".
void CarteOrdonnances::actualiser() {
    const S& s = S::of(this);
    _nouvelle->definirSousTitre(_peutEmettre
                                    ? lignes(s, OrdBrouillon::instance().nombreLignes().valeur())
                                    : s.choisir(u"Confirmez d\u2019abord votre adresse e-mail.",
                                                u"Confirm your e-mail address first.",
                                                u"Bestätigen Sie zuerst Ihre E-Mail-Adresse."));
}

// --- VueCompte -----------------------------------------------------------------------------

VueCompte::VueCompte(QWidget* parent) : ord_espace::ListeCompte(parent) {}

// The doctor must be stored before construire(), because the list is filled from _medecin. A null
// pointer is accepted here and makes aUnCompte() answer false.
void VueCompte::definirMedecin(std::shared_ptr<const Medecin> medecin) {
    _medecin = std::move(medecin);
    construire();
}

// Needs a doctor: _medecin is dereferenced without a test, which is what aUnCompte() stands for.
// The order of the addWidget() calls is the order on screen.
void VueCompte::remplir(QVBoxLayout* colonne, QWidget* contenu) {
    const Medecin& medecin = *_medecin;
    const S& s = S::of(this);
    colonne->addWidget(new CarteStatut(medecin, this));
    // The prescriptions and PC cards appear for a verified account, the steps for one that is
    // waiting. Being verified and being allowed to issue are read separately, so the prescriptions
    // card can be present with its first row disabled.
    if (medecin.verifie()) {
        colonne->addWidget(new CarteOrdonnances(
            medecin, [this](QWidget* page) { _ouvrir(page); }, this));
        if (QWidget* poste = carteDuPoste(medecin))
            colonne->addWidget(poste);
    }
    if (medecin.enAttente())
        colonne->addWidget(carteEtapes(s, medecin));
    // Without a name the heading falls back to "My profile", so that "Dr" never stands alone. The
    // title "Dr" is the same in the three languages.
    const QString nom = medecin.nomComplet();
    colonne->addWidget(new OrdTitreSection(
        nom.isEmpty() ? s.choisir(u"Mon profil", u"My profile", u"Mein Profil") : u"Dr "_s + nom));
    colonne->addWidget(carteCompte(s, medecin));

    QPushButton* supprimer = ord_espace::boutonSupprimer(contenu, QStringLiteral("delete_outline"));
    // A click handler cannot await, so the task is passed to sansAttendre() with a label naming
    // the action. The other service actions of this view are started the same way.
    connect(supprimer, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_supprimerCompte(), "Suppression du compte"); });
    colonne->addWidget(supprimer, 0, Qt::AlignHCenter);
}

// The steps are drawn from the doctor as it is now: whether the e-mail is confirmed and how many
// documents were sent. The two callbacks, for sending the confirmation again and opening the
// documents page, don't alter the card; it shows progress when a new doctor rebuilds the list.
QWidget* VueCompte::carteEtapes(const S& s, const Medecin& medecin) {
    return ord_espace::carteEtapes(
        s, medecin.emailVerifie(), medecin.nombreDocuments(),
        s.choisir(u"Une photo de votre carte professionnelle (ou de l'attestation "
                  u"d'inscription à l'Ordre) et de votre pièce d'identité.",
                  u"A photo of your professional card (or medical council certificate) and of "
                  u"your ID.",
                  u"Ein Foto Ihres Berufsausweises (oder der Bescheinigung der Ärztekammer) und "
                  u"Ihres Ausweises."),
        this, [this] { socle::sansAttendre(_renvoyerEmail(), "Renvoi de la confirmation"); },
        [this] { _ouvrir(new JustificatifsPage(false)); });
}

QWidget* VueCompte::carteCompte(const S& s, const Medecin& medecin) {
    ord_espace::CarteLignes lignes;
    QWidget* contenu = lignes.contenu();
    // These two helpers hold the local variable lignes by reference, so they may be used only
    // while this function runs. The click handlers below outlive it and therefore capture this
    // instead.
    auto ajouter = [&](QWidget* ligne) { lignes.ajouter(ligne); };
    auto ligne = [&](const char* nom, const char* glyphe, const QString& titre,
                     const QString& sousTitre,
                     bool chevron) { return lignes.ligne(nom, glyphe, titre, sousTitre, chevron); };

    // Empty parts are left out before joining, so no separator is left dangling: "Cardiology" and
    // "123" give "Cardiology · 123", "Cardiology" alone stays "Cardiology", and with neither the
    // subtitle is empty.
    QStringList profil;
    for (const QString& partie : {medecin.specialite(), medecin.numeroOrdre()})
        if (!partie.isEmpty())
            profil.append(partie);
    LigneCompte* lp =
        ligne("ligneProfil", "badge", s.choisir(u"Mon profil", u"My profile", u"Mein Profil"),
              profil.join(u" · "_s), true);
    connect(lp, &QAbstractButton::clicked, this, [this] { _ouvrir(new ProfilMedecinPage); });

    LigneCompte* ls = ligne(
        "ligneSignature", "draw",
        s.choisir(u"Ma signature", u"My signature", u"Meine Unterschrift"),
        medecin.aSignature()
            ? s.choisir(u"Signature enregistrée", u"Signature saved", u"Unterschrift gespeichert")
            : s.choisir(u"Aucune signature enregistrée", u"No signature saved",
                        u"Keine Unterschrift gespeichert"),
        true);
    connect(ls, &QAbstractButton::clicked, this, [this] { _ouvrir(new SignaturePage); });

    const QString enregistre = s.choisir(u"Enregistré", u"Saved", u"Gespeichert");
    const QString nonEnregistre = s.choisir(u"Non enregistré", u"Not set", u"Nicht hinterlegt");
    LigneCompte* lc =
        ligne("ligneCachet", "approval",
              s.choisir(u"Cachet (facultatif)", u"Stamp (optional)", u"Stempel (optional)"),
              medecin.aCachet() ? enregistre : nonEnregistre, true);
    connect(lc, &QAbstractButton::clicked, this,
            [this] { _ouvrir(new ImageOrdonnancePage(QStringLiteral("cachet"))); });

    // The doctor's own logo wins over that of the linked structure, and "Not set" remains when
    // there is neither. Testing the structure first would hide a logo the doctor has saved.
    QString logo = nonEnregistre;
    if (medecin.aLogo())
        logo = enregistre;
    else if (medecin.structureLieeLogo())
        logo = s.choisir(u"Logo de ", u"Logo of ", u"Logo von ") +
               medecin.structureLieeNom().value_or(QString());
    LigneCompte* ll =
        ligne("ligneLogo", "local_hospital",
              s.choisir(u"Logo (facultatif)", u"Logo (optional)", u"Logo (optional)"), logo, true);
    connect(ll, &QAbstractButton::clicked, this,
            [this] { _ouvrir(new ImageOrdonnancePage(QStringLiteral("logo"))); });

    LigneCompte* lj = ligne("ligneJustificatifs", "folder_shared",
                            s.choisir(u"Justificatifs", u"Supporting documents", u"Nachweise"),
                            justificatifs(s, medecin.nombreDocuments()), true);
    connect(lj, &QAbstractButton::clicked, this, [this] { _ouvrir(new JustificatifsPage(false)); });

    // Paper size: a single choice that always shows the published doctor's value.
    auto* papier = new QWidget(contenu);
    papier->setObjectName(QStringLiteral("lignePapier"));
    auto* grille = new QVBoxLayout(papier);
    grille->setContentsMargins(16, 10, 12, 10);
    grille->setSpacing(6);
    auto* haut = new QHBoxLayout;
    haut->setSpacing(16);
    haut->addWidget(icone(QStringLiteral("description"), 24, ord_ui::bleu, papier));
    haut->addWidget(texte(s.choisir(u"Format du papier", u"Paper size", u"Papierformat"), 15,
                          QFont::Normal, Theme::texte, papier, QStringLiteral("libellePapier")),
                    1);
    auto* segments = new QWidget(papier);
    segments->setObjectName(QStringLiteral("segments"));
    segments->setStyleSheet(ordStyleSegments());
    auto* rangee = new QHBoxLayout(segments);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    auto* groupe = new QButtonGroup(segments);
    groupe->setExclusive(true);
    for (const QString& format : {QStringLiteral("A5"), QStringLiteral("A4")}) {
        auto* segment = new QPushButton(format, segments);
        segment->setObjectName(u"segment"_s + format);
        segment->setCheckable(true);
        // The initial choice comes from the published doctor. With a format other than A5 or A4,
        // neither segment starts checked.
        segment->setChecked(medecin.formatPapier() == format);
        segment->setCursor(Qt::PointingHandCursor);
        groupe->addButton(segment);
        rangee->addWidget(segment);
        // The handler captures format by value, because the loop's reference ends with the loop.
        // It reads the published format at the click, so it compares with the doctor held at that
        // moment and not with the one the row was built from.
        connect(segment, &QPushButton::clicked, this, [this, format, groupe] {
            // By now Qt has already checked the clicked segment, and the loop puts the published
            // one back. An exclusive group refuses to uncheck its checked button, so the work is
            // done by setChecked(true): with A4 published and A5 clicked, unchecking A5 is
            // ignored, then checking A4 releases A5.
            const QString publie = _medecin ? _medecin->formatPapier() : QString();
            // The choice moves only when the service has taken the new value.
            for (QAbstractButton* bouton : groupe->buttons())
                bouton->setChecked(bouton->text() == publie);
            // Clicking the format already in force sends nothing to the service.
            if (format != publie)
                socle::sansAttendre(_changerFormat(format), "Format du papier");
        });
    }
    haut->addWidget(segments);
    grille->addLayout(haut);
    QLabel* aide =
        texte(s.choisir(u"Format de vos ordonnances imprimées. Vous pouvez le changer "
                        u"à tout moment.",
                        u"Size of your printed prescriptions. You can change it at "
                        u"any time.",
                        u"Format Ihrer gedruckten Rezepte. Sie können es jederzeit "
                        u"ändern."),
              13, QFont::Normal, ord_ui::secondaire, papier, QStringLiteral("aidePapier"));
    aide->setContentsMargins(40, 0, 0, 0);
    grille->addWidget(aide);
    ajouter(papier);

    // The password action needs the view, whereas signing out captures nothing and so doesn't
    // depend on the view still being there when it ends.
    lignes.ajouterSession(
        s, this, [this] { socle::sansAttendre(_changerMdp(), "Changement du mot de passe"); },
        [] { socle::sansAttendre(OrdApi::deconnexion(), "Déconnexion"); });
    return lignes.carte();
}

void VueCompte::_ouvrir(QWidget* page) {
    ord_espace::ouvrirPage(this, page);
}

// format is taken by value because the coroutine can be suspended after the caller's string is
// gone. Success changes nothing on screen here: the segments move when definirMedecin() receives a
// doctor with the new format. On failure they already show the old one, so a message is enough.
QCoro::Task<void> VueCompte::_changerFormat(QString format) {
    QPointer<VueCompte> garde(this);
    OrdApi::Json champs = OrdApi::Json::object();
    champs["format_papier"] = format.toStdString();
    std::exception_ptr erreur;
    try {
        co_await OrdApi::modifierProfil(std::move(champs));
    } catch (...) {
        erreur = std::current_exception();
    }
    // The view may have been destroyed during the wait. garde is then null, and the error is
    // dropped because there is no longer a place to show it.
    if (erreur && garde)
        afficherMessage(this, messageErreurOrd(this, erreur));
}

// Not a coroutine itself: it returns the shared helper's task, having given it this view and the
// doctor's own service call. _renvoyerEmail() works the same way.
QCoro::Task<void> VueCompte::_changerMdp() {
    return ord_espace::changerMotDePasse(this, &OrdApi::changerMotDePasse);
}

QCoro::Task<void> VueCompte::_renvoyerEmail() {
    return ord_espace::renvoyerConfirmation(this, &OrdApi::renvoyerConfirmation);
}

// Checks this PC for unsent prescriptions before anything is asked of the service. The deletion
// step is reached only if the doctor is known, the local read succeeded, the view still exists and
// the count is zero.
QCoro::Task<void> VueCompte::_supprimerCompte() {
    QPointer<VueCompte> garde(this);
    if (!_medecin)
        co_return;
    // The id is copied before the first wait, since definirMedecin() may replace _medecin while
    // the coroutine is suspended.
    const std::int64_t id = _medecin->id();
    // Every offline prescription of this doctor still on this PC holds the deletion back,
    // waiting or refused alike: the deletion would take them with it.
    qint64 enAttente = 0;
    std::exception_ptr erreur;
    try {
        const std::vector<OrdLocale> lignes = co_await OrdLocales::duMedecin(id);
        enAttente = qint64(lignes.size());
    } catch (...) {
        erreur = std::current_exception();
    }
    // This test has to come before the error and count are handled, as both branches use this to
    // show their message.
    if (!garde)
        co_return;
    // A failed read stops the deletion as well. The count would still be 0 at this point, and
    // going on would treat unknown prescriptions as none.
    if (erreur) {
        afficherMessage(this, messageErreurOrd(this, erreur));
        co_return;
    }
    if (enAttente > 0) {
        afficherMessage(this, horsLigneEnAttente(S::of(this), enAttente));
        co_return;
    }

    // The text is a local of the coroutine, so it stays alive until the awaited deletion step has
    // finished.
    const QString explication = explicationSuppression(S::of(this));
    co_await ord_espace::supprimerCompte(this, explication, &OrdApi::supprimerCompte);
}

} // namespace espace_medecin
