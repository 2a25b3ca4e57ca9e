/*
 * Supplies the two views the doctor's space shows while it has no account to display: a sign-in
 * form and an error panel. The form only hands its icons, its texts and two overrides to the
 * shared base. The error panel keeps the failure itself rather than its message, so the text can
 * be composed again when the language changes. Its two buttons run callbacks given by the owner,
 * so the panel knows nothing about sessions or requests.
 */
#include "ecrans/ordonnances/medecin/espace_medecin_connexion.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/inscription_medecin_page.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace espace_medecin {

// --- VueConnexion --------------------------------------------------------------------------

VueConnexion::VueConnexion(QWidget* parent)
    : ord_espace::VueConnexionCommune(
          {.glyphe = QStringLiteral("medical_services"),
           .presentation =
               [](const S& s) {
                   // The texts are given as functions of S rather than finished strings, so they
                   // can be evaluated again for another language.
                   return s.choisir(
                       u"Réservé aux médecins inscrits à l'Ordre. Connectez-vous ou créez un "
                       u"compte pour établir des ordonnances électroniques.",
                       u"For doctors registered with the medical council. Sign in or create "
                       u"an account to issue electronic prescriptions.",
                       u"Für Ärztinnen und Ärzte, die bei der Ärztekammer eingetragen sind. "
                       u"Melden Sie sich an oder erstellen Sie ein Konto, um elektronische "
                       u"Rezepte auszustellen.");
               },
           .creer =
               [](const S& s) {
                   return s.choisir(u"Créer un compte", u"Create an account", u"Konto erstellen");
               },
           .glypheCreer = QStringLiteral("person_add"),
           .pharmacie = false},
          parent) {}

// The returned value is dropped and nothing is caught here, so a refused or failed sign-in reaches
// whoever awaits this task.
QCoro::Task<void> VueConnexion::seConnecter(QString email, QString motDePasse) {
    (void)co_await OrdApi::connexion(email, motDePasse);
}

// Each call makes a new page without a parent, so the caller has to give it an owner.
QWidget* VueConnexion::pageInscription() const {
    return new InscriptionMedecinPage;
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
    // This stretch and the one at the end share the spare height, which keeps the group vertically
    // centred.
    colonne->addStretch(1);
    auto* symbole = new QLabel(this);
    Icones::montrer(symbole, Icones::material(u"cloud_off"), 48, ord_espace::gris38);
    symbole->setAlignment(Qt::AlignCenter);
    colonne->addWidget(symbole);
    _message->setObjectName(QStringLiteral("messageErreur"));
    // Plain text stops QLabel from reading markup into whatever characters a failure message
    // contains.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignCenter);
    _message->setFont(Theme::police(_message->font(), 15));
    colonne->addWidget(_message);
    _actualiser->setObjectName(QStringLiteral("actualiser"));
    _actualiser->setCursor(Qt::PointingHandCursor);
    // With the border gone, the darker background is what marks hover and keyboard focus.
    _actualiser->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 20px; padding: 10px 24px;"
                       " color: white; font-weight: 600; background: %1; }"
                       " QPushButton:hover, QPushButton:focus { background: %2; }")
            .arg(ord_ui::bleu.name(), ord_ui::bleu.darker(120).name()));
    colonne->addWidget(_actualiser, 0, Qt::AlignHCenter);
    colonne->addWidget(_deconnecter, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    // The view is the context of both connections, so they end with it. Neither callback may be
    // empty, since a click calls it directly.
    connect(_actualiser, &QPushButton::clicked, this, std::move(reessayer));
    connect(_deconnecter, &QPushButton::clicked, this, std::move(deconnecter));
    retranslate();
}

// Passing nullptr clears the message, because retranslate() turns a null error into an empty text.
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
    // The message is rebuilt from the stored exception each time; a null exception_ptr holds
    // nothing to describe, hence the test before the call.
    const S& s = S::of(this);
    _message->setText(_erreur ? messageErreurOrd(s, _erreur) : QString());
    _actualiser->setText(s.choisir(u"Actualiser", u"Refresh", u"Aktualisieren"));
    _deconnecter->setText(s.choisir(u"Se déconnecter", u"Sign out", u"Abmelden"));
}

} // namespace espace_medecin
