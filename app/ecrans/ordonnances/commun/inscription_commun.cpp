/*
 * Builds the registration form shared by the doctor's and the pharmacy's pages and carries it up
 * to the sending of the account. Fields are kept in _champs in the order _champ() is called, and
 * that one list drives the Enter key, the validation and the password eye. _envoyer() runs the
 * field checks, then the terms box, then passes _requete() to the derived form's _inscrire().
 * Texts are stored in _traductions as functions of the language, which retranslate() runs again
 * when the language changes. _boutonPrincipal() must have been called before _envoyer() runs,
 * because the button is used there without a null test.
 */
#include "ecrans/ordonnances/commun/inscription_commun.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "noyau/lanceur_url.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#ifndef SORVANE_HOTE_SITE
// A build may define its own host. It must be a narrow string literal, since QStringLiteral pastes
// a prefix onto it, and a bare host name, since adresseConditions() puts the scheme in front and
// the path behind.
#define SORVANE_HOTE_SITE "www.sorvane.example"
#endif

namespace {

// The country sent when the settings list none.
const QString paysParDefaut = QStringLiteral("CM");

// Whole-text match, with \s taking every Unicode space (a no-break space included), as the
// service's own checks read them.
bool correspond(const QRegularExpression& expression, const QString& texte) {
    return expression.match(texte).hasMatch();
}

// anchoredPattern wraps the motif so that it has to cover the text from end to end; without it, a
// valid piece inside a longer wrong entry would be enough to pass.
QRegularExpression expressionEntiere(const QString& motif) {
    return QRegularExpression(QRegularExpression::anchoredPattern(motif),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// Turns a pattern into a field check. The convention of the checks here is that an empty Texte
// means "valid" and a filled one is the error, still a function of the language, so the wording is
// chosen when it is shown and not when the check is built.
FormulaireInscription::Regle regleMotif(QRegularExpression expression,
                                        FormulaireInscription::Texte message) {
    return [expression = std::move(expression),
            message = std::move(message)](const QString& valeur) -> FormulaireInscription::Texte {
        return correspond(expression, valeur) ? FormulaireInscription::Texte() : message;
    };
}

QString conditionsNonAcceptees(const S& s) {
    return s.choisir(u"Veuillez accepter les conditions d'utilisation.",
                     u"Please accept the terms of use.",
                     u"Bitte akzeptieren Sie die Nutzungsbedingungen.");
}

QString lienImpossible(const S& s) {
    return s.choisir(u"Impossible d'ouvrir le lien.", u"The link could not be opened.",
                     u"Der Link konnte nicht geöffnet werden.");
}

// Both parameters are taken by value, so they live in the coroutine's frame after the caller has
// returned. The page can be closed while the browser is being opened; the QPointer then reads null
// and the failure message is dropped.
QCoro::Task<void> ouvrirLien(QPointer<QWidget> contexte, QUrl adresse) {
    // A refused address leaves lien empty and ouvert false, so it ends in the same message as a
    // browser that did not open or an exception.
    const std::optional<lanceur_url::LienVerifie> lien = lanceur_url::lienApplication(adresse);
    bool ouvert = false;
    if (lien) {
        try {
            ouvert = co_await lanceur_url::ouvrir(*lien, lanceur_url::Mode::externe);
        } catch (const std::exception& erreur) {
            qCWarning(lcOrdonnances) << "Conditions d'utilisation non ouvertes :" << erreur.what();
        }
    }
    if (!ouvert && contexte)
        afficherMessage(contexte, lienImpossible(S::of(contexte)));
}

// Ticks its box when the label beside it is clicked, as the box's own text would.
class LibelleCase final : public QLabel {
public:
    LibelleCase(QCheckBox* boite, QWidget* parent) : QLabel(parent), _boite(boite) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The box is clicked on release and only inside the label, so sliding off the text before
    // letting go cancels, as on a button. click() goes through the box itself, whose toggled
    // signal is what updates _conditionsAcceptees.
    void mouseReleaseEvent(QMouseEvent* evenement) override {
        if (evenement->button() == Qt::LeftButton &&
            rect().contains(evenement->position().toPoint()))
            _boite->click();
        QLabel::mouseReleaseEvent(evenement);
    }

private:
    QCheckBox* _boite;
};

} // namespace

// Keeps the three pointers, not copies of the texts. The arguments must therefore outlive the
// returned function, as string literals do.
FormulaireInscription::Texte FormulaireInscription::texte(const char16_t* fr, const char16_t* en,
                                                          const char16_t* de) {
    return [fr, en, de](const S& s) { return s.choisir(fr, en, de); };
}

// --- the checks ------------------------------------------------------------------------------

FormulaireInscription::Regle FormulaireInscription::regleNumeroOrdre(Texte message) {
    // Accepts 2 to 40 characters among unaccented letters, digits, space, slash, dot and hyphen:
    // "A/123-4" passes, "7" is too short and "É12" has a letter outside the set. The expression is
    // built once and shared, while the message comes from the calling form.
    static const QRegularExpression expression =
        expressionEntiere(QStringLiteral("[A-Za-z0-9 /.\\-]{2,40}"));
    return regleMotif(expression, std::move(message));
}

FormulaireInscription::Regle FormulaireInscription::regleTelephone() {
    // Counts characters, not digits: "123 45" has six characters with its space and passes,
    // "12345" has five and is refused.
    static const QRegularExpression expression =
        expressionEntiere(QStringLiteral("[0-9 +()\\-.]{6,40}"));
    return regleMotif(expression, texte(u"Numéro de téléphone non valable.",
                                        u"Invalid phone number.", u"Ungültige Telefonnummer."));
}

FormulaireInscription::Regle FormulaireInscription::regleEmail() {
    static const QRegularExpression expression =
        expressionEntiere(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+"));
    return regleMotif(expression, texte(u"Adresse e-mail non valable.", u"Invalid e-mail address.",
                                        u"Ungültige E-Mail-Adresse."));
}

FormulaireInscription::Regle FormulaireInscription::regleLongueur() {
    return [](const QString& valeur) -> Texte {
        // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // counts for two. Spaces count too, because a password field passes its text untrimmed.
        if (valeur.size() >= 8)
            return {};
        return texte(u"8 caractères au moins", u"At least 8 characters", u"Mindestens 8 Zeichen");
    };
}

QUrl FormulaireInscription::adresseConditions() {
    return QUrl(QStringLiteral("https://") + QStringLiteral(SORVANE_HOTE_SITE) +
                QStringLiteral("/privacy/ordonnances.php"));
}

// --- the page --------------------------------------------------------------------------------

FormulaireInscription::FormulaireInscription(Texte titre, QWidget* parent)
    : QWidget(parent),
      _codePays(OrdReglages::pays().empty() ? paysParDefaut : OrdReglages::pays().front().code) {
    // _codePays already holds the first listed country, or the default one, so the request has a
    // country even when no drop-down is built.
    ordFond(this, ord_ui::fondGris);
    auto* barre = new BarreTitre(std::move(titre), BarreTitre::Tete::retour, this);

    auto* liste = new ListeDefilante(QStringLiteral("listeInscription"), this);
    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);
    // This stretch stays the last item of the column. _section() and _boutonPrincipal() insert at
    // count() - 1, just before it, and would put their widgets in the wrong place if something
    // were added after it.
    _colonne->addStretch(1);
    liste->definirContenu(contenu);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(barre);
    disposition->addWidget(liste, 1);
}

QVBoxLayout* FormulaireInscription::_section(Texte titre) {
    auto* entete = new OrdTitreSection;
    _traduire(entete, std::move(titre));
    auto* interieur = new QWidget;
    auto* carte = new QVBoxLayout(interieur);
    carte->setContentsMargins(0, 0, 0, 0);
    carte->setSpacing(12);
    // Before the stretch that keeps the list at the top.
    const int fin = _colonne->count() - 1;
    // With the stretch alone, count() is 1 and fin is 0: the title takes index 0, the card index 1
    // and the stretch moves to 2. The next section then starts at 2, so sections keep the order of
    // the calls.
    _colonne->insertWidget(fin, entete);
    _colonne->insertWidget(fin + 1, new OrdCarte(interieur));
    return carte;
}

FormulaireInscription::Regle FormulaireInscription::regleComplete(bool obligatoire, bool mdp,
                                                                  Regle autre) const {
    // The required test looks at the trimmed text even for a password, so eight spaces are
    // reported as missing and never reach the length check. An optional field with an extra check
    // passes its empty text to that check, which must accept it if the field may stay blank.
    return [obligatoire, mdp, autre = std::move(autre)](const QString& brut) -> Texte {
        const QString rogne = brut.trimmed();
        if (obligatoire && rogne.isEmpty())
            return texte(u"Obligatoire", u"Required", u"Pflichtfeld");
        return autre ? autre(mdp ? brut : rogne) : Texte();
    };
}

ChampFormulaire* FormulaireInscription::_champ(const QString& cle, Texte libelle, Options options) {
    QToolButton* oeil = nullptr;
    if (options.mdp) {
        oeil = new QToolButton;
        oeil->setObjectName(QStringLiteral("oeil"));
        // Without focus of its own, the eye leaves the cursor in the field when it is pressed and
        // is skipped by the Tab key.
        oeil->setFocusPolicy(Qt::NoFocus);
        oeil->setAutoRaise(true);
        oeil->setCursor(Qt::PointingHandCursor);
        oeil->setIconSize(QSize(20, 20));
        connect(oeil, &QToolButton::clicked, this, &FormulaireInscription::basculerMasque);
        _yeux.push_back(oeil);
    }
    Texte etiquette = std::move(libelle);
    if (options.obligatoire)
        etiquette = [base = etiquette](const S& s) -> QString {
            return base(s) + QStringLiteral(" *");
        };
    // The eye has to end up among the field's descendants: basculerMasque() recognises a password
    // field by finding it there. It is null for the other fields.
    auto* champ = new ChampFormulaire(std::move(etiquette), oeil);
    champ->setObjectName(QStringLiteral("champ_") + cle);
    if (options.aide)
        champ->definirAide(std::move(options.aide));
    champ->definirRegle(regleComplete(options.obligatoire, options.mdp, std::move(options.autre)));

    QLineEdit* edition = champ->edition();
    Qt::InputMethodHints indices = Qt::ImhNone;
    switch (options.clavier) {
    case Clavier::aucun:
        break;
    case Clavier::texte:
        indices = Qt::ImhNoAutoUppercase;
        break;
    case Clavier::telephone:
        indices = Qt::ImhDialableCharactersOnly | Qt::ImhNoAutoUppercase;
        break;
    case Clavier::email:
        indices = Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
        break;
    }
    // For a password these hints replace the ones chosen from clavier. The echo mode follows
    // _masque, so a field added after the eye was used agrees with those already shown.
    if (options.mdp) {
        edition->setEchoMode(_masque ? QLineEdit::Password : QLineEdit::Normal);
        indices = Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                  Qt::ImhNoAutoUppercase;
    }
    edition->setInputMethodHints(indices);

    // Enter moves on to this field from the one before; the last one leaves the submit to
    // the button.
    if (!_champs.empty()) {
        QLineEdit* precedente = _champs.back().second->edition();
        connect(precedente, &QLineEdit::returnPressed, edition,
                [edition] { edition->setFocus(Qt::TabFocusReason); });
    }
    // The position in _champs is also the order in which _envoyer() validates. The link from the
    // previous field has to be made before this line, otherwise back() would be the new field
    // itself.
    _champs.emplace_back(cle, champ);
    actualiserYeux();
    return champ;
}

ChampFormulaire* FormulaireInscription::champ(const QString& cle) const {
    // The first field registered under a key wins, so a key must be used once per form; an unknown
    // key gives null, which _texte() and _motDePasse() turn into an empty string.
    for (const auto& [nom, champ] : _champs)
        if (nom == cle)
            return champ;
    return nullptr;
}

QString FormulaireInscription::_texte(const QString& cle) const {
    const ChampFormulaire* trouve = champ(cle);
    return trouve != nullptr ? trouve->texte().trimmed() : QString();
}

QWidget* FormulaireInscription::_choixPays() {
    const std::vector<OrdPays>& pays = OrdReglages::pays();
    if (pays.size() < 2)
        return nullptr;
    _pays = new QComboBox;
    _pays->setObjectName(QStringLiteral("choixPays"));
    _pays->setFrame(false);
    // The field's outline is the decoration's: the drop-down shows only its text and arrow.
    _pays->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent;"
                                        " padding: 1px 0; }"));
    for (const OrdPays& un : pays)
        _pays->addItem(un.nom, un.code);
    // findData() answers -1 for a code that is not listed, and max() turns that into the first
    // row. The signal is connected afterwards, so this initial choice does not write _codePays.
    _pays->setCurrentIndex(std::max(0, _pays->findData(_codePays)));
    connect(_pays, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            _codePays = _pays->itemData(index).toString();
    });
    // The decoration gets an empty label here because the real one is found by its name and given
    // to _traduire(), which lets it follow the language.
    QWidget* decoration = ordChamp(_pays, QString());
    if (auto* etiquette = decoration->findChild<QLabel*>(QStringLiteral("libelleChamp")))
        _traduire(etiquette, texte(u"Pays", u"Country", u"Land"));
    return decoration;
}

void FormulaireInscription::_champsLieu(QVBoxLayout* carte) {
    if (QWidget* pays = _choixPays())
        carte->addWidget(pays);
    carte->addWidget(
        _champ(QStringLiteral("ville"), texte(u"Ville", u"City", u"Stadt"), {.obligatoire = true}));
    carte->addWidget(_champ(QStringLiteral("adresse"), texte(u"Adresse", u"Address", u"Adresse")));
    carte->addWidget(
        _champ(QStringLiteral("telephone"), texte(u"Téléphone", u"Phone", u"Telefon"),
               {.autre = regleTelephone(), .clavier = Clavier::telephone, .obligatoire = true}));
}

void FormulaireInscription::_sectionCompte() {
    QVBoxLayout* carte = _section(texte(u"Compte", u"Account", u"Konto"));
    carte->addWidget(
        _champ(QStringLiteral("email"), texte(u"E-mail", u"E-mail", u"E-Mail"),
               {.autre = regleEmail(), .clavier = Clavier::email, .obligatoire = true}));
    carte->addWidget(_champ(
        QStringLiteral("mot_de_passe"), texte(u"Mot de passe", u"Password", u"Passwort"),
        {.aide = texte(u"8 caractères au moins", u"At least 8 characters", u"Mindestens 8 Zeichen"),
         .autre = regleLongueur(),
         .mdp = true,
         .obligatoire = true}));
    // Reads the password field at the moment the check runs, so it compares with the current
    // entry. Both sides are untrimmed: "abcdefgh" and "abcdefgh " are different. If the password
    // is changed after the confirmation was typed, the submit catches it by validating both again.
    const Regle memeMotDePasse = [this](const QString& confirmation) -> Texte {
        if (confirmation == _motDePasse())
            return {};
        return texte(u"Les deux mots de passe sont différents.", u"The two passwords do not match.",
                     u"Die beiden Passwörter stimmen nicht überein.");
    };
    carte->addWidget(
        _champ(QStringLiteral("confirmation"),
               texte(u"Confirmer le mot de passe", u"Confirm password", u"Passwort bestätigen"),
               {.autre = memeMotDePasse, .mdp = true, .obligatoire = true}));
    conditions(carte);
}

QString FormulaireInscription::_motDePasse() const {
    const ChampFormulaire* motDePasse = champ(QStringLiteral("mot_de_passe"));
    return motDePasse != nullptr ? motDePasse->texte() : QString();
}

void FormulaireInscription::conditions(QVBoxLayout* carte) {
    auto* ligne = new QWidget;
    auto* rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    _caseConditions = new QCheckBox(ligne);
    _caseConditions->setObjectName(QStringLiteral("conditions"));
    connect(_caseConditions, &QCheckBox::toggled, this,
            [this](bool coche) { _conditionsAcceptees = coche; });
    auto* libelle = new LibelleCase(_caseConditions, ligne);
    libelle->setObjectName(QStringLiteral("texteConditions"));
    libelle->setTextFormat(Qt::PlainText);
    libelle->setWordWrap(true);
    libelle->setFont(Theme::police(libelle->font(), 14));
    rangee->addWidget(_caseConditions, 0, Qt::AlignTop);
    rangee->addWidget(libelle, 1);
    carte->addWidget(ligne);
    // Registers the text without setting it: the label stays blank until retranslate() next runs,
    // unlike _traduire(), which also sets the text at once. The same holds for the main button.
    // The accessible name is set on the box because the visible text belongs to a separate label.
    _traductions.emplace_back([libelle, boite = _caseConditions](const S& s) {
        const QString texteCase =
            s.choisir(u"J'accepte les conditions d'utilisation et la politique de "
                      u"confidentialité de Sorvane.",
                      u"I accept the Sorvane terms of use and privacy policy.",
                      u"Ich akzeptiere die Nutzungsbedingungen und die Datenschutzerklärung von "
                      u"Sorvane.");
        libelle->setText(texteCase);
        boite->setAccessibleName(texteCase);
    });

    QPushButton* lien =
        espace_medecin::boutonTexte(QString(), ord_ui::bleu, QStringLiteral("open_in_new"), 18,
                                    nullptr, QStringLiteral("lireConditions"));
    connect(lien, &QPushButton::clicked, this, &FormulaireInscription::ouvrirConditions);
    _traduire(lien, texte(u"Lire les conditions", u"Read the terms", u"Bedingungen lesen"));
    carte->addWidget(lien, 0, Qt::AlignLeft);
}

void FormulaireInscription::_boutonPrincipal(Texte libelle) {
    _bouton = new OrdBoutonPrincipal(QString(),
                                     [this] { socle::sansAttendre(_envoyer(), "Inscription"); });
    _bouton->setObjectName(QStringLiteral("creerCompte"));
    _traductions.emplace_back([bouton = _bouton, libelle = std::move(libelle)](const S& s) {
        bouton->definirLibelle(libelle(s));
    });
    _colonne->insertWidget(_colonne->count() - 1, _bouton);
}

// The stored function keeps a bare pointer to the label, so the label must live as long as the
// form; removing one earlier would leave retranslate() writing to a deleted widget.
void FormulaireInscription::_traduire(QLabel* etiquette, Texte texte) {
    etiquette->setText(texte(S::of(this)));
    _traductions.emplace_back(
        [etiquette, texte = std::move(texte)](const S& s) { etiquette->setText(texte(s)); });
}

void FormulaireInscription::_traduire(QPushButton* bouton, Texte texte) {
    bouton->setText(texte(S::of(this)));
    _traductions.emplace_back(
        [bouton, texte = std::move(texte)](const S& s) { bouton->setText(texte(s)); });
}

QCoro::Task<void> FormulaireInscription::_envoyer() {
    // The form can be destroyed while the service is answering; this pointer is what tells the
    // resumed coroutine whether its members still exist.
    QPointer<FormulaireInscription> garde(this);
    if (_bouton->occupe())
        co_return;
    bool valide = true;
    // valider() stands on the left of && so that it runs for each field even after a failure. The
    // other way round, the form would mark the first wrong field and leave the later ones
    // unmarked.
    for (const auto& [cle, champ] : _champs)
        valide = champ->valider() && valide;
    if (!valide)
        co_return;
    if (!_conditionsAcceptees) {
        afficherMessage(this, conditionsNonAcceptees(S::of(this)));
        co_return;
    }
    // Set before the wait, so a second press meets the occupe() test above and returns. The
    // request is built inside the try, so a failure there also releases the button and shows a
    // message.
    _bouton->definirOccupe(true);
    std::exception_ptr erreur;
    try {
        auto envoi = _inscrire(_requete());
        co_await envoi;
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    _bouton->definirOccupe(false);
    if (!erreur) {
        // Leaving the page may bring about its deletion, so nothing of the form is used after this
        // call.
        Navigateur::revenirDepuis(this);
        co_return;
    }
    // A refusal shows in the message bar only: no field is marked, even when the service
    // names one.
    afficherMessage(this, messageErreurOrd(this, erreur));
}

void FormulaireInscription::basculerMasque() {
    _masque = !_masque;
    // One flag masks or shows the password and its confirmation together, whichever eye was
    // pressed.
    for (const auto& [cle, champ] : _champs)
        if (champ->findChild<QToolButton*>(QStringLiteral("oeil")) != nullptr)
            champ->edition()->setEchoMode(_masque ? QLineEdit::Password : QLineEdit::Normal);
    actualiserYeux();
}

void FormulaireInscription::actualiserYeux() {
    const S& s = S::of(this);
    for (QToolButton* oeil : _yeux) {
        // The icon and the tooltip name what a press will do, not the present state: the open eye
        // and "Afficher" appear while the text is hidden.
        oeil->setIcon(Icones::icone(Icones::material(_masque ? u"visibility" : u"visibility_off"),
                                    ord_ui::secondaire));
        oeil->setToolTip(_masque ? s.choisir(u"Afficher", u"Show", u"Anzeigen")
                                 : s.choisir(u"Masquer", u"Hide", u"Verbergen"));
    }
}

void FormulaireInscription::ouvrirConditions() {
    socle::sansAttendre(ouvrirLien(QPointer<QWidget>(this), adresseConditions()),
                        "Conditions d'utilisation");
}

void FormulaireInscription::retranslate() {
    const S& s = S::of(this);
    // Runs the functions in the order they were registered, then the eyes, whose tooltips are not
    // in _traductions. An override that does not call this version leaves the shared texts in the
    // old language.
    for (const auto& traduire : _traductions)
        traduire(s);
    actualiserYeux();
}

void FormulaireInscription::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}
