/*
 * Builds the cards shown after a prescription is checked: the full result, a failed lookup, a
 * signature checked on the device, and the pharmacy's dispensing action. The first three fill a
 * column or row of labels in their constructor and hand it to placerDansCarte() as the last step.
 * The action differs: it empties and refills its layout whenever the pharmacy's session or the
 * language changes. Errors arrive as exception pointers, and codeErreurOrd() reduces them to a
 * code so that "introuvable" can be told from other failures.
 */
#include "ecrans/ordonnances/verification/verifier_ordonnance_cartes.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace verifier_ordonnance {

namespace {

// Shared by the full result, when it shows the patient, and by the offline card with a valid
// signature.
QString texteNote(const S& s) {
    return s.choisir(
        u"Comparez avec l’ordonnance papier\u00A0: toute différence indique une modification.",
        u"Compare with the paper prescription: any difference means it was altered.",
        u"Vergleichen Sie mit dem Papierrezept: Jeder Unterschied deutet auf eine Änderung hin.");
}

// A thin rule across the card, with a little room above and below.
void separer(QVBoxLayout* colonne, QWidget* contenu) {
    colonne->addSpacing(4);
    colonne->addWidget(ordSeparateur(contenu));
    colonne->addSpacing(4);
}

// An icon and a bold text beside it, both in couleur.
QWidget* enTete(QStringView glyphe, const QColor& couleur, const QString& contenu,
                QWidget* parent) {
    auto* tete = new QWidget(parent);
    tete->setObjectName(u"enTete"_s);
    auto* ligne = new QHBoxLayout(tete);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);
    auto* symbole = new QLabel(tete);
    // Rendered at the parent's pixel ratio so that the icon stays sharp on dense screens; without
    // a parent the ratio is 1.
    symbole->setPixmap(Icones::pixmap(Icones::material(glyphe), 28, couleur,
                                      parent != nullptr ? parent->devicePixelRatioF() : 1.0));
    symbole->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    ligne->addWidget(symbole, 0, Qt::AlignTop);
    QLabel* titre = ordTexte(contenu, tete, u"texte"_s, QFont::Bold, couleur);
    titre->setFont(Theme::police(titre->font(), 16, QFont::Bold));
    ligne->addWidget(titre, 1);
    return tete;
}

// A text on a ground tinted with couleur.
QLabel* encadre(const QString& contenu, const QColor& couleur, QWidget* parent,
                const QString& nom) {
    QLabel* label = ordTexte(contenu, parent, nom);
    // The alpha is 31 out of 255, about 12 percent, so the ground stays pale under the text. A
    // colour of 200, 30, 30 gives rgba(200, 30, 30, 31).
    label->setStyleSheet(u"QLabel { background: rgba(%1, %2, %3, 31); border-radius: 8px;"
                         " padding: 10px; }"_s.arg(couleur.red())
                             .arg(couleur.green())
                             .arg(couleur.blue()));
    return label;
}

// The widget must not have a layout yet. Margins and spacing are starting values that a caller may
// change, as the prescription lines do.
QVBoxLayout* colonneDe(QWidget* contenu) {
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    return colonne;
}

// Gives vue its only layout, so it must be called once per widget. The callers create contenu
// without a parent and pass it to the card here.
void placerDansCarte(QWidget* vue, QWidget* contenu, const QString& nom) {
    vue->setObjectName(nom);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new OrdCarte(contenu));
}

// A null pointer or an exception of another type yields an empty code, hence false.
bool estIntrouvable(const std::exception_ptr& erreur) {
    return codeErreurOrd(erreur) == u"introuvable";
}

// The issue instant with its time, then the expiry as the calendar date it is.
QString dates(const S& s, const QDateTime& emission, const std::optional<QDate>& expiration) {
    QString ligne = s.choisir(u"Émise le", u"Issued on", u"Ausgestellt am") + u' ' +
                    ord_textes::date(s, emission, true);
    if (expiration)
        ligne += u" · "_s + s.choisir(u"valable jusqu’au", u"valid until", u"gültig bis") + u' ' +
                 ord_textes::date(s, QDateTime(*expiration, QTime(12, 0)));
    return ligne;
}

QString libelleNumeroOrdre(const S& s) {
    return s.choisir(u"N° d'inscription à l'Ordre", u"Medical council number",
                     u"Nummer bei der Ärztekammer");
}

} // namespace

// An exception pointer can only be inspected by throwing it again. The null test must come first,
// because rethrowing a null pointer is undefined. Anything other than an OrdErreur is swallowed
// and gives an empty code.
QString codeErreurOrd(const std::exception_ptr& erreur) {
    if (!erreur)
        return {};
    try {
        std::rethrow_exception(erreur);
    } catch (const OrdErreur& ord) {
        return ord.code();
    } catch (...) {
    }
    return {};
}

Resultat::Resultat(Ordonnance ordonnance, QWidget* parent)
    : QWidget(parent), _ordonnance(std::move(ordonnance)) {
    // From here on, read _ordonnance: the parameter has been moved from.
    const S& s = S::of(this);
    auto* contenu = new QWidget;
    QVBoxLayout* colonne = colonneDe(contenu);

    colonne->addWidget(
        enTete(u"verified_user", Theme::vert,
               s.choisir(u"Ordonnance authentique", u"Authentic prescription", u"Echtes Rezept"),
               contenu));
    colonne->addWidget(new PastilleStatut(_ordonnance.statut(), contenu), 0, Qt::AlignLeft);
    // The reason appears only for the cancelled status, and only when one was given.
    if (_ordonnance.statut() == u"annulee" && !_ordonnance.motifAnnulation().isEmpty())
        colonne->addWidget(ordTexte(s.choisir(u"Motif", u"Reason", u"Grund") + u" : "_s +
                                        _ordonnance.motifAnnulation(),
                                    contenu, u"motif"_s));
    const MedecinOrdonnance& medecin = _ordonnance.medecin();
    if (!medecin.compteActif())
        colonne->addWidget(
            encadre(s.choisir(u"Attention\u00A0: le compte de ce médecin est suspendu.",
                              u"Warning: this doctor’s account is suspended.",
                              u"Achtung: Das Konto dieses Arztes ist gesperrt."),
                    Theme::rouge, contenu, u"suspendu"_s));

    separer(colonne, contenu);
    colonne->addWidget(
        ordTexte(u"Dr "_s + medecin.nomComplet(), contenu, u"medecin"_s, QFont::Bold));
    QStringList qualites;
    if (!medecin.specialite().isEmpty())
        qualites.append(medecin.specialite());
    // The registration number is always added, so this line is never empty; a missing specialty
    // leaves no stray separator.
    qualites.append(libelleNumeroOrdre(s) + u" : "_s + medecin.numeroOrdre());
    colonne->addWidget(ordTexte(qualites.join(u" · "), contenu, u"qualites"_s));
    if (!medecin.structure().isEmpty())
        colonne->addWidget(ordTexte(medecin.structure(), contenu, u"structure"_s));
    colonne->addWidget(ordTexte(dates(s, _ordonnance.dateEmission(), _ordonnance.expireLe().date()),
                                contenu, u"dates"_s, QFont::Normal, ord_ui::secondaire));

    // Without a patient, everything inside this block is left out as well: the lines, the refills
    // and the comparison note.
    if (const std::optional<PatientOrdonnance>& patient = _ordonnance.patient()) {
        separer(colonne, contenu);
        colonne->addWidget(ordTexte(patient->nom(), contenu, u"nomPatient"_s, QFont::Bold));
        if (const QString ligneAge = agePatient(this, *patient); !ligneAge.isEmpty())
            colonne->addWidget(ordTexte(ligneAge, contenu, u"lignePatient"_s));
        // Without a dispensing the set is empty, and no line is marked as already dispensed.
        const std::set<int> dejaDelivrees = _ordonnance.delivrance()
                                                ? _ordonnance.delivrance()->lignesDelivrees()
                                                : std::set<int>();
        // The number shown is the position in the list, while dispensed lines are matched by
        // ordre(). Lines with ordre 4 and 7 appear as "1." and "2.", and a set holding 7 marks the
        // second.
        int numero = 0;
        for (const LigneOrdonnance& ligne : _ordonnance.lignes()) {
            auto* bloc = new QWidget(contenu);
            bloc->setObjectName(u"ligne"_s);
            QVBoxLayout* blocColonne = colonneDe(bloc);
            blocColonne->setContentsMargins(0, 4, 0, 4);
            blocColonne->setSpacing(2);
            blocColonne->addWidget(ordTexte(QString::number(++numero) + u". "_s + ligne.libelle(),
                                            bloc, u"libelle"_s, QFont::DemiBold));
            if (dejaDelivrees.contains(ligne.ordre()))
                blocColonne->addWidget(ordTexte(
                    s.choisir(u"Déjà délivrée", u"Already dispensed", u"Bereits abgegeben"), bloc,
                    u"dejaDelivree"_s, QFont::DemiBold, Theme::vert));
            if (!ligne.posologie().isEmpty())
                blocColonne->addWidget(ordTexte(ligne.posologie(), bloc));
            // Empty parts are dropped before joining, so a duration without a quantity is shown
            // alone, with no separator.
            QStringList details;
            for (const QString& detail : {ligne.duree(), ligne.quantite()})
                if (!detail.isEmpty())
                    details.append(detail);
            if (!details.isEmpty())
                blocColonne->addWidget(ordTexte(details.join(u" · "), bloc, u"details"_s,
                                                QFont::Normal, ord_ui::secondaire));
            if (ligne.nonSubstituable())
                blocColonne->addWidget(ordTexte(
                    s.choisir(u"Non substituable", u"Do not substitute", u"Nicht austauschbar"),
                    bloc, u"nonSubstituable"_s, QFont::DemiBold));
            colonne->addWidget(bloc);
        }
        if (_ordonnance.renouvellements() > 0)
            colonne->addWidget(
                ordTexte(s.choisir(u"Renouvellements", u"Refills", u"Wiederholungen") + u" : "_s +
                             QString::number(_ordonnance.renouvellements()),
                         contenu, u"renouvellements"_s));
        colonne->addSpacing(4);
        colonne->addWidget(
            ordTexte(texteNote(s), contenu, u"note"_s, QFont::Normal, ord_ui::secondaire));
    }
    placerDansCarte(this, contenu, u"resultat"_s);
}

// Serves two situations: the service does not know the prescription, or the request failed in
// another way. The message, the icon and its object name all follow the error.
CarteIntrouvable::CarteIntrouvable(std::exception_ptr erreur, QWidget* parent)
    : QWidget(parent), _erreur(std::move(erreur)) {
    // Any error without the "introuvable" code, even of an unknown type, takes the cloud_off icon.
    const bool introuvable = estIntrouvable(_erreur);
    auto* contenu = new QWidget;
    auto* ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    auto* symbole = new QLabel(contenu);
    symbole->setObjectName(introuvable ? u"gpp_bad"_s : u"cloud_off"_s);
    symbole->setPixmap(Icones::pixmap(Icones::material(introuvable ? u"gpp_bad" : u"cloud_off"), 28,
                                      Theme::rouge, devicePixelRatioF()));
    ligne->addWidget(symbole, 0, Qt::AlignTop);
    // messageErreurOrd words "introuvable" as the not-found text.
    ligne->addWidget(
        ordTexte(messageErreurOrd(S::of(this), _erreur), contenu, u"texte"_s, QFont::DemiBold), 1);
    placerDansCarte(this, contenu, u"carteIntrouvable"_s);
}

// Combines two sources: resultat says what the signature check on the device found, erreur says
// why there is no answer from the server to show instead.
CarteHorsLigne::CarteHorsLigne(VerificationHorsLigne resultat, std::exception_ptr erreur,
                               QWidget* parent)
    : QWidget(parent), _resultat(std::move(resultat)), _erreur(std::move(erreur)) {
    const S& s = S::of(this);
    auto* contenu = new QWidget;
    QVBoxLayout* colonne = colonneDe(contenu);
    // Each state gets its own heading. Only the valid one continues below; the other two end here,
    // so the card gives no doctor, date or line count whose signature was not confirmed.
    switch (_resultat.etat()) {
    case EtatSignature::valide:
        colonne->addWidget(enTete(u"verified_user", Theme::vert,
                                  s.choisir(u"Signature valable, vérifiée sur cet appareil.",
                                            u"Valid signature, checked on this device.",
                                            u"Signatur gültig, auf diesem Gerät geprüft."),
                                  contenu));
        break;
    case EtatSignature::fausse:
        colonne->addWidget(enTete(
            u"gpp_bad", Theme::rouge,
            s.choisir(
                u"Signature non valable : cette ordonnance a peut-être été modifiée ou falsifiée.",
                u"Invalid signature: this prescription may have been altered or forged.",
                u"Signatur ungültig: Dieses Rezept wurde möglicherweise verändert oder gefälscht."),
            contenu));
        break;
    case EtatSignature::posteInconnu:
        colonne->addWidget(enTete(
            u"help_outline", Theme::ambre,
            s.choisir(u"Signature impossible à vérifier : poste inconnu. Connectez l'application "
                      u"une fois à Internet pour charger les clés.",
                      u"Signature cannot be checked: unknown computer. Connect the app to the "
                      u"Internet once to load the keys.",
                      u"Signatur nicht prüfbar: unbekannter PC. Verbinden Sie die App einmal mit "
                      u"dem Internet, um die Schlüssel zu laden."),
            contenu));
        break;
    }
    if (_resultat.etat() == EtatSignature::valide) {
        // With "introuvable" the signature is valid but the server does not have the prescription,
        // so the notice explains the wait. For other errors it shows the error's own message.
        colonne->addWidget(encadre(
            estIntrouvable(_erreur)
                ? s.choisir(u"Émise hors ligne, pas encore reçue par le serveur. La délivrance "
                            u"sera possible après l'envoi.",
                            u"Issued offline, not yet received by the server. It can be "
                            u"dispensed once it has been sent.",
                            u"Offline ausgestellt, noch nicht beim Server angekommen. Einlösen "
                            u"ist nach dem Senden möglich.")
                : messageErreurOrd(s, _erreur),
            Theme::ambre, contenu, u"avis"_s));
        separer(colonne, contenu);
        colonne->addWidget(
            ordTexte(u"Dr "_s + _resultat.medecin(), contenu, u"medecin"_s, QFont::Bold));
        if (!_resultat.numeroOrdre().isEmpty())
            colonne->addWidget(ordTexte(libelleNumeroOrdre(s) + u" : "_s + _resultat.numeroOrdre(),
                                        contenu, u"numeroOrdre"_s));
        // The issue date may be missing, and the expiry is then not shown either, since both share
        // one line.
        if (const std::optional<QDateTime> emission = _resultat.date())
            colonne->addWidget(ordTexte(dates(s, *emission, _resultat.expire()), contenu,
                                        u"dates"_s, QFont::Normal, ord_ui::secondaire));
        // Only 1 takes the singular, in all three languages: 0 gives "0 lignes".
        const int nombre = _resultat.nombreLignes();
        colonne->addWidget(ordTexte(nombre == 1 ? s.choisir(u"1 ligne", u"1 line", u"1 Zeile")
                                                : QString::number(nombre) +
                                                      s.choisir(u" lignes", u" lines", u" Zeilen"),
                                    contenu, u"nombreLignes"_s, QFont::Normal, ord_ui::secondaire));
        colonne->addWidget(
            ordTexte(texteNote(s), contenu, u"note"_s, QFont::Normal, ord_ui::secondaire));
    }
    placerDansCarte(this, contenu, u"carteHorsLigne"_s);
}

ActionPharmacie::ActionPharmacie(Ordonnance ordonnance, std::function<void()> action,
                                 QWidget* parent)
    : QWidget(parent), _ordonnance(std::move(ordonnance)), _action(std::move(action)),
      _disposition(new QVBoxLayout(this)) {
    setObjectName(u"actionPharmacie"_s);
    _disposition->setContentsMargins(0, 0, 0, 0);
    // Signing in or out, or a change of the account, rebuilds the action through this listener;
    // the direct call that follows builds the first one.
    PharmaSession::instance().pharmacie().ecouter(this, [this] { actualiser(); });
    actualiser();
}

// The texts are fixed when the widgets are built, so a new language needs a full rebuild.
void ActionPharmacie::changeEvent(QEvent* evenement) {
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::LanguageChange)
        actualiser();
}

// Starts from an empty layout each time, so it can be called as often as needed. The outcome is
// nothing, the dispensing button, or a card explaining why the pharmacy cannot dispense yet.
void ActionPharmacie::actualiser() {
    while (QLayoutItem* element = _disposition->takeAt(0)) {
        if (QWidget* ancien = element->widget()) {
            // deleteLater() waits for the event loop, so the old widget is hidden at once and does
            // not show beside its replacement. The delay also keeps a button alive if its own
            // click led to this rebuild.
            ancien->hide();
            ancien->deleteLater();
        }
        // takeAt() hands the layout item to the caller. Deleting it does not delete the widget,
        // which is dealt with above.
        delete element;
    }
    const PharmaSession::PtrCompte& compte = PharmaSession::instance().pharmacie().valeur();
    // An empty action takes no room in the page's column.
    const bool rien = !compte || !_ordonnance.delivrable();
    // Qt opens a widget without a parent as a separate window when it is made visible, so
    // visibility is changed only inside a page.
    if (parentWidget() != nullptr)
        setVisible(!rien);
    if (rien)
        return;
    const S& s = S::of(this);
    // Here an account exists and the prescription can be dispensed; what remains is whether this
    // pharmacy has the right to do it.
    if (compte->peutDelivrer()) {
        auto* bouton =
            new OrdBoutonPrincipal(s.choisir(u"Délivrer", u"Dispense", u"Abgeben"), _action, this);
        bouton->setObjectName(u"delivrer"_s);
        _disposition->addWidget(bouton);
    } else {
        auto* carte = new OrdCarte(
            ordTexte(s.choisir(u"Votre pharmacie n’est pas encore vérifiée (ou l’adresse e-mail "
                               u"n’est pas confirmée)\u00A0: la délivrance sera possible ensuite.",
                               u"Your pharmacy is not verified yet (or the e-mail address is not "
                               u"confirmed): dispensing will be possible afterwards.",
                               u"Ihre Apotheke ist noch nicht geprüft (oder die E-Mail-Adresse "
                               u"ist nicht bestätigt): Die Abgabe ist danach möglich."),
                     nullptr, u"texte"_s),
            {16, 16, 16, 16}, this);
        carte->setObjectName(u"nonVerifiee"_s);
        _disposition->addWidget(carte);
    }
}

} // namespace verifier_ordonnance
