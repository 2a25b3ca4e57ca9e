/*
 * Builds two views of the doctor's area: a sign-in form, with password recovery and a way to
 * registration, and an error view. In the form, clicks and Enter start coroutines through
 * sansAttendre(), which logs what they do not handle. These call OrdApi, then test a QPointer
 * before touching the view, which may be gone by then. The error view does no request itself: its
 * two buttons run callbacks given by its creator. Both views write their texts in retranslate(),
 * at the end of construction and again on a language change.
 */
#include "ordonnances/espace_medecin_connexion.h"

#include "generated/l10n.h"
#include "ordonnances/dialogue_textes.h"
#include "ordonnances/espace_medecin_compte.h"
#include "ordonnances/inscription_medecin_page.h"
#include "ordonnances/ord_api.h"
#include "ordonnances/ord_bouton_principal.h"
#include "ordonnances/ord_carte.h"
#include "ordonnances/ord_champ_formulaire.h"
#include "ordonnances/ord_messages.h"
#include "ordonnances/ord_reglages.h"
#include "ordonnances/ord_ui.h"
#include "socle/icones.h"
#include "socle/navigateur.h"
#include "socle/sans_attendre.h"
#include "socle/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace espace_medecin {

namespace {

const QColor bleuClair = QColor::fromRgba(0xFF0494DA);
// 97 of 255 is an opacity of about 38 %.
const QColor gris38 = QColor(0, 0, 0, 97);

QString libelleEmail(const S& s) {
    return s.choisir(u"E-mail", u"E-mail", u"E-Mail");
}

QString mdpOublie(const S& s) {
    return s.choisir(u"Mot de passe oublié\u00a0?", u"Forgot your password?",
                     u"Passwort vergessen?");
}

// The texts of the forgotten-password action, chosen outside its coroutine (g++ 12 cannot
// hold a string literal in a coroutine's frame).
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
    return s.choisir(u"Si un compte existe pour cette adresse, un e-mail vient d'être envoyé. "
                     u"Pensez à regarder dans les courriers indésirables.",
                     u"If an account exists for this address, an e-mail has just been sent. "
                     u"Please also check your spam folder.",
                     u"Wenn für diese Adresse ein Konto existiert, wurde gerade eine E-Mail "
                     u"gesendet. Sehen Sie bitte auch im Spam-Ordner nach.");
}

} // namespace

// --- VueConnexion --------------------------------------------------------------------------

VueConnexion::VueConnexion(QWidget* parent)
    : QScrollArea(parent), _email(new ChampFormulaire([](const S& s) { return libelleEmail(s); })),
      _oeil(new QToolButton),
      _motDePasse(new ChampFormulaire(
          [](const S& s) { return s.choisir(u"Mot de passe", u"Password", u"Passwort"); }, _oeil)),
      _oublie(boutonTexte({}, ord_ui::bleu, {}, 0, nullptr, QStringLiteral("mdpOublie"))),
      _bouton(new OrdBoutonPrincipal(QString())), _creer(new QPushButton) {
    // _oeil goes into _motDePasse's constructor above, so the class has to declare it first:
    // members are initialised in declaration order.
    setObjectName(QStringLiteral("VueConnexion"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);

    auto* formulaire = new QWidget;
    auto* champs = new QVBoxLayout(formulaire);
    champs->setContentsMargins(0, 0, 0, 0);
    champs->setSpacing(12);
    auto* symbole = new QLabel(formulaire);
    Icones::montrer(symbole, Icones::material(u"medical_services"), 48, bleuClair);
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
    // A click on the eye leaves the focus and the cursor in the password field.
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
    _creer->setIcon(Icones::icone(Icones::material(u"person_add"), ord_ui::bleu));
    _creer->setIconSize(QSize(20, 20));
    // The last number of rgba() runs to 255 here, so 20 tints the button by about 8 %.
    _creer->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid %1; border-radius: 20px; padding: 10px 16px;"
            " color: %2; font-weight: 600; background: transparent; }"
            " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, 156, 20); }")
            .arg(bleuClair.name(), ord_ui::bleu.name()));
    // Read again at each show, so a change of the setting while the view is hidden is picked up.
    _creer->setVisible(OrdReglages::inscriptionsOuvertes());
    _colonne->addWidget(_creer);
    _colonne->addStretch(1);
    setWidget(contenu);

    connect(_email->edition(), &QLineEdit::returnPressed, this,
            [this] { _motDePasse->edition()->setFocus(Qt::TabFocusReason); });
    // Enter signs in whether or not a sign-in runs; the button waits for the running one.
    connect(_motDePasse->edition(), &QLineEdit::returnPressed, this,
            [this] { socle::sansAttendre(_connecter(), "Connexion"); });
    connect(_oeil, &QToolButton::clicked, this, &VueConnexion::basculerMasque);
    connect(_oublie, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_mdpOublie(), "Mot de passe oublié"); });
    _bouton->definirAction([this] { socle::sansAttendre(_connecter(), "Connexion"); });
    // Without a navigator for this view the click does nothing, and no page is created.
    connect(_creer, &QPushButton::clicked, this, [this] {
        if (Navigateur* navigateur = Navigateur::le(this))
            socle::sansAttendre(navigateur->push(new InscriptionMedecinPage), "Inscription");
    });
    // Comes last, because it writes into the widgets created above; the buttons have no text until
    // then.
    retranslate();
}

// Stops if validerChamps() refuses the fields, else signs in and reports a failure both on the
// fields and in a message. After a success the reply is dropped and only the button changes here.
QCoro::Task<void> VueConnexion::_connecter() {
    QPointer<VueConnexion> garde(this);
    if (!validerChamps({_email, _motDePasse}))
        co_return;
    // Set only after the checks, so the early return above never leaves the button busy.
    _bouton->definirOccupe(true);
    // Spaces around the address are dropped; those of the password are kept, as they can be part
    // of it.
    const QString adresse = _email->texte().trimmed();
    const QString motDePasse = _motDePasse->texte();
    // Held outside the catch block so that one test of garde serves success and failure alike.
    std::exception_ptr erreur;
    try {
        (void)co_await OrdApi::connexion(adresse, motDePasse);
    } catch (...) {
        erreur = std::current_exception();
    }
    // The view may have been destroyed during the wait; "this" is then dangling and no member may
    // be touched.
    if (!garde)
        co_return;
    if (erreur) {
        // Pairs field names with inputs so that the failure can be shown at the input it concerns;
        // the message comes up in either case.
        marquerChampEnErreur(
            {{QStringLiteral("email"), _email}, {QStringLiteral("mot_de_passe"), _motDePasse}},
            erreur);
        afficherMessage(this, messageErreurOrd(this, erreur));
    }
    _bouton->definirOccupe(false);
}

// Asks for the address in a dialog, then requests the link. The view can vanish during either
// wait, so garde is tested after each one, before "this" is used again.
QCoro::Task<void> VueConnexion::_mdpOublie() {
    QPointer<VueConnexion> garde(this);
    const S& s = S::of(this);
    ChampDialogue champ{.libelle = libelleEmail(s),
                        .initial = _email->texte().trimmed(),
                        .clavier = ChampDialogue::Clavier::email,
                        .majuscules = ChampDialogue::Majuscules::aucune};
    const QString confirmer = envoyer(s);
    const QString titre = mdpOublie(s);
    // Last use of s: the texts are held as strings before the first wait, so that reference does
    // not have to outlive it.
    const QString explication = explicationOubli(s);
    // Built before the wait: g++ 12 mishandles a braced list inside a co_await.
    const QList<ChampDialogue> champs{champ};
    const std::optional<QStringList> textes =
        co_await demanderTextes(this, champs, confirmer, titre, QString(), explication);
    // The test for an empty list comes before first(), which needs an element.
    if (!textes || textes->isEmpty() || !garde)
        co_return;
    const QString adresse = textes->first().trimmed();
    // A blank answer ends the action silently, without a request.
    if (adresse.isEmpty())
        co_return;
    std::exception_ptr erreur;
    try {
        (void)co_await OrdApi::motDePasseOublie(adresse);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    // The success text is looked up now rather than before the waits, and reads the same whether
    // or not the address has an account.
    afficherMessage(this, erreur ? messageErreurOrd(this, erreur) : lienEnvoye(S::of(this)));
}

// Echo mode, icon and tooltip all follow _masque; retranslate() is called for the last two.
void VueConnexion::basculerMasque() {
    _masque = !_masque;
    _motDePasse->edition()->setEchoMode(_masque ? QLineEdit::Password : QLineEdit::Normal);
    retranslate();
}

void VueConnexion::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QScrollArea::changeEvent(evenement);
}

// The margins are asked for again at each new size, once the base class has handled it.
void VueConnexion::resizeEvent(QResizeEvent* evenement) {
    QScrollArea::resizeEvent(evenement);
    _colonne->setContentsMargins(ordMargesListe(this));
}

void VueConnexion::showEvent(QShowEvent* evenement) {
    QScrollArea::showEvent(evenement);
    _creer->setVisible(OrdReglages::inscriptionsOuvertes());
    _colonne->setContentsMargins(ordMargesListe(this));
}

// Runs at construction, on a language change and after a click on the eye, so it must leave what
// the user typed alone.
void VueConnexion::retranslate() {
    const S& s = S::of(this);
    // The text is escaped before it goes into the HTML, which is there for the line height; an &
    // or < in a translation would otherwise be read as markup.
    _presentation->setText(
        QStringLiteral("<p style=\"line-height:140%\">%1</p>")
            .arg(s.choisir(u"Réservé aux médecins inscrits à l'Ordre. Connectez-vous ou créez un "
                           u"compte pour établir des ordonnances électroniques.",
                           u"For doctors registered with the medical council. Sign in or create "
                           u"an account to issue electronic prescriptions.",
                           u"Für Ärztinnen und Ärzte, die bei der Ärztekammer eingetragen sind. "
                           u"Melden Sie sich an oder erstellen Sie ein Konto, um elektronische "
                           u"Rezepte auszustellen.")
                     .toHtmlEscaped()));
    // Icon and tooltip show what the next click does: while the password is masked, the open eye
    // and "Show".
    _oeil->setIcon(Icones::icone(Icones::material(_masque ? u"visibility" : u"visibility_off"),
                                 ord_ui::secondaire));
    _oeil->setToolTip(_masque ? s.choisir(u"Afficher", u"Show", u"Anzeigen")
                              : s.choisir(u"Masquer", u"Hide", u"Verbergen"));
    _oublie->setText(mdpOublie(s));
    _bouton->definirLibelle(s.choisir(u"Se connecter", u"Sign in", u"Anmelden"));
    _creer->setText(s.choisir(u"Créer un compte", u"Create an account", u"Konto erstellen"));
}

// --- VueErreur -----------------------------------------------------------------------------

VueErreur::VueErreur(std::function<void()> reessayer, std::function<void()> deconnecter,
                     QWidget* parent)
    : QWidget(parent), _message(new QLabel(this)), _actualiser(new QPushButton(this)),
      _deconnecter(boutonTexte({}, ord_ui::bleu, {}, 0, this, QStringLiteral("deconnecter"))) {
    setObjectName(QStringLiteral("VueErreur"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(12);
    // This stretch and the one at the end share the spare height, which centres the block
    // vertically.
    colonne->addStretch(1);
    auto* symbole = new QLabel(this);
    Icones::montrer(symbole, Icones::material(u"cloud_off"), 48, gris38);
    symbole->setAlignment(Qt::AlignCenter);
    colonne->addWidget(symbole);
    _message->setObjectName(QStringLiteral("messageErreur"));
    // An error text holding HTML is shown as it is, not interpreted.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignCenter);
    _message->setFont(Theme::police(_message->font(), 15));
    colonne->addWidget(_message);
    _actualiser->setObjectName(QStringLiteral("actualiser"));
    _actualiser->setCursor(Qt::PointingHandCursor);
    // darker(120) divides the colour's brightness by 1.2 for hover and focus.
    _actualiser->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 20px; padding: 10px 24px;"
                       " color: white; font-weight: 600; background: %1; }"
                       " QPushButton:hover, QPushButton:focus { background: %2; }")
            .arg(ord_ui::bleu.name(), ord_ui::bleu.darker(120).name()));
    colonne->addWidget(_actualiser, 0, Qt::AlignHCenter);
    colonne->addWidget(_deconnecter, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    // The connections keep the callbacks until the button or the view goes. Neither may be empty:
    // a click would call an empty std::function, which throws.
    connect(_actualiser, &QPushButton::clicked, this, std::move(reessayer));
    connect(_deconnecter, &QPushButton::clicked, this, std::move(deconnecter));
    retranslate();
}

// Keeps the exception rather than its text, so a language change can word it again; a null one
// clears the message.
void VueErreur::definirErreur(std::exception_ptr erreur) {
    _erreur = std::move(erreur);
    retranslate();
}

void VueErreur::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void VueErreur::retranslate() {
    const S& s = S::of(this);
    _message->setText(_erreur ? messageErreurOrd(s, _erreur) : QString());
    _actualiser->setText(s.choisir(u"Actualiser", u"Refresh", u"Aktualisieren"));
    _deconnecter->setText(s.choisir(u"Se déconnecter", u"Sign out", u"Abmelden"));
}

} // namespace espace_medecin
