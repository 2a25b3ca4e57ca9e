/*
 * Builds what the pharmacy's area shows before and after sign-in. VueCompte is rebuilt as a whole
 * from a shared read-only account: definirCompte() stores it and asks for a build, and remplir()
 * then picks the cards by the account's state. Rows either open a page through _ouvrir() or start
 * a task without waiting for it. Sign-in and the account actions are thin, since the common steps
 * sit in ord_espace and receive the PharmaApi function to use. Card texts are chosen once, while
 * the card is built, so a new language needs a new build.
 */
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_vues.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "ecrans/ordonnances/commun/justificatifs_page.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_page.h"
#include "ecrans/ordonnances/pharmacie/inscription_pharmacie_page.h"
#include "ecrans/ordonnances/pharmacie/mes_delivrances_page.h"
#include "ecrans/ordonnances/verification/verifier_ordonnance_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using espace_medecin::LigneCompte;

namespace espace_pharmacie {

namespace {

// Chosen outside the deletion's coroutine: g++ 12 cannot hold a string literal in its frame.
QString explicationSuppression(const S& s) {
    return s.choisir(
        u"Le compte de la pharmacie sera supprimé tout de suite : connexion, e-mail, téléphone, "
        u"adresse, pharmacien titulaire et justificatifs. Le nom et la ville de la pharmacie "
        u"restent dans l'historique des délivrances jusqu'à la fin du délai de conservation. "
        u"Cette action est définitive. Confirmez avec votre mot de passe.",
        u"The pharmacy account will be deleted immediately: sign-in, e-mail, phone, address, "
        u"responsible pharmacist and supporting documents. The pharmacy's name and city remain "
        u"in the dispensing history until the end of the retention period. This cannot be "
        u"undone. Confirm with your password.",
        u"Das Apothekenkonto wird sofort gelöscht: Anmeldung, E-Mail, Telefon, Adresse, "
        u"verantwortliche Apothekerin bzw. verantwortlicher Apotheker und Nachweise. Name und "
        u"Stadt der Apotheke bleiben bis zum Ende der Aufbewahrungsfrist im Abgabeverlauf. Das "
        u"lässt sich nicht rückgängig machen. Bestätigen Sie mit Ihrem Passwort.");
}

} // namespace

// --- VueConnexion --------------------------------------------------------------------------

VueConnexion::VueConnexion(QWidget* parent)
    : ord_espace::VueConnexionCommune(
          {.glyphe = QStringLiteral("local_pharmacy_outlined"),
           .presentation =
               [](const S& s) {
                   // Chosen when the function is called with an S, not when the view is built, so
                   // the same description serves all three languages.
                   return s.choisir(
                       u"Réservé aux pharmacies d\u2019officine inscrites à l\u2019Ordre. "
                       u"Connectez-vous ou créez un compte pour délivrer les ordonnances "
                       u"électroniques.",
                       u"For pharmacies registered with the Pharmacists\u2019 Council. Sign in "
                       u"or create an account to dispense electronic prescriptions.",
                       u"Für Apotheken, die bei der Apothekerkammer eingetragen sind. Melden Sie "
                       u"sich an oder erstellen Sie ein Konto, um elektronische Rezepte "
                       u"einzulösen.");
               },
           .creer =
               [](const S& s) {
                   return s.choisir(u"Créer un compte pharmacie", u"Create a pharmacy account",
                                    u"Apothekenkonto erstellen");
               },
           .glypheCreer = QStringLiteral("add_business"),
           .pharmacie = true},
          parent) {}

// The reply is dropped here; the page learns of the new account from PharmaSession. A failed
// sign-in leaves as an exception for whoever awaits this task.
QCoro::Task<void> VueConnexion::seConnecter(QString email, QString motDePasse) {
    (void)co_await PharmaApi::connexion(email, motDePasse);
}

// Makes a new page without a parent at each call, so the caller has to take it over.
QWidget* VueConnexion::pageInscription() const {
    return new InscriptionPharmaciePage;
}

// --- CarteStatut ---------------------------------------------------------------------------

CarteStatut::CarteStatut(const ComptePharmacie& compte, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CarteStatut"));
    // Reads the language from the parent rather than from the card itself; VueCompte passes
    // itself, so the card uses the same language as the rows around it.
    const S& s = S::of(parent);
    // All the sentences are prepared here, and statut() is passed along so that the shared code
    // can pick what applies. The reason in motifStatut() goes with them, with the separator to put
    // before it.
    ord_espace::remplirCarteStatut(
        this, s, compte.statut(), compte.motifStatut(),
        {.verifie = s.choisir(u"Votre pharmacie est vérifiée\u00a0: vous pouvez délivrer les "
                              u"ordonnances électroniques.",
                              u"Your pharmacy is verified: you can dispense electronic "
                              u"prescriptions.",
                              u"Ihre Apotheke ist geprüft: Sie können elektronische Rezepte "
                              u"einlösen."),
         .enCours = s.choisir(u"Notre équipe vérifie votre inscription auprès de l\u2019Ordre des "
                              u"pharmaciens. Vous recevrez un e-mail dès que vous pourrez "
                              u"délivrer des ordonnances.",
                              u"Our team is checking your registration with the Pharmacists\u2019 "
                              u"Council. You will receive an e-mail as soon as you can dispense "
                              u"prescriptions.",
                              u"Unser Team prüft Ihre Eintragung bei der Apothekerkammer. Sie "
                              u"erhalten eine E-Mail, sobald Sie Rezepte einlösen können."),
         .separateurMotif = QStringLiteral(" : ")});
}

// --- VueCompte -----------------------------------------------------------------------------

VueCompte::VueCompte(QWidget* parent) : ord_espace::ListeCompte(parent) {}

// The account must be stored before construire(), because remplir() reads it back from _compte.
// Holding a shared pointer keeps the account alive for this view even after the session has moved
// on to another one.
void VueCompte::definirCompte(std::shared_ptr<const ComptePharmacie> compte) {
    _compte = std::move(compte);
    construire();
}

void VueCompte::remplir(QVBoxLayout* colonne, QWidget* contenu) {
    // Dereferenced without a check: a build needs an account, which aUnCompte() reports to the
    // base class.
    const ComptePharmacie& compte = *_compte;
    const S& s = S::of(this);
    colonne->addWidget(new CarteStatut(compte, this));
    // The two conditions are tested separately, so an account that is neither verified nor
    // waiting, such as a refused one, gets neither card and goes from its status straight to the
    // account rows.
    if (compte.verifie())
        colonne->addWidget(carteDelivrer(s, compte));
    // The steps card gets the e-mail state and the number of documents as they are now; it shows
    // new values after the next definirCompte(), not by itself.
    if (compte.enAttente())
        colonne->addWidget(ord_espace::carteEtapes(
            s, compte.emailVerifie(), compte.nombreDocuments(),
            s.choisir(u"Une photo de la carte professionnelle du pharmacien titulaire (ou de "
                      u"l\u2019attestation de l\u2019Ordre) et de l\u2019autorisation "
                      u"d\u2019ouverture de l\u2019officine.",
                      u"A photo of the responsible pharmacist\u2019s professional card (or the "
                      u"Council certificate) and of the pharmacy\u2019s opening authorisation.",
                      u"Ein Foto des Berufsausweises der verantwortlichen Apothekerin oder des "
                      u"verantwortlichen Apothekers (oder der Bescheinigung der Kammer) und der "
                      u"Betriebserlaubnis der Apotheke."),
            this, [this] { socle::sansAttendre(_renvoyerEmail(), "Renvoi de la confirmation"); },
            [this] { _ouvrir(new JustificatifsPage(true)); }));
    // A pharmacy without a name still gets a heading, the general word for a pharmacy in the
    // current language.
    colonne->addWidget(new OrdTitreSection(
        compte.nom().isEmpty() ? s.choisir(u"Officine", u"Pharmacy", u"Apotheke") : compte.nom()));
    colonne->addWidget(carteCompte(s, compte));

    QPushButton* supprimer = ord_espace::boutonSupprimer(contenu, QStringLiteral("delete_forever"));
    connect(supprimer, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_supprimerCompte(), "Suppression du compte"); });
    colonne->addWidget(supprimer, 0, Qt::AlignHCenter);
}

// Called for a verified account, which may still be unable to dispense. With peutDelivrer() false,
// the first row is disabled and its subtitle asks for the e-mail confirmation, while the history
// row below stays usable. With it true, the same row is enabled and its subtitle describes the
// steps.
QWidget* VueCompte::carteDelivrer(const S& s, const ComptePharmacie& compte) {
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("carteDelivrer"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto* delivrer = new LigneCompte(
        QStringLiteral("qr_code_scanner"),
        s.choisir(u"Délivrer une ordonnance", u"Dispense a prescription", u"Rezept einlösen"),
        compte.peutDelivrer()
            ? s.choisir(u"Scannez le QR code de l\u2019ordonnance, saisissez le PIN, puis "
                        u"choisissez les médicaments délivrés.",
                        u"Scan the prescription\u2019s QR code, enter the PIN, then choose the "
                        u"medicines dispensed.",
                        u"Scannen Sie den QR-Code des Rezepts, geben Sie die PIN ein und wählen "
                        u"Sie die abgegebenen Arzneimittel.")
            : s.choisir(u"Confirmez d\u2019abord votre adresse e-mail.",
                        u"Confirm your e-mail address first.",
                        u"Bestätigen Sie zuerst Ihre E-Mail-Adresse."),
        true, contenu);
    delivrer->setObjectName(QStringLiteral("ligneDelivrer"));
    delivrer->definirTitreGras(true);
    // Uses the same condition as the subtitle above; the two must change together, or a disabled
    // row would explain how to scan.
    delivrer->setEnabled(compte.peutDelivrer());
    auto* mes =
        new LigneCompte(QStringLiteral("history"),
                        s.choisir(u"Mes délivrances", u"My dispensing history", u"Meine Abgaben"),
                        {}, true, contenu);
    mes->setObjectName(QStringLiteral("ligneMesDelivrances"));
    colonne->addWidget(delivrer);
    colonne->addWidget(ord_espace::separateur(contenu));
    colonne->addWidget(mes);
    // The page is created on the click, not with the card, so each visit starts from a new one.
    connect(delivrer, &QAbstractButton::clicked, this,
            [this] { _ouvrir(new VerifierOrdonnancePage); });
    connect(mes, &QAbstractButton::clicked, this, [this] { _ouvrir(new MesDelivrancesPage); });
    // The content has no margins of its own, so the card adds 4 pixels above and below the rows
    // and leaves the sides to them.
    return new OrdCarte(contenu, QMargins(0, 4, 0, 4));
}

QWidget* VueCompte::carteCompte(const S& s, const ComptePharmacie& compte) {
    ord_espace::CarteLignes lignes;
    QStringList profil;
    // Empty parts are left out before joining, so no separator is left hanging: with no pharmacist
    // and the city "Lyon" the subtitle is "Lyon", and with both filled in they are joined by " ·
    // ". With neither, it is empty.
    for (const QString& partie : {compte.responsable(), compte.ville()})
        if (!partie.isEmpty())
            profil.append(partie);
    LigneCompte* lp = lignes.ligne("ligneProfil", "storefront",
                                   s.choisir(u"Mon profil", u"My profile", u"Mein Profil"),
                                   profil.join(u" · "_s), true);
    // ProfilPharmaciePage copies the session's account in its constructor, so creating it on the
    // click gives the form the latest values rather than those of the last build.
    connect(lp, &QAbstractButton::clicked, this, [this] { _ouvrir(new ProfilPharmaciePage); });
    LigneCompte* lj =
        lignes.ligne("ligneJustificatifs", "folder_shared",
                     s.choisir(u"Justificatifs", u"Supporting documents", u"Nachweise"),
                     ord_espace::justificatifs(s, compte.nombreDocuments()), true);
    connect(lj, &QAbstractButton::clicked, this, [this] { _ouvrir(new JustificatifsPage(true)); });
    // Signing out captures nothing from this view, so the request does not depend on the view
    // still being there when it ends. Changing the password does need it, as _changerMdp() passes
    // this on.
    lignes.ajouterSession(
        s, this, [this] { socle::sansAttendre(_changerMdp(), "Changement du mot de passe"); },
        [] { socle::sansAttendre(PharmaApi::deconnexion(), "Déconnexion"); });
    // Taken last, once the profile, documents and session rows have been added in the order they
    // should appear.
    return lignes.carte();
}

void VueCompte::_ouvrir(QWidget* page) {
    ord_espace::ouvrirPage(this, page);
}

// A plain function that hands on the task of the shared code, not a coroutine: it has no frame of
// its own, and the caller awaits that task directly. The two actions below work the same way.
QCoro::Task<void> VueCompte::_changerMdp() {
    return ord_espace::changerMotDePasse(this, &PharmaApi::changerMotDePasse);
}

QCoro::Task<void> VueCompte::_renvoyerEmail() {
    return ord_espace::renvoyerConfirmation(this, &PharmaApi::renvoyerConfirmation);
}

QCoro::Task<void> VueCompte::_supprimerCompte() {
    // The explanation is chosen before the task is created, in the language of that moment, and
    // goes in as a ready QString.
    return ord_espace::supprimerCompte(this, explicationSuppression(S::of(this)),
                                       &PharmaApi::supprimerCompte);
}

} // namespace espace_pharmacie
