/*
 * Turns what is typed, pasted or scanned into a prescription code, asks the service about it and
 * shows the answer as cards. The page is a small state machine: the coroutines write the mode, the
 * busy flag, the prescription and the errors, and afficher() rebuilds what is visible from these
 * alone, so a change of state shows only once afficher() has run. Each coroutine notes the
 * generation and a guarded pointer to the page before it waits, and after each wait stops if the
 * page is gone or the generation has moved on. The PIN step asks for the same code again with the
 * PIN, and the dispensing step may hand back a newer prescription to show.
 */
#include "ecrans/ordonnances/verification/verifier_ordonnance_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/carte_delivrances.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/pharmacie/delivrer_page.h"
#include "ecrans/ordonnances/verification/verifier_ordonnance_cartes.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace verifier_ordonnance;

namespace {

// An upper bound shared by the validator and the counter. A shorter entry is not stopped here:
// _avecPin() sends whatever the field holds once trimmed.
constexpr int longueurPin = 4;

// The layout is installed on contenu, so a widget added to it later without a parent, such as the
// form fields, becomes a child of contenu and is deleted with it.
QVBoxLayout* colonneDeCarte(QWidget* contenu) {
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    return colonne;
}

// A wrapped text of the page; its words are set by retranslate().
QLabel* consigne(QWidget* parent, const QString& nom, QFont::Weight graisse) {
    auto* label = new QLabel(parent);
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::police(label->font(), 14, graisse));
    return label;
}

} // namespace

// The link pattern has no anchor at its start, so any scheme and host may come before "/o/". After
// the 22 characters only "/", "?", "#" or the end may follow: "/o/" with 23 letters gives no match
// rather than a code cut short. Trimming comes first, so surrounding spaces or a line break do no
// harm. The case of the letters is kept.
std::optional<QString> idOrdonnanceDepuis(const QString& texte) {
    // "." of the link pattern stops at a line break, and the text must end where the link
    // does: \z, not "$", which would also accept a final line break.
    static const QRegularExpression lien(
        u"/o/([0-9A-Za-z]{22})/?(?:[?#][^\\n\\r\\x{2028}\\x{2029}]*)?\\z"_s);
    static const QRegularExpression nu(u"\\A[0-9A-Za-z]{22}\\z"_s);
    const QString rogne = texte.trimmed();
    if (const QRegularExpressionMatch trouve = lien.match(rogne); trouve.hasMatch())
        return trouve.captured(1);
    if (nu.match(rogne).hasMatch())
        return rogne;
    return std::nullopt;
}

// Members are initialised in the order of their declaration in the header, not of this list:
// _contenu must stay declared before _colonne, _chargement, _cartes and _boutonRecommencer, which
// take it as parent, and _cartes before _colonneCartes.
VerifierOrdonnancePage::VerifierOrdonnancePage(QWidget* parent)
    : QWidget(parent), _barre(new BarreTitre(
                           [](const S& s) {
                               return s.choisir(u"Vérifier une ordonnance",
                                                u"Verify a prescription", u"Rezept prüfen");
                           },
                           BarreTitre::Tete::retour, this)),
      _defilement(new ListeDefilante(u"defilement"_s, this)), _contenu(new QWidget),
      _colonne(new QVBoxLayout(_contenu)), _chargement(new IndicateurProgression(_contenu)),
      _cartes(new QWidget(_contenu)), _colonneCartes(new QVBoxLayout(_cartes)),
      _boutonRecommencer(espace_medecin::boutonTexte({}, ord_ui::bleu, u"qr_code_scanner"_s, 20,
                                                     _contenu, u"recommencer"_s)) {
    setObjectName(u"VerifierOrdonnancePage"_s);
    ordFond(this);

    _contenu->setObjectName(u"contenu"_s);
    _colonne->setSpacing(0);
    // The order of the addWidget calls is the order on screen: entry card, progress indicator,
    // result cards, PIN card, restart button. afficher() only shows or hides them.
    _colonne->addWidget(construireSaisie());
    _chargement->setObjectName(u"chargement"_s);
    _colonne->addWidget(_chargement, 0, Qt::AlignHCenter);
    _colonneCartes->setContentsMargins(0, 0, 0, 0);
    _colonneCartes->setSpacing(0);
    _colonne->addWidget(_cartes);
    _colonne->addWidget(construirePin());
    connect(_boutonRecommencer, &QPushButton::clicked, this, [this] { _recommencer(); });
    _colonne->addSpacing(4);
    _colonne->addWidget(_boutonRecommencer, 0, Qt::AlignHCenter);
    // Takes the spare height, so that a short page stays at the top instead of spreading out.
    _colonne->addStretch(1);

    _defilement->definirContenu(_contenu);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_barre);
    disposition->addWidget(_defilement, 1);

    // Both builders must have run by now: they set the labels and buttons that retranslate() fills
    // and the cards that afficher() shows or hides. With the initial state only the entry card
    // remains visible.
    retranslate();
    afficher();
    // The PCs' keys are refreshed when old, so that an offline check finds them.
    socle::sansAttendre(ClesPostes::lire(), "Lecture des clés des postes");
}

// Creates the entry card and sets the members that point into it. The instruction and the button
// have no text until retranslate(). Enter in the field and the button lead to the same
// _verifierCode().
QWidget* VerifierOrdonnancePage::construireSaisie() {
    auto* contenu = new QWidget;
    QVBoxLayout* colonne = colonneDeCarte(contenu);
    _consigne = consigne(contenu, u"consigne"_s, QFont::DemiBold);
    colonne->addWidget(_consigne);
    _champCode = new ChampFormulaire([](const S& s) {
        return s.choisir(u"Code de l’ordonnance (22 caractères)",
                         u"Prescription code (22 characters)", u"Code des Rezepts (22 Zeichen)");
    });
    _champCode->setObjectName(u"champCode"_s);
    QLineEdit* edition = _champCode->edition();
    // The code is compared and sent with the case it was typed in, so an input method that
    // capitalises or completes words would produce a different code.
    edition->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                 Qt::ImhPreferLatin);
    connect(edition, &QLineEdit::returnPressed, this, [this] { _verifierCode(); });
    colonne->addWidget(_champCode);
    _boutonVerifier = new QPushButton(contenu);
    _boutonVerifier->setObjectName(u"verifier"_s);
    _boutonVerifier->setCursor(Qt::PointingHandCursor);
    _boutonVerifier->setFont(Theme::police(_boutonVerifier->font(), 15, QFont::Medium));
    _boutonVerifier->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: 1px solid #79747E;"
        " border-radius: 22px; padding: 12px 24px; }"
        " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, 156, 20); }"_s.arg(
            ord_ui::bleu.name()));
    connect(_boutonVerifier, &QPushButton::clicked, this, [this] { _verifierCode(); });
    colonne->addWidget(_boutonVerifier);
    auto* carte = new OrdCarte(contenu);
    carte->setObjectName(u"carteSaisie"_s);
    _carteSaisie = carte;
    return carte;
}

// Creates the PIN card, which afficher() shows only while a prescription is known without its
// patient. Enter and the button both start _avecPin(), which ignores a second start while the
// first is running.
QWidget* VerifierOrdonnancePage::construirePin() {
    auto* contenu = new QWidget;
    QVBoxLayout* colonne = colonneDeCarte(contenu);
    _invitationPin = consigne(contenu, u"invitationPin"_s, QFont::Normal);
    colonne->addWidget(_invitationPin);
    _compteurPin = new QLabel;
    _compteurPin->setObjectName(u"compteurPin"_s);
    _compteurPin->setFont(Theme::police(_compteurPin->font(), 12));
    QPalette gris = _compteurPin->palette();
    gris.setColor(QPalette::WindowText, ord_ui::secondaire);
    _compteurPin->setPalette(gris);
    _champPin = new ChampFormulaire(
        [](const S& s) { return s.choisir(u"Code PIN", u"PIN", u"PIN"); }, _compteurPin);
    _champPin->setObjectName(u"champPin"_s);
    QLineEdit* edition = _champPin->edition();
    // At most 4 characters, white space around them aside: a pasted " 1234 " is taken and
    // sent trimmed.
    edition->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"\\s*(?:\\S\\s*){0,%1}"_s.arg(longueurPin)), edition));
    edition->setInputMethodHints(Qt::ImhDigitsOnly);
    // Counts the trimmed text, as it will be sent: " 12 " shows "2/4".
    const auto compter = [this] {
        _compteurPin->setText(u"%1/%2"_s.arg(_champPin->texte().trimmed().size()).arg(longueurPin));
    };
    connect(edition, &QLineEdit::textChanged, this, compter);
    // textChanged is not emitted for the empty text the field starts with; without this call the
    // counter would stay blank until the first key.
    compter();
    // QLineEdit emits returnPressed only for input its validator accepts. As the pattern allows
    // from 0 characters, Enter also works on a PIN that is still short.
    connect(edition, &QLineEdit::returnPressed, this,
            [this] { socle::sansAttendre(_avecPin(), "Vérification avec le PIN"); });
    colonne->addWidget(_champPin);
    _boutonPin = new OrdBoutonPrincipal(
        {}, [this] { socle::sansAttendre(_avecPin(), "Vérification avec le PIN"); }, contenu);
    _boutonPin->setObjectName(u"voirContenu"_s);
    colonne->addWidget(_boutonPin);
    auto* carte = new OrdCarte(contenu);
    carte->setObjectName(u"cartePin"_s);
    _cartePin = carte;
    return carte;
}

// Covers the texts held as plain strings. The title and the field labels were given as functions
// of the language and are not set here.
void VerifierOrdonnancePage::retranslate() {
    const S& s = S::of(this);
    _consigne->setText(
        s.choisir(u"Scannez le QR code de l’ordonnance avec un lecteur USB, ou saisissez le code "
                  u"imprimé sous le QR code (le lien entier convient aussi) :",
                  u"Scan the prescription’s QR code with a USB scanner, or type the code printed "
                  u"under the QR code (the full link works too):",
                  u"Scannen Sie den QR-Code des Rezepts mit einem USB-Scanner, oder geben Sie den "
                  u"Code unter dem QR-Code ein (der ganze Link geht auch):"));
    _boutonVerifier->setText(s.choisir(u"Vérifier", u"Verify", u"Prüfen"));
    _invitationPin->setText(s.choisir(
        u"Pour voir le patient et les médicaments, saisissez le code PIN imprimé sur "
        u"l’ordonnance.",
        u"To see the patient and the medicines, enter the PIN printed on the prescription.",
        u"Um Patient und Arzneimittel zu sehen, geben Sie die PIN vom Rezept ein."));
    _boutonPin->definirLibelle(s.choisir(u"Voir le contenu", u"Show content", u"Inhalt anzeigen"));
    _boutonRecommencer->setText(s.choisir(u"Vérifier une autre ordonnance",
                                          u"Verify another prescription",
                                          u"Weiteres Rezept prüfen"));
}

void VerifierOrdonnancePage::changeEvent(QEvent* evenement) {
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::LanguageChange) {
        // Neither this nor afficher() touches _generation, so a verification under way still
        // delivers its answer after a change of language.
        retranslate();
        // The cards are made again in the new language; the state stays.
        afficher();
    }
}

void VerifierOrdonnancePage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // showEvent() runs each time the page is shown; Qt::UniqueConnection keeps one connection per
    // navigator. It works with a pointer to a member function, not with a lambda.
    if (Navigateur* navigateur = Navigateur::le(parentWidget()))
        connect(navigateur, &Navigateur::routesChangees, this,
                &VerifierOrdonnancePage::actualiserRetour, Qt::UniqueConnection);
    actualiserRetour();
    // The code field has the focus when the page opens, after the navigator gave it to the
    // page's first field.
    if (!_focusDonne) {
        // Set once and never reset: when the page is shown again, for instance after a page above
        // it closes, the focus is left where it is.
        _focusDonne = true;
        // A zero timer fires once the current events are handled. With this as its context it is
        // dropped if the page is destroyed, and the mode is tested again because a verification
        // may have started meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (_modeSaisie)
                _champCode->edition()->setFocus(Qt::OtherFocusReason);
        });
    }
}

void VerifierOrdonnancePage::actualiserRetour() {
    _barre->boutonTete()->setVisible(Navigateur::aUnePageDessous(this));
}

// Rebuilds the view from the state without changing that state, so it may be called at any time
// and repeatedly. In entry mode no result card is made, whatever the other members hold.
void VerifierOrdonnancePage::afficher() {
    _carteSaisie->setVisible(_modeSaisie);
    // During the PIN step the prescription is already known, so the indicator stays hidden and the
    // PIN button alone shows that work is going on.
    _chargement->setVisible(!_modeSaisie && _occupe && !_ordonnance);
    _boutonRecommencer->setVisible(!_modeSaisie);

    // The old cards may hold the button whose press led here: they go later.
    while (QLayoutItem* element = _colonneCartes->takeAt(0)) {
        if (QWidget* ancienne = element->widget()) {
            // deleteLater() waits for the event loop; hiding at once keeps the old card from
            // showing beside the new ones.
            ancienne->hide();
            ancienne->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget: the item is deleted
        // here, the widget by deleteLater().
        delete element;
    }
    if (!_modeSaisie) {
        // An offline result is shown in preference to the plain failure card. While a verification
        // runs both are empty, so neither card appears.
        if (_erreur && _horsLigne)
            _colonneCartes->addWidget(new CarteHorsLigne(*_horsLigne, _erreur, _cartes));
        else if (_erreur)
            _colonneCartes->addWidget(new CarteIntrouvable(_erreur, _cartes));
        if (_ordonnance) {
            _colonneCartes->addWidget(new Resultat(*_ordonnance, _cartes));
            // The patient is present only once the PIN was accepted; the dispensing history and
            // the pharmacy's action wait for it.
            if (_ordonnance->patient()) {
                _colonneCartes->addWidget(new CarteDelivrances(*_ordonnance, _cartes));
                _colonneCartes->addWidget(new ActionPharmacie(
                    *_ordonnance,
                    [this] { socle::sansAttendre(_delivrer(), "Ouverture de la délivrance"); },
                    _cartes));
            }
        }
    }
    _cartes->setVisible(_colonneCartes->count() > 0);

    const bool pinVisible = !_modeSaisie && _ordonnance && !_ordonnance->patient();
    // Must be read before setVisible() below. isHidden() tells whether the card itself was hidden,
    // even when the whole page is not on screen. The focus thus moves only when the card appears,
    // not at each redraw.
    const bool pinApparait = pinVisible && _cartePin->isHidden();
    _cartePin->setVisible(pinVisible);
    if (_erreurPin) {
        // The function holds its own copy, so the exception stays alive for later calls even after
        // _erreurPin is cleared.
        const std::exception_ptr erreur = _erreurPin;
        _champPin->definirErreur([erreur](const S& s) { return messageErreurOrd(s, erreur); });
    } else {
        _champPin->definirErreur({});
    }
    if (pinApparait)
        _champPin->edition()->setFocus(Qt::OtherFocusReason);
    _boutonPin->definirOccupe(_occupe);
}

// Updates the flag and the PIN button only. The progress indicator also depends on the flag, so
// callers follow with afficher().
void VerifierOrdonnancePage::definirOccupe(bool occupe) {
    _occupe = occupe;
    _boutonPin->definirOccupe(occupe);
}

// An unusable text only brings a message and leaves the state as it was. The whole text goes along
// with the code because the offline check needs the signature in the QR text, which the code alone
// does not carry.
void VerifierOrdonnancePage::_verifierCode() {
    const QString texte = _champCode->texte();
    const std::optional<QString> code = idOrdonnanceDepuis(texte);
    if (!code) {
        afficherMessage(
            this, S::of(this).choisir(u"Code invalide\u00A0: il compte 22 lettres et chiffres.",
                                      u"Invalid code: it has 22 letters and digits.",
                                      u"Ungültiger Code: Er hat 22 Buchstaben und Ziffern."));
        return;
    }
    _champCode->edition()->clearFocus();
    socle::sansAttendre(_verifier(*code, texte), "Vérification d'une ordonnance");
}

// The parameters are taken by value so that they live in the coroutine's frame: the caller's
// strings are gone by the time the service answers.
QCoro::Task<void> VerifierOrdonnancePage::_verifier(QString code, QString texte) {
    QPointer<VerifierOrdonnancePage> garde(this);
    const std::uint64_t generation = ++_generation;
    // The former result is cleared before the first wait, so an old prescription never stands
    // under the new code while the answer is awaited.
    _modeSaisie = false;
    _code = code;
    _ordonnance.reset();
    _erreur = nullptr;
    _horsLigne.reset();
    _erreurPin = nullptr;
    definirOccupe(true);
    afficher();

    std::optional<Ordonnance> ordonnance;
    std::exception_ptr erreur;
    try {
        auto requete = OrdApi::verifier(code);
        ordonnance = co_await std::move(requete);
    } catch (...) {
        // co_await is not allowed inside a handler, so the failure is kept and examined after it,
        // where the offline check can be awaited.
        erreur = std::current_exception();
    }
    // The pointer is tested first: once the page is destroyed, _generation can no longer be read.
    if (!garde || generation != _generation)
        co_return;

    std::optional<VerificationHorsLigne> horsLigne;
    const QString codeErreur = codeErreurOrd(erreur);
    // Other failures go straight to the failure card. After a success the code is empty and this
    // block is skipped.
    if (codeErreur == u"introuvable" || codeErreur == u"reseau") {
        try {
            auto verification = verifierQrHorsLigne(texte);
            horsLigne = co_await std::move(verification);
        } catch (...) {
            // A check that fails gives no result.
            journal_ordonnances::journaliserEchec("Vérification hors ligne",
                                                  std::current_exception());
        }
        // The offline check was a second wait, during which the page may have been closed or
        // restarted.
        if (!garde || generation != _generation)
            co_return;
        // A summary signed for another prescription does not vouch for this one.
        if (horsLigne && horsLigne->id() != code)
            horsLigne = VerificationHorsLigne(EtatSignature::fausse, horsLigne->champs());
        // The service does not know the code: a signature nobody can check says nothing
        // more than the not-found card.
        if (horsLigne && codeErreur == u"introuvable" &&
            horsLigne->etat() == EtatSignature::posteInconnu)
            horsLigne.reset();
    }
    // Results stay in local variables until here, so an outdated run leaves no trace in the page.
    // Either the prescription or the error is set, not both.
    _ordonnance = std::move(ordonnance);
    _erreur = erreur;
    _horsLigne = std::move(horsLigne);
    definirOccupe(false);
    afficher();
}

QCoro::Task<void> VerifierOrdonnancePage::_avecPin() {
    // The busy test absorbs a second press of Enter or of the button, which would otherwise send
    // the PIN twice.
    if (_occupe || !_code || _modeSaisie)
        co_return;
    QPointer<VerifierOrdonnancePage> garde(this);
    const std::uint64_t generation = ++_generation;
    _champPin->edition()->clearFocus();
    _erreurPin = nullptr;
    definirOccupe(true);
    afficher();

    // A copy, since _recommencer() may reset _code while the answer is awaited.
    const QString code = *_code;
    const std::optional<QString> pin = _champPin->texte().trimmed();
    std::optional<Ordonnance> ordonnance;
    std::exception_ptr erreur;
    try {
        auto requete = OrdApi::verifier(code, pin);
        ordonnance = co_await std::move(requete);
    } catch (const OrdErreur&) {
        erreur = std::current_exception();
    } catch (...) {
        // Not a refusal of the service: the PIN step only ends.
        journal_ordonnances::journaliserEchec("Vérification avec le PIN", std::current_exception());
    }
    if (!garde || generation != _generation)
        co_return;
    // After a failure the prescription without its patient stays, and with it the PIN card for
    // another try. Once an answer brings the patient, afficher() hides that card.
    if (ordonnance)
        _ordonnance = std::move(ordonnance);
    _erreurPin = erreur;
    definirOccupe(false);
    afficher();
}

QCoro::Task<void> VerifierOrdonnancePage::_delivrer() {
    Navigateur* navigateur = Navigateur::le(this);
    if (!_ordonnance || navigateur == nullptr)
        co_return;
    QPointer<VerifierOrdonnancePage> garde(this);
    // Read without being incremented: opening the dispensing page supersedes nothing, but a
    // restart or a new verification meanwhile makes its result void.
    const std::uint64_t generation = _generation;
    // The PIN field keeps its text while its card is hidden, until _recommencer() clears it, so
    // the PIN can be passed on here.
    auto page = navigateur->push(new DelivrerPage(*_ordonnance, _champPin->texte().trimmed()));
    // The qualified name is needed: Resultat alone would be the result card of
    // verifier_ordonnance.
    const Navigateur::Resultat resultat = co_await std::move(page);
    if (!garde || generation != _generation || !resultat)
        co_return;
    // value() on another type would return an empty default rather than fail. No result, another
    // type and an empty optional all leave the displayed prescription unchanged.
    if (!resultat->canConvert<std::optional<Ordonnance>>())
        co_return;
    std::optional<Ordonnance> retournee = resultat->value<std::optional<Ordonnance>>();
    if (!retournee)
        co_return;
    _ordonnance = std::move(retournee);
    afficher();
}

void VerifierOrdonnancePage::_recommencer() {
    // Makes any answer still under way outdated before the state is cleared, so it cannot fill the
    // page again.
    ++_generation;
    _champCode->edition()->clear();
    // Clearing emits textChanged when there was text, which also brings the counter back to "0/4".
    _champPin->edition()->clear();
    _code.reset();
    _ordonnance.reset();
    _erreur = nullptr;
    _horsLigne.reset();
    _erreurPin = nullptr;
    _modeSaisie = true;
    // What was running no longer counts: nothing is busy any more.
    definirOccupe(false);
    afficher();
    // Comes after afficher(), which makes the entry card visible again: a hidden field cannot take
    // the focus at once.
    _champCode->edition()->setFocus(Qt::OtherFocusReason);
}
