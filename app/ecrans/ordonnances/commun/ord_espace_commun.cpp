/*
 * Supplies the building blocks of an account area: styled labels and cards, the sign-in form, the
 * account list, the profile editor and the page that switches between them. PageEspace holds a
 * stack of four views, and afficherVue picks one from the loading flag, the token, the account and
 * the last refresh error. Server work runs in coroutines which keep a QPointer to their widget and
 * test it after waiting, because the user may have closed the view meanwhile. Failures are caught,
 * turned into a message and, in forms, also marked on the field concerned. A profile page is
 * assembled step by step, and terminer must come last.
 */
#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/espace_medecin_connexion.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <map>

using namespace Qt::StringLiterals;
using espace_medecin::boutonTexte;

namespace ord_espace {

namespace {

// The texts of the coroutines below, chosen outside them: g++ 12 cannot hold a string
// literal in a coroutine's frame.
QString libelleEmail(const S& s) {
    // The arguments of choisir run French, English, German, here and in the calls below; swapping
    // two of them would compile and show the wrong language.
    return s.choisir(u"E-mail", u"E-mail", u"E-Mail");
}
QString mdpOublie(const S& s) {
    // The no-break space keeps the French question mark on the same line as the word before it.
    return s.choisir(u"Mot de passe oublié\u00a0?", u"Forgot your password?",
                     u"Passwort vergessen?");
}
QString envoyer(const S& s) {
    return s.choisir(u"Envoyer", u"Send", u"Senden");
}
QString explicationOubli(const S& s) {
    return s.choisir(
        u"Indiquez votre adresse e-mail. Si un compte existe, vous recevrez un lien pour choisir "
        u"un nouveau mot de passe.",
        u"Enter your e-mail address. If an account exists, you will receive a link to choose a "
        u"new password.",
        u"Geben Sie Ihre E-Mail-Adresse ein. Wenn ein Konto existiert, erhalten Sie einen Link, "
        u"um ein neues Passwort zu wählen.");
}
QString lienEnvoye(const S& s) {
    // Worded with "if" in all three languages, so the message does not tell whether the address
    // has an account.
    return s.choisir(u"Si un compte existe pour cette adresse, un e-mail vient d'être envoyé. "
                     u"Pensez à regarder dans les courriers indésirables.",
                     u"If an account exists for this address, an e-mail has just been sent. "
                     u"Please also check your spam folder.",
                     u"Wenn für diese Adresse ein Konto existiert, wurde gerade eine E-Mail "
                     u"gesendet. Sehen Sie bitte auch im Spam-Ordner nach.");
}
QString motDePasseActuel(const S& s) {
    return s.choisir(u"Mot de passe actuel", u"Current password", u"Aktuelles Passwort");
}
QString huitCaracteres(const S& s) {
    // Serves twice in changerMotDePasse: as the hint under the new password and as the message
    // when it is too short. The number must stay equal to the limit tested there.
    return s.choisir(u"8 caractères au moins", u"At least 8 characters", u"Mindestens 8 Zeichen");
}
QString nouveauMotDePasse(const S& s) {
    return s.choisir(u"Nouveau mot de passe", u"New password", u"Neues Passwort");
}
QString enregistrer(const S& s) {
    return s.choisir(u"Enregistrer", u"Save", u"Speichern");
}
QString changerLeMotDePasse(const S& s) {
    return s.choisir(u"Changer le mot de passe", u"Change password", u"Passwort ändern");
}
QString motDePasseModifie(const S& s) {
    return s.choisir(u"Mot de passe modifié.", u"Password changed.", u"Passwort geändert.");
}
QString emailEnvoye(const S& s) {
    return s.choisir(u"E-mail envoyé.", u"E-mail sent.", u"E-Mail gesendet.");
}
QString supprimerLeCompte(const S& s) {
    return s.choisir(u"Supprimer le compte", u"Delete account", u"Konto löschen");
}
QString supprimerDefinitivement(const S& s) {
    return s.choisir(u"Supprimer définitivement", u"Delete permanently", u"Endgültig löschen");
}
QString enregistre(const S& s) {
    return s.choisir(u"Enregistré", u"Saved", u"Gespeichert");
}
QString compteSupprime(const S& s) {
    return s.choisir(u"Le compte a été supprimé.", u"The account has been deleted.",
                     u"Das Konto wurde gelöscht.");
}

} // namespace

// Makes a wrapping label with its own colour. The format is fixed to plain text, so that a server
// value or a name containing "<" is shown as typed and not read as markup. The colour is set on a
// copy of the label's palette, which leaves the parent's palette alone.
QLabel* texte(const QString& contenu, int taille, QFont::Weight graisse, const QColor& couleur,
              QWidget* parent, const QString& nom) {
    auto* etiquette = new QLabel(contenu, parent);
    etiquette->setObjectName(nom);
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setFont(Theme::police(etiquette->font(), taille, graisse));
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, couleur);
    etiquette->setPalette(palette);
    // Inside a row (a button) a label would take the button's text role otherwise.
    etiquette->setForegroundRole(QPalette::WindowText);
    return etiquette;
}

// Gives a paragraph a 140% line height, which a QLabel reaches only through rich text. The label
// is therefore created empty by texte, switched to rich text and then filled. Escaping keeps
// characters such as "&" and "<" literal inside the markup.
QLabel* texteAere(const QString& contenu, QWidget* parent, const QString& nom) {
    QLabel* etiquette = texte({}, 14, QFont::Normal, Theme::texte, parent, nom);
    etiquette->setTextFormat(Qt::RichText);
    etiquette->setText(
        QStringLiteral("<p style=\"line-height:140%\">%1</p>").arg(contenu.toHtmlEscaped()));
    // Screen readers get the original sentence, without the surrounding paragraph tag and the
    // escapes.
    etiquette->setAccessibleName(contenu);
    return etiquette;
}

// The label is pinned to a square of the glyph's size, so a row keeps its alignment whichever
// glyph is shown.
QLabel* icone(const QString& glyphe, int taille, const QColor& couleur, QWidget* parent) {
    auto* etiquette = new QLabel(parent);
    Icones::montrer(etiquette, Icones::material(glyphe), taille, couleur);
    etiquette->setFixedSize(taille, taille);
    etiquette->setAlignment(Qt::AlignCenter);
    etiquette->setForegroundRole(QPalette::WindowText);
    return etiquette;
}

// The line is a frame one pixel high with no border drawn: what shows is its filled background. An
// alpha of 31 out of 255 gives black at about 12%, so the line darkens whatever lies behind it.
QFrame* separateur(QWidget* parent) {
    auto* ligne = new QFrame(parent);
    ligne->setObjectName(QStringLiteral("separateur"));
    ligne->setFixedHeight(1);
    ligne->setAutoFillBackground(true);
    QPalette palette = ligne->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 31));
    ligne->setPalette(palette);
    return ligne;
}

// Each language passes three forms, for none, one and several; only the last has a %1 for the
// number.
QString justificatifs(const S& s, qint64 n) {
    return s.choisir(s.compter(n, u"Aucun justificatif envoyé", u"1 justificatif envoyé",
                               u"%1 justificatifs envoyés"),
                     s.compter(n, u"No documents sent", u"1 document sent", u"%1 documents sent"),
                     s.compter(n, u"Keine Nachweise gesendet", u"1 Nachweis gesendet",
                               u"%1 Nachweise gesendet"));
}

// --- Status card ---------------------------------------------------------------------------

void remplirCarteStatut(QWidget* carte, const S& s, const QString& statut, const QString& motif,
                        const TextesStatut& textes) {
    // Lays a coloured symbol, a title, an optional reason and a paragraph inside the given widget.
    // That widget must not have a layout yet, since Qt refuses a second one: to show another
    // status, pass a fresh widget.
    const StatutCompte etat(statut);
    QString glyphe;
    QColor couleur;
    QString titre;
    QString corps;
    if (etat.verifie()) {
        glyphe = QStringLiteral("verified");
        couleur = vert;
        titre = s.choisir(u"Compte vérifié", u"Account verified", u"Konto geprüft");
        corps = textes.verifie;
    } else if (etat.refuse() || etat.suspendu()) {
        glyphe = QStringLiteral("block");
        couleur = rouge;
        // Refused and suspended share symbol, colour and body; only the title tells them apart.
        titre = etat.refuse()
                    ? s.choisir(u"Inscription non validée", u"Registration not approved",
                                u"Registrierung nicht bestätigt")
                    : s.choisir(u"Compte suspendu", u"Account suspended", u"Konto gesperrt");
        // The three sentences end with a space because the support address is appended directly
        // after them.
        corps = s.choisir(u"Pour toute question, écrivez-nous\u00a0: ",
                          u"If you have any questions, write to us: ",
                          u"Bei Fragen schreiben Sie uns: ") +
                espace_medecin::adresseSupport();
    } else {
        // Whatever is neither verified, refused nor suspended ends here and is presented as still
        // being checked.
        glyphe = QStringLiteral("hourglass_top");
        couleur = ambre;
        titre = s.choisir(u"Compte en cours de vérification", u"Account being verified",
                          u"Konto wird geprüft");
        corps = textes.enCours;
    }

    auto* contenu = new QWidget;
    auto* ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(14);
    QLabel* symbole = icone(glyphe, 28, couleur, contenu);
    symbole->setObjectName(QStringLiteral("iconeStatut"));
    // Keeps the glyph's name readable on the widget, since the label itself only holds the drawn
    // symbol.
    symbole->setProperty("glyphe", glyphe);
    ligne->addWidget(symbole, 0, Qt::AlignTop);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(6);
    colonne->addWidget(
        texte(titre, 16, QFont::Bold, couleur, contenu, QStringLiteral("titreStatut")));
    // The reason depends on its own text and not on the status: a non-empty one is shown on a
    // verified account too, and an empty one leaves no gap in the column.
    if (!motif.isEmpty())
        colonne->addWidget(
            texte(s.choisir(u"Motif", u"Reason", u"Grund") + textes.separateurMotif + motif, 14,
                  QFont::DemiBold, Theme::texte, contenu, QStringLiteral("motifStatut")));
    colonne->addWidget(texteAere(corps, contenu, QStringLiteral("texteStatut")));
    ligne->addLayout(colonne, 1);

    // Created without a parent, the content goes into an OrdCarte, and the layout makes that card
    // a child of the widget received.
    auto* disposition = new QVBoxLayout(carte);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new OrdCarte(contenu));
}

// --- Etape ---------------------------------------------------------------------------------

Etape::Etape(bool faite, bool enCours, const QString& titre, const QString& explication,
             QWidget* bouton, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Etape"));
    // A finished step wins over one in progress: with both flags true the result is check_circle.
    // The flag enCours changes only the glyph; the green colour and the lighter title further down
    // depend on faite alone.
    const QString glyphe = faite     ? QStringLiteral("check_circle")
                           : enCours ? QStringLiteral("pending")
                                     : QStringLiteral("radio_button_unchecked");
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 6, 0, 6);
    ligne->setSpacing(12);
    QLabel* symbole = icone(glyphe, 22, faite ? vert : gris38, this);
    symbole->setObjectName(QStringLiteral("iconeEtape"));
    symbole->setProperty("glyphe", glyphe);
    ligne->addWidget(symbole, 0, Qt::AlignTop);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(4);
    colonne->addWidget(texte(titre, 15, faite ? QFont::Normal : QFont::DemiBold, Theme::texte, this,
                             QStringLiteral("titreEtape")));
    if (!explication.isEmpty())
        colonne->addWidget(texte(explication, 13, QFont::Normal, ord_ui::secondaire, this,
                                 QStringLiteral("explicationEtape")));
    // The button may come without a parent, as in carteEtapes: adding it to the layout makes this
    // step its owner. A null pointer means a step without an action.
    if (bouton != nullptr)
        colonne->addWidget(bouton, 0, Qt::AlignLeft);
    ligne->addLayout(colonne, 1);
}

QWidget* carteEtapes(const S& s, bool emailVerifie, int documents,
                     const QString& explicationJustificatifs, QObject* contexte,
                     std::function<void()> renvoyer, std::function<void()> ouvrirJustificatifs) {
    // Builds the four steps in their fixed order. The first is done in all cases, since an account
    // exists by then, and the last is shown in progress in all cases. For example, with an
    // unconfirmed e-mail and 2 documents, step two is open with a resend button, and step three is
    // ticked with a button to view the documents.
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("carteEtapes"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(
        new Etape(true, false, s.choisir(u"Compte créé", u"Account created", u"Konto erstellt")));

    // Stays null once the address is confirmed, and Etape then leaves the button out; the renvoyer
    // callback is dropped unused in that case.
    QPushButton* renvoi = nullptr;
    if (!emailVerifie) {
        renvoi = boutonTexte(
            s.choisir(u"Renvoyer l'e-mail", u"Resend the e-mail", u"E-Mail erneut senden"),
            ord_ui::bleu, {}, 0, nullptr, QStringLiteral("renvoyerEmail"));
        // The context object is the receiver, so Qt cuts the connection when it is destroyed and
        // the callback cannot run on a view that is gone.
        QObject::connect(renvoi, &QPushButton::clicked, contexte, std::move(renvoyer));
    }
    colonne->addWidget(new Etape(
        emailVerifie, false,
        s.choisir(u"Adresse e-mail confirmée", u"E-mail address confirmed",
                  u"E-Mail-Adresse bestätigt"),
        emailVerifie ? QString()
                     : s.choisir(u"Ouvrez le lien reçu par e-mail\u00a0; regardez aussi dans les "
                                 u"courriers indésirables.",
                                 u"Open the link we sent you by e-mail; please also check your "
                                 u"spam folder.",
                                 u"Öffnen Sie den Link aus unserer E-Mail; sehen Sie bitte auch "
                                 u"im Spam-Ordner nach."),
        renvoi));

    // One document is enough to tick the step. The button remains in both cases, but its text and
    // glyph change from adding to viewing.
    const bool envoyes = documents > 0;
    QPushButton* justifier = boutonTexte(
        envoyes
            ? s.choisir(u"Voir les justificatifs", u"View documents", u"Nachweise ansehen")
            : s.choisir(u"Ajouter les justificatifs", u"Add documents", u"Nachweise hinzufügen"),
        ord_ui::bleu, envoyes ? QStringLiteral("folder_open") : QStringLiteral("add_a_photo"), 18,
        nullptr, QStringLiteral("etapeJustificatifs"));
    QObject::connect(justifier, &QPushButton::clicked, contexte, std::move(ouvrirJustificatifs));
    colonne->addWidget(new Etape(
        envoyes, false,
        s.choisir(u"Justificatifs envoyés", u"Supporting documents sent", u"Nachweise gesendet"),
        envoyes ? QString() : explicationJustificatifs, justifier));
    colonne->addWidget(new Etape(false, true,
                                 s.choisir(u"Vérification par l'équipe Plumwick",
                                           u"Verification by the Plumwick team",
                                           u"Prüfung durch das Plumwick-Team")));
    return new OrdCarte(contenu);
}

// --- Account actions -----------------------------------------------------------------------

QCoro::Task<void> changerMotDePasse(QWidget* vue,
                                    QCoro::Task<OrdApi::Json> (*appel)(QString, QString)) {
    // Asks for both passwords, checks the new one locally, then hands them to appel, which lets
    // different kinds of account share this flow. The view may be destroyed while the dialog is
    // open or during the call, hence the guard tested after each wait.
    QPointer<QWidget> garde(vue);
    const S& s = S::of(vue);
    // Field order matters: the answers come back by position, and the code below reads the current
    // password at 0 and the new one at 1.
    ChampDialogue actuel{.libelle = motDePasseActuel(s), .masque = true};
    ChampDialogue nouveau{
        .libelle = nouveauMotDePasse(s), .aide = huitCaracteres(s), .masque = true};
    const QString confirmer = enregistrer(s);
    const QString titre = changerLeMotDePasse(s);
    // Built before the wait: g++ 12 mishandles a braced list inside a co_await.
    const QList<ChampDialogue> champs{actuel, nouveau};
    const std::optional<QStringList> textes =
        co_await demanderTextes(vue, champs, confirmer, titre);
    // Covers a cancelled dialog, a view destroyed meanwhile and an incomplete answer. The optional
    // is tested first because the size is read through it.
    if (!textes || !garde || textes->size() < 2)
        co_return;
    // Stops a short password before any call: 7 characters bring up the hint as a message and
    // nothing is sent. The length counts UTF-16 units, so a character outside the basic plane
    // counts for two. Nothing is trimmed, as spaces may belong to a password.
    if (textes->at(1).size() < 8) {
        afficherMessage(vue, huitCaracteres(S::of(vue)));
        co_return;
    }
    const QString ancien = textes->at(0);
    const QString nouveauMdp = textes->at(1);
    // Holding the exception lets success and failure share the guard test and the single message
    // below.
    std::exception_ptr erreur;
    try {
        (void)co_await appel(ancien, nouveauMdp);
    } catch (...) {
        erreur = std::current_exception();
    }
    // Must precede any use of vue, on the error path too: messageErreurOrd also takes the view.
    if (!garde)
        co_return;
    afficherMessage(vue, erreur ? messageErreurOrd(vue, erreur) : motDePasseModifie(S::of(vue)));
}

QCoro::Task<void> renvoyerConfirmation(QWidget* vue, QCoro::Task<OrdApi::Json> (*appel)()) {
    // No dialog comes first, so the call starts at once; the view is needed again only for the
    // message, and if it has gone the result is dropped silently.
    QPointer<QWidget> garde(vue);
    std::exception_ptr erreur;
    try {
        (void)co_await appel();
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    afficherMessage(vue, erreur ? messageErreurOrd(vue, erreur) : emailEnvoye(S::of(vue)));
}

QCoro::Task<void> supprimerCompte(QWidget* vue, QString explication,
                                  QCoro::Task<void> (*appel)(QString)) {
    // Deletion is confirmed by typing the current password. Success and failure report in
    // different places: an error goes to the view if it still exists, while the confirmation goes
    // to the window, which outlives the view.
    QPointer<QWidget> garde(vue);
    const S& s = S::of(vue);
    const QString titre = supprimerLeCompte(s);
    const QString confirmer = supprimerDefinitivement(s);
    ChampDialogue motDePasse{.libelle = motDePasseActuel(s), .masque = true};
    const QList<ChampDialogue> champs{motDePasse};
    const std::optional<QStringList> textes =
        co_await demanderTextes(vue, champs, confirmer, titre, QString(), explication);
    // Confirming with an empty password counts as cancelling: no call is made and no message
    // appears.
    if (!textes || textes->isEmpty() || textes->first().isEmpty() || !garde)
        co_return;

    // Once the session is cleared the view goes: the message goes to the window's bar.
    QPointer<QWidget> hote = BarreMessage::hote(vue);
    // Looked up before the call, while the view is still there to find it from. A QPointer is
    // needed here too, because the window may close during the wait.
    const QString mdp = textes->first();
    std::exception_ptr erreur;
    try {
        co_await appel(mdp);
    } catch (...) {
        erreur = std::current_exception();
    }
    // With an error the account is presumed to remain, so the function ends here, before the
    // confirmation, even when the view is gone and nothing can be shown.
    if (erreur) {
        if (garde)
            afficherMessage(vue, messageErreurOrd(vue, erreur));
        co_return;
    }
    // The message on display is taken down first, so that the confirmation appears at once. Its
    // language is looked up from the host, since vue may be a dangling pointer by now.
    if (hote) {
        BarreMessage::masquerCourante(hote);
        BarreMessage::afficher(hote, compteSupprime(S::of(hote)), std::chrono::seconds(4));
    }
}

// --- ListeCompte ---------------------------------------------------------------------------

ListeCompte::ListeCompte(QWidget* parent) : ListeDefilante(QStringLiteral("VueCompte"), parent) {}

// Rebuilds the whole content instead of updating it, so each text and row reflects the current
// account and language. The replaced widgets are lost, which is why focus and scroll position are
// noted first and restored afterwards. The new rows come from remplir.
void ListeCompte::construire() {
    QString focus;
    // Focus is remembered by object name because the pointer will not survive the rebuild. Focus
    // held outside this list is left alone, and a control without a name cannot be found again.
    if (QWidget* actuel = QApplication::focusWidget(); actuel != nullptr && isAncestorOf(actuel))
        focus = actuel->objectName();
    // Must be read before the content is removed, since the scroll range shrinks with it. It is
    // put back through a zero timer, once control returns to the event loop: set at once, the
    // value could be clipped to a range not yet computed for the new content.
    const int defilement = verticalScrollBar()->value();
    // Comes before the account test, so that after a sign-out the list is left empty and does not
    // keep the former account's data.
    definirContenu(nullptr);
    if (!aUnCompte())
        return;
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("contenuCompte"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setSpacing(0);
    remplir(colonne, contenu);
    colonne->addStretch(1);
    definirContenu(contenu);

    // The same place and the same control as before the rebuild.
    QTimer::singleShot(0, this, [this, defilement] { verticalScrollBar()->setValue(defilement); });
    // The first widget with that name gets the focus, so the names given to rows should be unique
    // within the content. If the control no longer exists, focus is simply not restored.
    if (!focus.isEmpty())
        if (auto* cible = contenu->findChild<QWidget*>(focus))
            cible->setFocus(Qt::OtherFocusReason);
}

// Row texts are chosen when the rows are created, so a new language requires a rebuild. Without an
// account there is nothing to translate.
void ListeCompte::changeEvent(QEvent* evenement) {
    ListeDefilante::changeEvent(evenement);
    if (evenement->type() == QEvent::LanguageChange && aUnCompte())
        construire();
}

// --- CarteLignes ----------------------------------------------------------------------------

CarteLignes::CarteLignes() : _contenu(new QWidget), _colonne(new QVBoxLayout(_contenu)) {
    // The body has no parent until carte wraps it, so a CarteLignes whose carte is not called
    // leaves these widgets without an owner.
    _contenu->setObjectName(QStringLiteral("carteCompte"));
    _colonne->setContentsMargins(0, 0, 0, 0);
    _colonne->setSpacing(0);
}

// Puts a separator before each row except the first, so none trails at the end: three rows give
// five items in the column.
void CarteLignes::ajouter(QWidget* ligne) {
    if (_colonne->count() > 0)
        _colonne->addWidget(separateur(_contenu));
    _colonne->addWidget(ligne);
}

// Creates a row, names it, appends it through ajouter and returns it so the caller can connect its
// click. The object name is also what ListeCompte uses to give the focus back after a rebuild.
espace_medecin::LigneCompte* CarteLignes::ligne(const char* nom, const char* glyphe,
                                                const QString& titre, const QString& sousTitre,
                                                bool chevron) {
    auto* resultat = new espace_medecin::LigneCompte(QString::fromLatin1(glyphe), titre, sousTitre,
                                                     chevron, _contenu);
    resultat->setObjectName(QString::fromLatin1(nom));
    ajouter(resultat);
    return resultat;
}

// Adds the two rows common to accounts, password change then sign-out, after those already
// present. Both callbacks are tied to contexte and stop with it.
void CarteLignes::ajouterSession(const S& s, QObject* contexte, std::function<void()> changerMdp,
                                 std::function<void()> deconnecter) {
    auto* mdp = ligne("ligneMotDePasse", "lock",
                      s.choisir(u"Changer le mot de passe", u"Change password", u"Passwort ändern"),
                      {}, false);
    QObject::connect(mdp, &QAbstractButton::clicked, contexte, std::move(changerMdp));
    auto* sortie = ligne("ligneDeconnexion", "logout",
                         s.choisir(u"Se déconnecter", u"Sign out", u"Abmelden"), {}, false);
    QObject::connect(sortie, &QAbstractButton::clicked, contexte, std::move(deconnecter));
}

// Wraps the one body widget in a new card, so call it once: a second call would hand the same body
// to another card. The caller has to place the returned card in a layout or give it a parent.
QWidget* CarteLignes::carte() const {
    return new OrdCarte(_contenu, QMargins(0, 4, 0, 4));
}

// Takes charge of page: it is pushed on the navigator found from contexte, or deleted when there
// is none, so the caller must not use the pointer afterwards if the push may not have happened.
void ouvrirPage(QWidget* contexte, QWidget* page) {
    Navigateur* navigateur = Navigateur::le(contexte);
    if (navigateur == nullptr) {
        delete page;
        return;
    }
    // The task returned by push is not awaited, so this function returns while the page may still
    // be open.
    socle::sansAttendre(navigateur->push(page), "Page du compte");
}

// Only builds the button: the caller connects the click. The text is fixed in the language of the
// moment, so a language change needs a new button.
QPushButton* boutonSupprimer(QWidget* parent, const QString& glyphe) {
    return boutonTexte(
        S::of(parent).choisir(u"Supprimer le compte", u"Delete account", u"Konto löschen"), rouge,
        glyphe, 20, parent, QStringLiteral("supprimerCompte"));
}

// --- VueConnexionCommune -------------------------------------------------------------------

VueConnexionCommune::VueConnexionCommune(Textes textes, QWidget* parent)
    : ListeDefilante(QStringLiteral("VueConnexion"), parent), _textes(std::move(textes)),
      _email(new ChampFormulaire([](const S& s) { return libelleEmail(s); })),
      _oeil(new QToolButton),
      _motDePasse(new ChampFormulaire(
          [](const S& s) { return s.choisir(u"Mot de passe", u"Password", u"Passwort"); }, _oeil)),
      _oublie(boutonTexte({}, ord_ui::bleu, {}, 0, nullptr, QStringLiteral("mdpOublie"))),
      _bouton(new OrdBoutonPrincipal(QString())), _creer(new QPushButton) {
    // The input widgets were created above without parents; the layouts they join below give them
    // their owners. Texts that depend on the language are left empty here and filled by
    // retranslate at the end.
    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);

    auto* formulaire = new QWidget;
    auto* champs = new QVBoxLayout(formulaire);
    champs->setContentsMargins(0, 0, 0, 0);
    champs->setSpacing(12);
    // The glyph is read from _textes, not from the constructor's parameter, which has already been
    // moved from.
    auto* symbole = new QLabel(formulaire);
    symbole->setObjectName(QStringLiteral("symboleConnexion"));
    symbole->setProperty("glyphe", _textes.glyphe);
    Icones::montrer(symbole, Icones::material(_textes.glyphe), 48, bleuClair);
    symbole->setAlignment(Qt::AlignCenter);
    champs->addWidget(symbole);
    _presentation = new QLabel(formulaire);
    _presentation->setObjectName(QStringLiteral("presentation"));
    _presentation->setWordWrap(true);
    _presentation->setAlignment(Qt::AlignCenter);
    _presentation->setFont(Theme::police(_presentation->font(), 14));
    champs->addWidget(_presentation);

    _email->setObjectName(QStringLiteral("champEmail"));
    _email->definirRegle(ChampFormulaire::obligatoire(true));
    _email->edition()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    champs->addWidget(_email);

    _motDePasse->setObjectName(QStringLiteral("champMotDePasse"));
    _motDePasse->definirRegle(ChampFormulaire::obligatoire(false));
    _motDePasse->edition()->setEchoMode(QLineEdit::Password);
    _motDePasse->edition()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                                Qt::ImhNoPredictiveText);
    _oeil->setObjectName(QStringLiteral("oeil"));
    // Clicking the eye must not take the focus from the password being typed, and Tab goes past it
    // to the next control.
    _oeil->setFocusPolicy(Qt::NoFocus);
    _oeil->setAutoRaise(true);
    _oeil->setCursor(Qt::PointingHandCursor);
    _oeil->setIconSize(QSize(20, 20));
    champs->addWidget(_motDePasse);

    champs->addWidget(_oublie, 0, Qt::AlignRight);
    _bouton->setObjectName(QStringLiteral("seConnecter"));
    champs->addWidget(_bouton);
    _colonne->addWidget(new OrdCarte(formulaire));

    _creer->setObjectName(QStringLiteral("creerCompte"));
    _creer->setCursor(Qt::PointingHandCursor);
    _creer->setIcon(Icones::icone(Icones::material(_textes.glypheCreer), ord_ui::bleu));
    _creer->setIconSize(QSize(20, 20));
    _creer->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid %1; border-radius: 20px; padding: 10px 16px;"
            " color: %2; font-weight: 600; background: transparent; }"
            " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, 156, 20); }")
            .arg(bleuClair.name(), ord_ui::bleu.name()));
    // Read again in showEvent, because the setting may change while this view exists.
    _creer->setVisible(OrdReglages::inscriptionsOuvertes());
    _colonne->addWidget(_creer);
    _colonne->addStretch(1);
    definirContenu(contenu);

    // Enter in the e-mail field moves on to the password instead of submitting a half-filled form.
    connect(_email->edition(), &QLineEdit::returnPressed, this,
            [this] { _motDePasse->edition()->setFocus(Qt::TabFocusReason); });
    // Enter signs in whether or not a sign-in runs; the button waits for the running one.
    connect(_motDePasse->edition(), &QLineEdit::returnPressed, this,
            [this] { socle::sansAttendre(_connecter(), "Connexion"); });
    connect(_oeil, &QToolButton::clicked, this, &VueConnexionCommune::basculerMasque);
    connect(_oublie, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_mdpOublie(), "Mot de passe oublié"); });
    _bouton->definirAction([this] { socle::sansAttendre(_connecter(), "Connexion"); });
    // The page is built only after a navigator has been found, so no orphan page is left behind
    // when there is none.
    connect(_creer, &QPushButton::clicked, this, [this] {
        if (Navigateur* navigateur = Navigateur::le(this))
            socle::sansAttendre(navigateur->push(pageInscription()), "Inscription");
    });
    retranslate();
}

QCoro::Task<void> VueConnexionCommune::_connecter() {
    // Validates both fields, marks the button busy, then waits for seConnecter. After success it
    // only frees the button: choosing the next view is the business of PageEspace::afficherVue.
    // The object may be destroyed by then, hence the guard before any member is touched.
    QPointer<VueConnexionCommune> garde(this);
    if (!validerChamps({_email, _motDePasse}))
        co_return;
    _bouton->definirOccupe(true);
    // The address loses its outer spaces, which a paste or a keyboard suggestion easily adds; the
    // password goes exactly as typed.
    const QString adresse = _email->texte().trimmed();
    const QString motDePasse = _motDePasse->texte();
    std::exception_ptr erreur;
    try {
        co_await seConnecter(adresse, motDePasse);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    // The keys are the names under which the error may refer to a field, so they must match the
    // server's. The general message is shown as well, which covers errors that concern neither
    // field.
    if (erreur) {
        marquerChampEnErreur(
            {{QStringLiteral("email"), _email}, {QStringLiteral("mot_de_passe"), _motDePasse}},
            erreur);
        afficherMessage(this, messageErreurOrd(this, erreur));
    }
    // Reached after success and failure alike; otherwise the button would stay busy and block a
    // new attempt.
    _bouton->definirOccupe(false);
}

QCoro::Task<void> VueConnexionCommune::_mdpOublie() {
    // Opens a dialog already filled with the address typed in the form, then requests the reset
    // link. The request also says whether a pharmacy account is meant, a choice fixed by _textes.
    QPointer<VueConnexionCommune> garde(this);
    const S& s = S::of(this);
    ChampDialogue champ{.libelle = libelleEmail(s),
                        .initial = _email->texte().trimmed(),
                        .clavier = ChampDialogue::Clavier::email,
                        .majuscules = ChampDialogue::Majuscules::aucune};
    const QString confirmer = envoyer(s);
    const QString titre = mdpOublie(s);
    const QString explication = explicationOubli(s);
    const bool pharmacie = _textes.pharmacie;
    // Built before the wait: g++ 12 mishandles a braced list inside a co_await.
    const QList<ChampDialogue> champs{champ};
    const std::optional<QStringList> textes =
        co_await demanderTextes(this, champs, confirmer, titre, QString(), explication);
    if (!textes || textes->isEmpty() || !garde)
        co_return;
    const QString adresse = textes->first().trimmed();
    // An address made only of spaces is empty once trimmed and ends the flow without a request or
    // a message.
    if (adresse.isEmpty())
        co_return;
    std::exception_ptr erreur;
    try {
        (void)co_await OrdApi::motDePasseOublie(adresse, pharmacie);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    afficherMessage(this, erreur ? messageErreurOrd(this, erreur) : lienEnvoye(S::of(this)));
}

// Toggles between hidden and readable. The call to retranslate is needed because the eye's icon
// and tooltip depend on the mask as well as on the language.
void VueConnexionCommune::basculerMasque() {
    _masque = !_masque;
    _motDePasse->edition()->setEchoMode(_masque ? QLineEdit::Password : QLineEdit::Normal);
    retranslate();
}

// Texts are replaced in place, without a rebuild as in ListeCompte, so whatever the user has typed
// stays in the form.
void VueConnexionCommune::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    ListeDefilante::changeEvent(evenement);
}

// The view stays in the stack of PageEspace and is shown several times, so the registration
// setting is looked up at each showing.
void VueConnexionCommune::showEvent(QShowEvent* evenement) {
    ListeDefilante::showEvent(evenement);
    _creer->setVisible(OrdReglages::inscriptionsOuvertes());
}

// Fills the texts that are not handled by the fields themselves, which received functions instead
// of fixed labels. It runs at construction, on a language change and when the password mask is
// toggled.
void VueConnexionCommune::retranslate() {
    const S& s = S::of(this);
    // The line height needs markup, so the presentation is escaped before it is inserted into the
    // paragraph.
    _presentation->setText(QStringLiteral("<p style=\"line-height:140%\">%1</p>")
                               .arg(_textes.presentation(s).toHtmlEscaped()));
    // The icon shows what a click will do, not the present state: a masked password gets
    // "visibility" and the tooltip for showing it.
    _oeil->setIcon(Icones::icone(Icones::material(_masque ? u"visibility" : u"visibility_off"),
                                 ord_ui::secondaire));
    _oeil->setToolTip(_masque ? s.choisir(u"Afficher", u"Show", u"Anzeigen")
                              : s.choisir(u"Masquer", u"Hide", u"Verbergen"));
    _oublie->setText(mdpOublie(s));
    _bouton->definirLibelle(s.choisir(u"Se connecter", u"Sign in", u"Anmelden"));
    _creer->setText(_textes.creer(s));
}

// --- PageEspace ----------------------------------------------------------------------------

PageEspace::PageEspace(Texte titre, VueConnexionCommune* connexion, ListeCompte* compte,
                       std::function<void()> reessayer,
                       std::function<QCoro::Task<void>()> deconnecter,
                       std::function<QCoro::Task<void>()> actualiser, QWidget* parent)
    : QWidget(parent), _barre(new BarreTitre(std::move(titre), BarreTitre::Tete::retour, this)),
      _pile(new QStackedWidget(this)), _attente(new QWidget), _connexion(connexion),
      _erreurVue(new espace_medecin::VueErreur(
          std::move(reessayer),
          [this, deconnecter = std::move(deconnecter)] {
              // Signing out can outlast the page, so the page travels on as a QPointer and not as
              // this.
              QPointer<PageEspace> garde(this);
              // The lambda captures nothing on purpose: a coroutine's captures live in the lambda
              // object, which is gone once this handler returns, whereas its parameters are kept
              // in the coroutine's frame.
              auto fin = [](QCoro::Task<void> tache,
                            QPointer<PageEspace> page) -> QCoro::Task<void> {
                  co_await std::move(tache);
                  if (page)
                      page->afficherVue();
              };
              // After the sign-out has finished, afficherVue chooses the view again, which should
              // be the sign-in form once the token is gone.
              socle::sansAttendre(fin(deconnecter(), garde), "Déconnexion");
          })),
      _compte(compte), _tirer(new TirerPourActualiser(compte, std::move(actualiser))) {
    setAutoFillBackground(true);
    ordTheme(this);

    _attente->setObjectName(QStringLiteral("attente"));
    auto* centre = new QVBoxLayout(_attente);
    centre->addWidget(new IndicateurProgression(_attente), 0, Qt::AlignCenter);
    // The first widget added becomes the current one, so the waiting view is on screen until
    // afficherVue decides otherwise.
    _pile->addWidget(_attente);
    _pile->addWidget(_connexion);
    _pile->addWidget(_erreurVue);
    // The account list enters the stack inside its pull-to-refresh wrapper, so comparisons with
    // the current widget must use _tirer and not _compte.
    _pile->addWidget(_tirer);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_barre);
    colonne->addWidget(_pile, 1);
}

// Unwraps the account list for callers, who would otherwise receive the refresh wrapper that
// stands for it in the stack.
QWidget* PageEspace::vueCourante() const {
    QWidget* courante = _pile->currentWidget();
    return courante == _tirer ? _compte : courante;
}

void PageEspace::afficherVue() {
    // The tests run in order of priority: not loaded, no token, account, error. An account already
    // known therefore stays visible when a later refresh fails, and the error view appears only
    // with a token and no account. A token with neither account nor error keeps the waiting view.
    QWidget* vue = _attente;
    if (!_charge)
        vue = _attente;
    else if (!aUnJeton())
        vue = _connexion;
    else if (aUnCompte())
        vue = _tirer;
    else if (_erreurActualisation)
        vue = _erreurVue;
    // Done before the test for an unchanged view, so a second, different error replaces the first
    // one on screen.
    if (vue == _erreurVue)
        _erreurVue->definirErreur(_erreurActualisation);
    // Also done when the account view is already showing, which is how refreshed data reaches the
    // screen.
    if (vue == _tirer)
        montrerCompte();
    // Leaving here when nothing changes also protects the form: the password is cleared only on
    // arriving at the sign-in view, not each time this method runs while the user types.
    if (_pile->currentWidget() == vue)
        return;
    // A password typed for an earlier sign-in does not wait in the form after a sign-out.
    if (vue == _connexion)
        _connexion->motDePasse()->edition()->clear();
    _pile->setCurrentWidget(vue);
}

void PageEspace::showEvent(QShowEvent* evenement) {
    // The navigator is looked up when the page is shown, as the page may be built before it is
    // placed in one. Show events repeat, so the unique connection prevents one more call per
    // showing; it works only with a member function as the slot, not with a lambda.
    QWidget::showEvent(evenement);
    if (Navigateur* navigateur = Navigateur::le(parentWidget()))
        connect(navigateur, &Navigateur::routesChangees, this, &PageEspace::actualiserRetour,
                Qt::UniqueConnection);
    actualiserRetour();
}

// The back button makes sense only with a page beneath this one; routes can change while the page
// is open, so this is recomputed on each change.
void PageEspace::actualiserRetour() {
    _barre->boutonTete()->setVisible(Navigateur::aUnePageDessous(this));
}

// --- PageProfil ----------------------------------------------------------------------------

PageProfil::PageProfil(QString email, QWidget* parent)
    : QWidget(parent), _adresse(std::move(email)) {
    // Leaves the column empty. A user of this class adds sections, cards, fields and perhaps a
    // note in display order, then calls terminer, which adds the address and the save button below
    // them.
    setAutoFillBackground(true);
    ordTheme(this);
    auto* barre = new BarreTitre(
        [](const S& s) { return s.choisir(u"Mon profil", u"My profile", u"Mein Profil"); },
        BarreTitre::Tete::retour, this);

    auto* liste = new ListeDefilante(QStringLiteral("listeProfil"), this);
    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);
    liste->definirContenu(contenu);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(barre);
    disposition->addWidget(liste, 1);
}

// The title is returned without text, so the caller has to set it.
OrdTitreSection* PageProfil::ajouterSection() {
    auto* titre = new OrdTitreSection;
    _colonne->addWidget(titre);
    return titre;
}

// Returns the column inside the new card, not the page's own: fields added to it share one frame,
// 12 pixels apart.
QVBoxLayout* PageProfil::ajouterCarte() {
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    _colonne->addWidget(new OrdCarte(contenu));
    return colonne;
}

// The label is empty until retranslate fills it, so add it before terminer, which makes that call.
// Only one note is remembered: a second call would leave the first without text.
void PageProfil::ajouterNote(QVBoxLayout* carte) {
    _note = texte({}, 13, QFont::Normal, ord_ui::secondaire, nullptr, QStringLiteral("noteVerrou"));
    carte->addWidget(_note);
}

// Creates a field and registers it for validation and saving, but does not place it: the caller
// adds the result to a card. The key cle is the name used in the data sent, in the lookup by champ
// and in the object name.
ChampFormulaire* PageProfil::_champ(const QString& cle, Texte libelle, const QString& valeur,
                                    Clavier clavier, bool obligatoire, bool verrouille) {
    QLabel* cadenas = nullptr;
    if (verrouille) {
        cadenas = new QLabel;
        cadenas->setObjectName(QStringLiteral("cadenas"));
        Icones::montrer(cadenas, Icones::material(u"lock"), 18, ord_ui::secondaire);
    }
    // The star is added inside the function, so it follows the label in each language: "Nom"
    // becomes "Nom *". The mandatory case copies libelle into the new function, the other can move
    // it.
    auto libelleFinal =
        obligatoire
            ? Texte([libelle](const S& s) -> QString { return libelle(s) + QStringLiteral(" *"); })
            : std::move(libelle);
    auto* champ = new ChampFormulaire(std::move(libelleFinal), cadenas);
    champ->setObjectName(QStringLiteral("champ_") + cle);
    champ->setContentsMargins(0, 0, 0, 0);
    QLineEdit* edition = champ->edition();
    edition->setText(valeur);
    if (clavier == Clavier::telephone)
        edition->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    if (verrouille) {
        edition->setReadOnly(true);
        edition->setEnabled(false);
    } else if (obligatoire) {
        // A locked field is not the user's to fill: it never blocks a save.
        champ->definirRegle(ChampFormulaire::obligatoire(true));
    }
    // Both lists grow together, because _enregistrer pairs them by index. An empty optional in the
    // second marks a locked field, whose value is never sent.
    _champs.emplace_back(cle, champ);
    _anciennes.push_back(verrouille ? std::nullopt : std::optional<QString>(valeur));
    return champ;
}

// Call it once, after the last card: it places the address and the button at the bottom, then
// fills the texts. Until then _bouton is null, which changeEvent takes as the sign that the page
// is not ready.
void PageProfil::terminer() {
    _email =
        texte({}, 13, QFont::Normal, ord_ui::secondaire, nullptr, QStringLiteral("emailProfil"));
    _email->setContentsMargins(4, 0, 4, 16);
    _colonne->addWidget(_email);
    _bouton = new OrdBoutonPrincipal(
        QString(), [this] { socle::sansAttendre(_enregistrer(), "Enregistrement du profil"); });
    _bouton->setObjectName(QStringLiteral("enregistrer"));
    _colonne->addWidget(_bouton);
    _colonne->addStretch(1);
    retranslate();
}

// Searches in the order of creation and returns the first match, or null for an unknown key, which
// the caller must expect.
ChampFormulaire* PageProfil::champ(const QString& cle) const {
    for (const auto& [nom, champ] : _champs)
        if (nom == cle)
            return champ;
    return nullptr;
}

QCoro::Task<void> PageProfil::_enregistrer() {
    // Validates, collects only what has changed, sends it and leaves the page. On failure the page
    // stays open with the input intact, so the user can correct it and save again.
    QPointer<PageProfil> garde(this);
    bool valide = true;
    // The call to valider stands before "&& valide" so that it runs for each field, even after a
    // failure: all the errors show at once. Written the other way round, the loop would stop
    // checking at the first invalid field.
    for (const auto& [cle, champ] : _champs)
        valide = champ->valider() && valide;
    if (!valide)
        co_return;
    OrdApi::Json changes = OrdApi::Json::object();
    for (std::size_t i = 0; i < _champs.size(); ++i) {
        // The trimmed text is compared with the value the field started with. For example, "Lyon"
        // edited to "Paris " is sent as "Paris", while "Lyon " is no change. A field that was
        // emptied is sent as an empty string.
        const QString texte = _champs[i].second->texte().trimmed();
        if (_anciennes[i] && texte != *_anciennes[i])
            changes[_champs[i].first.toStdString()] = texte.toStdString();
    }
    // Saving without a change simply goes back: no request, no message.
    if (changes.empty()) {
        Navigateur::revenirDepuis(this);
        co_return;
    }
    _bouton->definirOccupe(true);
    std::exception_ptr erreur;
    try {
        co_await envoyer(std::move(changes));
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    _bouton->definirOccupe(false);
    if (erreur) {
        // The vector of pairs becomes a map from key to field, so an error that names a key can be
        // shown on the right field.
        std::map<QString, ChampFormulaire*> parCle(_champs.begin(), _champs.end());
        marquerChampEnErreur(parCle, erreur);
        afficherMessage(this, messageErreurOrd(this, erreur));
        co_return;
    }
    // Shown before going back, while the page is still in place for the message to start from.
    afficherMessage(this, enregistre(S::of(this)));
    Navigateur::revenirDepuis(this);
}

void PageProfil::changeEvent(QEvent* evenement) {
    // A language change can arrive before terminer has run, when the widgets that retranslate uses
    // do not exist yet.
    if (evenement->type() == QEvent::LanguageChange && _bouton != nullptr)
        retranslate();
    QWidget::changeEvent(evenement);
}

void PageProfil::retranslate() {
    const S& s = S::of(this);
    // The note is optional, hence the test; the address and the button need none, because terminer
    // creates both before it calls this method.
    if (_note != nullptr)
        _note->setText(s.choisir(u"Après la vérification, le nom et le numéro d'Ordre ne peuvent "
                                 u"plus être modifiés. En cas d'erreur, écrivez-nous.",
                                 u"After verification, your name and medical council number can "
                                 u"no longer be changed. If something is wrong, write to us.",
                                 u"Nach der Prüfung können Name und Kammernummer nicht mehr "
                                 u"geändert werden. Schreiben Sie uns, falls etwas falsch ist."));
    _email->setText(s.choisir(u"E-mail", u"E-mail", u"E-Mail") + QStringLiteral("\u00a0: ") +
                    _adresse);
    _bouton->definirLibelle(enregistrer(s));
}

} // namespace ord_espace
