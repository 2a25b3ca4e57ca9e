/*
 * Records which lines of a prescription a pharmacy hands over. Lines already dispensed get a
 * read-only card, while the others get a tick box with a quantity and, where allowed, a
 * replacement. The ticked positions live in one set that basculer keeps in step with the boxes and
 * their fields. Confirming gathers the ticked lines, sends them with the PIN and the page's key,
 * and on success hands the updated record back through the navigator. After a failure the page
 * stays as it was, ready for another attempt.
 */
#include "ecrans/ordonnances/pharmacie/delivrer_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The single-number form of fromRgb ignores the alpha byte, so this six-digit value is fully
// opaque.
const QColor rougeFonce = QColor::fromRgb(0xB71C1C);

// "1. Amoxicilline 500 mg": the line's number counts from its `ordre`.
QString libelleNumerote(const LigneOrdonnance& ligne) {
    // The record counts from zero: an `ordre` of 0 is shown as "1." and 2 as "3.".
    return QString::number(ligne.ordre() + 1) + u". " + ligne.libelle();
}

// The label is found by its object name. If no child has that name the call does nothing, so
// renaming it would stop the text from being updated without any error.
void definirLibelleChamp(QWidget* champ, const QString& libelle) {
    if (auto* etiquette = champ->findChild<QLabel*>(u"libelleChamp"_s))
        etiquette->setText(libelle);
}

QString texteQuantite(const S& s) {
    return s.choisir(u"Quantité", u"Quantity", u"Menge");
}

QString texteNonSubstituable(const S& s) {
    // The no-break space in the French text keeps the colon on the same line as the word before
    // it.
    return s.choisir(u"Non substituable\u00A0: à délivrer tel quel.",
                     u"Do not substitute: dispense as prescribed.",
                     u"Nicht austauschbar: wie verordnet abgeben.");
}

} // namespace

// Builds 32 hexadecimal digits, each drawn from 0 to 15, so 11 adds "b". Since no draw exceeds one
// digit, the length is fixed, and the key carries 128 random bits from the system's generator.
QString DelivrerPage::_nouvelleCle() {
    QString cle;
    cle.reserve(32);
    QRandomGenerator* source = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        cle.append(QString::number(source->bounded(16), 16));
    return cle;
}

// The key is made once, with the page, so repeated attempts from the same page carry the same one
// while a newly opened page gets another. The body then builds the cards, ticks the open lines and
// fills in the texts, in that order, because each step uses the widgets of the one before.
DelivrerPage::DelivrerPage(Ordonnance ordonnance, QString pin, QWidget* parent)
    : QWidget(parent), _ordonnance(std::move(ordonnance)), _pin(std::move(pin)),
      _cleClient(_nouvelleCle()),
      _barre(new BarreTitre(
          [](const S& s) { return s.choisir(u"Délivrance", u"Dispensing", u"Abgabe"); },
          BarreTitre::Tete::retour, this)),
      _defilement(new ListeDefilante(u"defilement"_s, this)) {
    setObjectName(u"DelivrerPage"_s);
    ordFond(this);

    // Read before the cards are built, since it decides which kind each line gets. A record
    // without a dispensing state leaves the set empty, so its lines are all open.
    if (const std::optional<EtatDelivrance>& etat = _ordonnance.delivrance())
        _dejaDelivrees = etat->lignesDelivrees();

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_barre);
    disposition->addWidget(_defilement, 1);

    auto* contenu = new QWidget;
    contenu->setObjectName(u"contenu"_s);
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);

    // The heading: patient, doctor, the round when there are refills or earlier
    // dispensings, then what to do.
    auto* entete = new QWidget;
    auto* colonneEntete = new QVBoxLayout(entete);
    colonneEntete->setContentsMargins(0, 0, 0, 0);
    colonneEntete->setSpacing(4);
    if (const std::optional<PatientOrdonnance>& patient = _ordonnance.patient())
        colonneEntete->addWidget(ordTexte(patient->nom(), entete, u"patient"_s, QFont::Bold));
    colonneEntete->addWidget(
        ordTexte(u"Dr "_s + _ordonnance.medecin().nomComplet(), entete, u"medecin"_s));
    // The round label is created just when the state exists, which is why retranslate can read the
    // state without a further check once it has found the label. With no refills and an empty
    // history there is no label.
    if (const std::optional<EtatDelivrance>& etat = _ordonnance.delivrance();
        etat && (etat->renouvellements() > 0 || !etat->historique().empty())) {
        _tour = ordTexte({}, entete, u"tour"_s, QFont::DemiBold);
        colonneEntete->addWidget(_tour);
    }
    _consigne = ordTexte({}, entete, u"consigne"_s);
    colonneEntete->addSpacing(4);
    colonneEntete->addWidget(_consigne);
    auto* carteEntete = new OrdCarte(entete);
    carteEntete->setObjectName(u"entete"_s);
    _colonne->addWidget(carteEntete);

    const std::vector<LigneOrdonnance>& lignes = _ordonnance.lignes();
    _aDelivrer.reserve(lignes.size());
    // Two numbers identify a line. The position is its index in the record's list and names the
    // card and the tick; `ordre` is the number the service knows. With `ordre` values 0 and 2, the
    // second card is "ligne1" but reads "3.".
    for (std::size_t position = 0; position < lignes.size(); ++position) {
        QWidget* carte = _dejaDelivrees.contains(lignes[position].ordre())
                             ? _ligneDejaDelivree(position)
                             : _ligneADelivrer(position);
        carte->setObjectName(u"ligne%1"_s.arg(position));
        _colonne->addWidget(carte);
    }
    // Every open line starts ticked; the fields show as their line is ticked.
    for (Ligne& ligne : _aDelivrer)
        basculer(ligne, true);

    // The click handler is an ordinary function and cannot wait, so the coroutine is started
    // through sansAttendre, with a description of the task.
    _confirmerBouton = new OrdBoutonPrincipal(
        QString(), [this] { socle::sansAttendre(_confirmer(), "Confirmation d'une délivrance"); });
    _confirmerBouton->setObjectName(u"confirmer"_s);
    _colonne->addSpacing(4);
    _colonne->addWidget(_confirmerBouton);
    _colonne->addStretch(1);
    _defilement->definirContenu(contenu);
    // Comes last: the labels were created empty, and this call uses the heading, the lines and the
    // button together.
    retranslate();
}

// Builds the card of a line that can still be dispensed and appends its widgets to _aDelivrer. The
// optional widgets exist just when the line calls for them, and the code that uses them later
// tests their pointers first.
QWidget* DelivrerPage::_ligneADelivrer(std::size_t position) {
    const LigneOrdonnance& source = _ordonnance.lignes()[position];
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);

    Ligne ligne;
    ligne.position = position;
    ligne.coche = new QCheckBox(libelleNumerote(source), contenu);
    ligne.coche->setObjectName(u"coche"_s);
    ligne.coche->setFont(Theme::police(ligne.coche->font(), 15, QFont::DemiBold));
    colonne->addWidget(ligne.coche);

    // The details under the label, each when it has something to say.
    auto* details = new QWidget(contenu);
    auto* colonneDetails = new QVBoxLayout(details);
    // The details line up with the label, past the box.
    const int retrait = ligne.coche->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                        ligne.coche->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    colonneDetails->setContentsMargins(retrait, 0, 0, 0);
    colonneDetails->setSpacing(2);
    if (!source.dci().isEmpty())
        colonneDetails->addWidget(ordTexte(source.dci(), details, u"dci"_s));
    if (!source.posologie().isEmpty())
        colonneDetails->addWidget(ordTexte(source.posologie(), details, u"posologie"_s));
    // Without a prescribed quantity there is no such label, though the input for the dispensed
    // quantity is still created, empty.
    if (!source.quantite().isEmpty()) {
        ligne.quantitePrescrite = ordTexte({}, details, u"quantitePrescrite"_s);
        ordColorer(ligne.quantitePrescrite, ord_ui::secondaire);
        colonneDetails->addWidget(ligne.quantitePrescrite);
    }
    if (source.nonSubstituable()) {
        ligne.nonSubstituable = ordTexte({}, details, u"nonSubstituable"_s, QFont::DemiBold);
        ordColorer(ligne.nonSubstituable, rougeFonce);
        colonneDetails->addWidget(ligne.nonSubstituable);
    }

    // Starts with the prescribed quantity, so the pharmacist changes it just when a different
    // amount is handed over.
    ligne.quantite = new QLineEdit(source.quantite());
    ligne.quantite->setObjectName(u"quantite"_s);
    ligne.quantite->setMaxLength(80);
    ligne.champQuantite = ordChamp(ligne.quantite, QString());
    ligne.champQuantite->setObjectName(u"champQuantite"_s);
    colonneDetails->addSpacing(6);
    colonneDetails->addWidget(ligne.champQuantite);
    // A line that must not be substituted has no replacement field at all, and _confirmer sends an
    // empty replacement for it.
    if (!source.nonSubstituable()) {
        ligne.remplacement = new QLineEdit;
        ligne.remplacement->setObjectName(u"remplacement"_s);
        ligne.remplacement->setMaxLength(255);
        ligne.champRemplacement = ordChamp(ligne.remplacement, QString());
        ligne.champRemplacement->setObjectName(u"champRemplacement"_s);
        colonneDetails->addWidget(ligne.champRemplacement);
    }
    colonne->addWidget(details);

    // Taken before the line is appended, so it is the index the line is about to get. The handler
    // keeps this index and not a reference, because the local object ends with this method and the
    // list holds a copy. If the first line is already dispensed, the second has position 1 but
    // index 0.
    const std::size_t indice = _aDelivrer.size();
    connect(ligne.coche, &QCheckBox::toggled, this,
            [this, indice](bool cochee) { basculer(_aDelivrer[indice], cochee); });
    _aDelivrer.push_back(ligne);
    return new OrdCarte(contenu);
}

// Shows a line that was dispensed earlier. It gets no entry in _aDelivrer, so it can be neither
// ticked nor sent.
QWidget* DelivrerPage::_ligneDejaDelivree(std::size_t position) {
    const LigneOrdonnance& source = _ordonnance.lignes()[position];
    auto* contenu = new QWidget;
    auto* ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    auto* icone = new QLabel(contenu);
    // The device pixel ratio is passed so that the icon is drawn sharp on high-density screens.
    icone->setPixmap(
        Icones::pixmap(Icones::material(u"check_circle"), 24, Theme::vert, devicePixelRatioF()));
    icone->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    ligne->addWidget(icone);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    QLabel* libelle = ordTexte(libelleNumerote(source), contenu, u"libelle"_s);
    ordColorer(libelle, ord_ui::secondaire);
    colonne->addWidget(libelle);
    QLabel* deja = ordTexte({}, contenu, u"dejaDelivree"_s, QFont::DemiBold);
    ordColorer(deja, Theme::vert);
    colonne->addWidget(deja);
    // Kept in a list because its text depends on the language and is set by retranslate.
    _dejaLibelles.push_back(deja);
    ligne->addLayout(colonne, 1);
    return new OrdCarte(contenu);
}

// Applies a tick to the set, the box and the fields. It is called by the constructor and by the
// box's own signal. Repeating the same value is harmless, since inserting or erasing a position
// twice leaves the set unchanged.
void DelivrerPage::basculer(Ligne& ligne, bool cochee) {
    if (cochee)
        _choisies.insert(ligne.position);
    else
        _choisies.erase(ligne.position);
    // When the box itself sent the change it already has the right state and this is skipped. In
    // the constructor the box is still empty, so it is ticked here with its signals blocked;
    // otherwise the change would call this method again.
    if (ligne.coche->isChecked() != cochee) {
        const QSignalBlocker bloque(ligne.coche);
        ligne.coche->setChecked(cochee);
    }
    // Hidden fields keep their text for when the line is ticked again.
    ligne.champQuantite->setVisible(cochee);
    if (ligne.champRemplacement != nullptr)
        ligne.champRemplacement->setVisible(cochee);
}

void DelivrerPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Sets the texts that depend on the language, at construction and after each language change. What
// the pharmacist typed is left alone, because just the labels around the inputs are rewritten.
void DelivrerPage::retranslate() {
    const S& s = S::of(this);
    if (_tour != nullptr) {
        const EtatDelivrance& etat = *_ordonnance.delivrance();
        _tour->setText(libelleTour(s, etat.tourCourant(), etat.renouvellements()));
    }
    _consigne->setText(s.choisir(u"Cochez les médicaments que vous délivrez maintenant. Les "
                                 u"autres restent à délivrer, ici ou dans une autre pharmacie.",
                                 u"Tick the medicines you are dispensing now. The others remain "
                                 u"open, here or at another pharmacy.",
                                 u"Haken Sie die Arzneimittel an, die Sie jetzt abgeben. Die "
                                 u"übrigen bleiben offen, hier oder in einer anderen Apotheke."));
    for (const Ligne& ligne : _aDelivrer) {
        const LigneOrdonnance& source = _ordonnance.lignes()[ligne.position];
        // The quantity itself is shown as written in the record; just the word before it is
        // translated.
        if (ligne.quantitePrescrite != nullptr)
            ligne.quantitePrescrite->setText(texteQuantite(s) + u" : " + source.quantite());
        if (ligne.nonSubstituable != nullptr)
            ligne.nonSubstituable->setText(texteNonSubstituable(s));
        definirLibelleChamp(
            ligne.champQuantite,
            s.choisir(u"Quantité délivrée", u"Quantity dispensed", u"Abgegebene Menge"));
        if (ligne.champRemplacement != nullptr)
            definirLibelleChamp(ligne.champRemplacement,
                                s.choisir(u"Remplacé par (générique…), facultatif",
                                          u"Replaced by (generic…), optional",
                                          u"Ersetzt durch (Generikum …), optional"));
    }
    for (QLabel* deja : _dejaLibelles)
        deja->setText(s.choisir(u"Déjà délivrée", u"Already dispensed", u"Bereits abgegeben"));
    _confirmerBouton->definirLibelle(
        s.choisir(u"Confirmer la délivrance", u"Confirm dispensing", u"Abgabe bestätigen"));
}

// Checks, gathers, sends, then reports. Nothing is changed on the page before the request starts
// except the busy state, so a failure needs no undoing.
QCoro::Task<void> DelivrerPage::_confirmer() {
    // A second press while a request is running ends here, before a list is built.
    if (_occupe)
        co_return;
    const S& s = S::of(this);
    if (_choisies.empty()) {
        afficherMessage(this, s.choisir(u"Choisissez au moins un médicament.",
                                        u"Choose at least one medicine.",
                                        u"Wählen Sie mindestens ein Arzneimittel."));
        co_return;
    }
    // The ticked lines in the record's order, each with its number as received.
    PharmaApi::Json lignes = PharmaApi::Json::array();
    // Walks the cards and not the set of ticks, since the texts to send are held by the cards'
    // inputs.
    for (const Ligne& ligne : _aDelivrer) {
        if (!_choisies.contains(ligne.position))
            continue;
        const LigneOrdonnance& source = _ordonnance.lignes()[ligne.position];
        // Surrounding spaces are removed, so a field holding just blanks is sent as an empty
        // string, like a line without a replacement.
        const QString substitut = ligne.remplacement != nullptr && !source.nonSubstituable()
                                      ? ligne.remplacement->text().trimmed()
                                      : QString();
        // The number goes out unchanged: the line shown as "3." is sent with `ordre` 2.
        lignes.push_back({{"ordre", source.ordre()},
                          {"quantite", ligne.quantite->text().trimmed().toStdString()},
                          {"substitue_par", substitut.toStdString()}});
    }

    QPointer<DelivrerPage> garde(this);
    _occupe = true;
    _confirmerBouton->definirOccupe(true);
    // These copies belong to the coroutine and outlive the page, so the request does not depend on
    // members that vanish if the page is closed during the wait.
    const QString id = _ordonnance.id();
    const QString pin = _pin;
    const QString cle = _cleClient;
    std::optional<Ordonnance> apres;
    std::exception_ptr erreur;
    try {
        // The list is moved into the request, so a later attempt builds it again from the ticks
        // and texts at that moment.
        auto requete = PharmaApi::delivrer(id, pin, std::move(lignes), cle);
        apres = co_await std::move(requete);
    } catch (...) {
        // The error is kept and handled further down, so that success and failure both pass the
        // same checks on the page first.
        erreur = std::current_exception();
    }
    // A page closed meanwhile shows nothing and hands nothing back.
    if (!garde)
        co_return;
    // The page may still exist without being a page of the navigator any longer. In that case
    // there is nothing to report to or to remove, and the coroutine stops.
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr || navigateur->pageContenant(this) != this)
        co_return;
    _occupe = false;
    _confirmerBouton->definirOccupe(false);
    // Fetched again because the language may have changed during the wait.
    const S& langue = S::of(this);
    if (erreur) {
        // Ticks and texts stay, and the next attempt sends the same key.
        afficherMessage(this, messageErreurOrd(langue, erreur));
        co_return;
    }
    afficherMessage(this, langue.choisir(u"Délivrance enregistrée.", u"Dispensing recorded.",
                                         u"Abgabe gespeichert."));
    // The caller must read the result as std::optional<Ordonnance>, the exact type stored in the
    // QVariant; asking for a plain Ordonnance would not find it. The page is not used after this
    // call.
    navigateur->retirer(this, QVariant::fromValue(std::optional<Ordonnance>(std::move(*apres))));
}
