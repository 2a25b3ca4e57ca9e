/*
 * Edits the prescription draft and issues it, through the server or, without network, on this PC.
 * Inputs write to the draft at once and start a timer that saves it later, while adding, moving or
 * deleting a line saves immediately. rafraichir() derives buttons, segments, counters and cards
 * from the draft; the text inputs are filled separately so that typing is not disturbed. The cards
 * must keep the order of the draft's lines. Operations that touch the page after waiting for a
 * dialog, another page or the server hold a QPointer and test it first, because the page may be
 * closed meanwhile.
 */
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/carte_ligne.h"
#include "ecrans/ordonnances/editeur/choisir_medicament_page.h"
#include "ecrans/ordonnances/editeur/editeur_commun.h"
#include "ecrans/ordonnances/editeur/modeles_page.h"
#include "ecrans/ordonnances/editeur/ordonnance_page.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/disposition_flux.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;
using editeur_ordonnance::CarteLigne;
using Json = nlohmann::ordered_json;

namespace {

// The "valeur" property holds the value stored in the draft, whatever language the button shows.
// Click handlers and rafraichir() read the property, never the text. An empty value stands for no
// choice.
QPushButton* boutonSegment(const QString& valeur, QWidget* parent) {
    auto* bouton = new QPushButton(parent);
    bouton->setObjectName(valeur.isEmpty() ? u"segmentAucun"_s : u"segment_"_s + valeur);
    bouton->setProperty("valeur", valeur);
    bouton->setCheckable(true);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

QPushButton* boutonAction(const QString& nom, QStringView glyphe, bool contour, QWidget* parent) {
    auto* bouton = new QPushButton(parent);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setIcon(Icones::icone(Icones::material(glyphe), ord_ui::bleu));
    bouton->setIconSize(QSize(18, 18));
    bouton->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: %1; border-radius: 18px; padding: 8px 14px;"
            " color: %2; font-weight: 600; background: transparent; }"
            " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, 156, 20); }")
            .arg(contour ? u"1px solid #79747E"_s : u"none"_s, ord_ui::bleu.name()));
    return bouton;
}

QToolButton* boutonRond(const QString& nom, QStringView glyphe, QWidget* parent) {
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(nom);
    bouton->setAutoRaise(true);
    bouton->setStyleSheet(styleBoutonBarreTitre());
    bouton->setIcon(Icones::icone(Icones::material(glyphe), ord_ui::bleu));
    bouton->setIconSize(QSize(24, 24));
    bouton->setFixedSize(44, 44);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

// An exception_ptr can only be inspected by throwing it again, so the type and code are read in a
// handler. The pointer must not be null; _emettre() asks only when no prescription was obtained,
// and then its handler has stored an error.
bool estReseau(const std::exception_ptr& erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const OrdErreur& e) {
        return e.code() == u"reseau";
    } catch (...) {
        return false;
    }
}

// Works like estReseau() and has the same precondition, which _envoyer() meets because it calls
// this only after its first attempt has thrown.
bool estConditions(const std::exception_ptr& erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const OrdErreur& e) {
        return e.code() == u"conditions_a_accepter";
    } catch (...) {
        return false;
    }
}

} // namespace

EditeurOrdonnancePage::EditeurOrdonnancePage(QWidget* parent)
    : QWidget(parent), _brouillon(OrdBrouillon::instance()), _minuterie(new QTimer(this)) {
    setObjectName(QStringLiteral("EditeurOrdonnancePage"));
    // Starting a running timer restarts its delay, so a burst of keystrokes leads to one save,
    // delaiEnregistrementMs after the last change.
    _minuterie->setSingleShot(true);
    _minuterie->setInterval(delaiEnregistrementMs);
    connect(_minuterie, &QTimer::timeout, this, [this] {
        socle::sansAttendre(_brouillon.enregistrer(), "Enregistrement du brouillon");
    });
    // The order matters: construire() makes the widgets that the next two calls fill, and
    // rafraichir() then shows the progress page because _charge is still false. charger() comes
    // last since its task starts running at once and may go on to use all of them.
    construire();
    retranslate();
    rafraichir();
    socle::sansAttendre(PosteHorsLigne::lire(), "Lecture du poste");
    socle::sansAttendre(charger(), "Chargement du brouillon");
}

// Stopping the timer would lose the changes it was waiting to save, so they are saved here
// instead. A page closed before the draft was loaded starts no save.
EditeurOrdonnancePage::~EditeurOrdonnancePage() {
    _minuterie->stop();
    if (_charge)
        socle::sansAttendre(_brouillon.enregistrer(), "Enregistrement du brouillon");
}

// Most visible texts are left empty here and set by retranslate(), so that a change of language
// goes through the same code as the first display.
void EditeurOrdonnancePage::construire() {
    ordFond(this, ord_ui::fondGris);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    _barre = new BarreTitre(
        [](const S& s) {
            return s.choisir(u"Nouvelle ordonnance", u"New prescription", u"Neues Rezept");
        },
        BarreTitre::Tete::retour, this);
    _actionModele = _barre->ajouterAction(u"bookmark_add", QStringLiteral("enregistrerModele"));
    _actionVider = _barre->ajouterAction(u"cleaning_services", QStringLiteral("viderBrouillon"));
    connect(_actionModele, &QToolButton::clicked, this,
            [this] { socle::sansAttendre(_enregistrerModele(), "Enregistrement du modèle"); });
    connect(_actionVider, &QToolButton::clicked, this,
            [this] { socle::sansAttendre(_vider(), "Vidage du brouillon"); });
    disposition->addWidget(_barre);

    // The waiting page is added first and the editor second; rafraichir() selects them by the
    // indexes 0 and 1.
    _pile = new QStackedWidget(this);
    auto* attente = new QWidget;
    auto* centre = new QVBoxLayout(attente);
    _attente = new IndicateurProgression(attente);
    centre->addWidget(_attente, 0, Qt::AlignCenter);
    _pile->addWidget(attente);

    _defilement = new ListeDefilante(QStringLiteral("defilementEditeur"), nullptr, 32);
    _contenu = new QWidget;
    _contenu->setObjectName(QStringLiteral("contenuEditeur"));
    _contenu->setAutoFillBackground(false);
    _colonne = new QVBoxLayout(_contenu);
    _colonne->setSpacing(0);
    _defilement->definirContenu(_contenu);
    _defilement->viewport()->setAutoFillBackground(false);
    _pile->addWidget(_defilement);
    disposition->addWidget(_pile, 1);

    // Patient.
    _titrePatient = new OrdTitreSection(QString(), _contenu);
    _colonne->addWidget(_titrePatient);
    auto* patient = new QWidget;
    auto* lignesPatient = new QVBoxLayout(patient);
    lignesPatient->setContentsMargins(0, 0, 0, 0);
    lignesPatient->setSpacing(12);
    _nom = new QLineEdit;
    _nom->setObjectName(QStringLiteral("nomPatient"));
    _champNom = ordChamp(_nom, QString());
    lignesPatient->addWidget(_champNom);

    auto* rangeeAge = new QHBoxLayout;
    rangeeAge->setSpacing(12);
    _age = new QLineEdit;
    _age->setObjectName(QStringLiteral("agePatient"));
    _age->setMaxLength(3);
    // The validator and the length limit allow 0 to 999 or nothing. An empty field passes on
    // purpose: _majPatient() reads it as no age.
    _age->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), _age));
    _age->setInputMethodHints(Qt::ImhDigitsOnly);
    _champAge = ordChamp(_age, QString());
    rangeeAge->addWidget(_champAge, 1);
    auto* unites = new QWidget;
    unites->setObjectName(QStringLiteral("segments"));
    unites->setStyleSheet(ordStyleSegments());
    auto* ligneUnites = new QHBoxLayout(unites);
    ligneUnites->setContentsMargins(0, 0, 0, 0);
    ligneUnites->setSpacing(0);
    _unites = new QButtonGroup(this);
    _ans = boutonSegment(u"ans"_s, unites);
    _mois = boutonSegment(u"mois"_s, unites);
    for (QPushButton* segment : {_ans, _mois}) {
        _unites->addButton(segment);
        ligneUnites->addWidget(segment);
    }
    rangeeAge->addWidget(unites, 0, Qt::AlignBottom);
    lignesPatient->addLayout(rangeeAge);

    auto* rangeePoids = new QHBoxLayout;
    rangeePoids->setSpacing(12);
    _poids = new QLineEdit;
    _poids->setObjectName(QStringLiteral("poidsPatient"));
    _poids->setMaxLength(6);
    // This limits the characters, not the form: "1,2,3" can be typed, but _majPatient() cannot
    // convert it and stores no weight.
    _poids->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), _poids));
    _poids->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // retranslate() sets the real help text later through libellerChamp(), which writes only to a
    // help label that already exists.
    _champPoids = ordChamp(_poids, QString(), QStringLiteral(" "));
    rangeePoids->addWidget(_champPoids, 1);
    auto* sexes = new QWidget;
    sexes->setObjectName(QStringLiteral("segments"));
    sexes->setStyleSheet(ordStyleSegments());
    auto* ligneSexes = new QHBoxLayout(sexes);
    ligneSexes->setContentsMargins(0, 0, 0, 0);
    ligneSexes->setSpacing(0);
    _sexes = new QButtonGroup(this);
    // The empty value is the "–" segment: it lets the user take back a choice, which an exclusive
    // group does not otherwise permit.
    for (const QString& valeur : {u"F"_s, u"M"_s, QString()}) {
        QPushButton* segment = boutonSegment(valeur, sexes);
        segment->setText(valeur.isEmpty() ? u"–"_s : valeur);
        _sexes->addButton(segment);
        ligneSexes->addWidget(segment);
    }
    rangeePoids->addWidget(sexes, 0, Qt::AlignTop);
    lignesPatient->addLayout(rangeePoids);
    _colonne->addWidget(new OrdCarte(patient));

    connect(_nom, &QLineEdit::textChanged, this, &EditeurOrdonnancePage::_majPatient);
    connect(_age, &QLineEdit::textChanged, this, &EditeurOrdonnancePage::_majPatient);
    connect(_poids, &QLineEdit::textChanged, this, &EditeurOrdonnancePage::_majPatient);
    // buttonClicked comes from a click, not from setChecked(), so the refresh at the end can check
    // the segments again without calling this handler in a loop.
    connect(_unites, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* bouton) {
        // The patient is replaced as a whole, so the other fields are copied from the draft. The
        // values are given by position and must follow the order of the members: name, age, age
        // unit, weight, sex.
        PatientOrdonnance::Champs champs{_brouillon.patient().nom(), _brouillon.patient().age(),
                                         bouton->property("valeur").toString(),
                                         _brouillon.patient().poidsKg(),
                                         _brouillon.patient().sexe()};
        _brouillon.definirPatient(PatientOrdonnance(std::move(champs)));
        _modifie(true);
    });
    connect(_sexes, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* bouton) {
        const QString valeur = bouton->property("valeur").toString();
        const PatientOrdonnance& actuel = _brouillon.patient();
        // The "–" segment is stored as no value rather than as an empty text; rafraichir() maps it
        // back.
        PatientOrdonnance::Champs champs{
            actuel.nom(), actuel.age(), actuel.ageUnite(), actuel.poidsKg(),
            valeur.isEmpty() ? std::nullopt : std::optional<QString>(valeur)};
        _brouillon.definirPatient(PatientOrdonnance(std::move(champs)));
        _modifie(true);
    });

    // Lines.
    _titreLignes = new OrdTitreSection(QString(), _contenu);
    _colonne->addWidget(_titreLignes);
    // The cards have a layout of their own, so the index of a card in it equals the position of
    // its line. In the outer column the sections above would shift the count.
    _dispositionCartes = new QVBoxLayout;
    _dispositionCartes->setSpacing(0);
    _colonne->addLayout(_dispositionCartes);

    auto* boutons = new QWidget;
    auto* flux = new DispositionFlux(boutons, 8, 8);
    _boutonMedicament = boutonAction(u"ajouterMedicament"_s, u"medication", true, boutons);
    _boutonLibre = boutonAction(u"ligneLibre"_s, u"notes", false, boutons);
    _boutonModele = boutonAction(u"utiliserModele"_s, u"bookmarks", false, boutons);
    flux->addWidget(_boutonMedicament);
    flux->addWidget(_boutonLibre);
    flux->addWidget(_boutonModele);
    _colonne->addWidget(boutons);
    _colonne->addSpacing(12);
    connect(_boutonMedicament, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_ajouterMedicament(), "Ajout d'un médicament"); });
    connect(_boutonLibre, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_ajouterLigneLibre(), "Ajout d'une ligne libre"); });
    connect(_boutonModele, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_utiliserModele(), "Import d'un modèle"); });

    // Refills.
    auto* renouvellements = new QWidget;
    auto* ligneRenouvellements = new QHBoxLayout(renouvellements);
    ligneRenouvellements->setContentsMargins(0, 0, 0, 0);
    ligneRenouvellements->setSpacing(4);
    _libelleRenouvellements = editeur_commun::etiquette(
        renouvellements, QStringLiteral("libelleRenouvellements"), 15, Qt::black);
    ligneRenouvellements->addWidget(_libelleRenouvellements, 1);
    _moins = boutonRond(u"moins"_s, u"remove_circle_outline", renouvellements);
    _nombreRenouvellements = editeur_commun::etiquette(
        renouvellements, QStringLiteral("nombreRenouvellements"), 16, Qt::black, QFont::DemiBold);
    _nombreRenouvellements->setWordWrap(false);
    _nombreRenouvellements->setAlignment(Qt::AlignCenter);
    _nombreRenouvellements->setMinimumWidth(24);
    _plus = boutonRond(u"plus"_s, u"add_circle_outline", renouvellements);
    ligneRenouvellements->addWidget(_moins);
    ligneRenouvellements->addWidget(_nombreRenouvellements);
    ligneRenouvellements->addWidget(_plus);
    _colonne->addWidget(new OrdCarte(renouvellements, {16, 6, 8, 6}));
    // The clamp holds the range even if a click arrives while a button should be disabled: from 0,
    // a step of -1 stays at 0, and at renouvellementsMax a step of 1 changes nothing.
    auto changerRenouvellements = [this](int pas) {
        const int nombre = std::clamp(_brouillon.renouvellements() + pas, 0, renouvellementsMax);
        _brouillon.definirRenouvellements(nombre);
        _modifie(true);
    };
    connect(_moins, &QToolButton::clicked, this,
            [changerRenouvellements] { changerRenouvellements(-1); });
    connect(_plus, &QToolButton::clicked, this,
            [changerRenouvellements] { changerRenouvellements(1); });

    _texteManque =
        editeur_commun::etiquette(_contenu, QStringLiteral("manque"), 14, ord_ui::secondaire);
    _texteManque->setContentsMargins(4, 0, 4, 8);
    _colonne->addWidget(_texteManque);
    _bouton = new OrdBoutonPrincipal(QString(), {}, _contenu);
    _bouton->setObjectName(QStringLiteral("emettre"));
    _colonne->addWidget(_bouton);
    _indice = editeur_commun::etiquette(_contenu, QStringLiteral("indice"), 13, ord_ui::secondaire);
    _indice->setAlignment(Qt::AlignCenter);
    _indice->setContentsMargins(8, 12, 8, 0);
    _colonne->addWidget(_indice);
    _colonne->addStretch();

    // The hint depends on both the registered computer and the signed-in doctor, and either may
    // change while the page is open.
    PosteHorsLigne::poste().ecouter(this, [this] { actualiserIndice(); });
    OrdSession::instance().medecin().ecouter(this, [this] { actualiserIndice(); });
}

QCoro::Task<void> EditeurOrdonnancePage::charger() {
    QPointer<EditeurOrdonnancePage> moi(this);
    OrdBrouillon& brouillon = _brouillon;
    co_await brouillon.charger();
    if (!moi)
        co_return;
    // The inputs are filled before the page is shown. _charge has to be true before the refresh,
    // which otherwise stays on the progress page and returns before making any card.
    remplirPatient();
    _charge = true;
    rafraichir();
}

void EditeurOrdonnancePage::remplirPatient() {
    const PatientOrdonnance& patient = _brouillon.patient();
    // Without the blockers, setting the name would run _majPatient() while the age and weight
    // inputs still hold their former text. That would overwrite the draft's values before the next
    // two lines could show them.
    const QSignalBlocker a(_nom), b(_age), c(_poids);
    _nom->setText(patient.nom());
    _age->setText(patient.age() ? QString::number(*patient.age()) : QString());
    _poids->setText(patient.poidsKg() ? _formatPoids(*patient.poidsKg()) : QString());
}

QString EditeurOrdonnancePage::_formatPoids(double poids) {
    // A whole weight is written without decimals: 70.0 gives "70", while 12.5 falls through and
    // gives "12,5". Below 1e15 a whole double is exact and fits in qint64, so the cast loses
    // nothing.
    if (std::isfinite(poids) && poids == std::floor(poids) && std::abs(poids) < 1e15)
        return QString::number(static_cast<qint64>(poids));
    // The shortest form has just enough digits to read back as the same double. _majPatient()
    // turns the comma into a point again when it reads the field.
    return QString::number(poids, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

// Reports only the first thing missing, in the order of the page. With a name but neither age nor
// lines, the message asks for the age. No value means that the draft can be issued.
std::optional<QString> EditeurOrdonnancePage::_manque() const {
    const S& s = S::of(this);
    if (_brouillon.patient().nom().trimmed().isEmpty())
        return s.choisir(u"Indiquez le nom du patient.", u"Enter the patient’s name.",
                         u"Geben Sie den Namen des Patienten ein.");
    if (!_brouillon.patient().age().has_value())
        return s.choisir(u"Indiquez l’âge du patient.", u"Enter the patient’s age.",
                         u"Geben Sie das Alter des Patienten ein.");
    if (_brouillon.lignes().empty())
        return s.choisir(u"Ajoutez au moins un médicament.", u"Add at least one medicine.",
                         u"Fügen Sie mindestens ein Arzneimittel hinzu.");
    return std::nullopt;
}

void EditeurOrdonnancePage::_modifie(bool rafraichir) {
    // Every change restarts the delay, whether or not the page is refreshed. The cards can thus
    // have their text saved without a rebuild at each keystroke.
    _minuterie->start();
    if (rafraichir)
        this->rafraichir();
}

void EditeurOrdonnancePage::_majPatient() {
    const PatientOrdonnance& actuel = _brouillon.patient();
    // The copy keeps the age unit and the sex, which belong to the segments and not to these three
    // inputs.
    PatientOrdonnance::Champs champs{actuel.nom(), actuel.age(), actuel.ageUnite(),
                                     actuel.poidsKg(), actuel.sexe()};
    champs.nom = _nom->text();
    bool lu = false;
    // An empty field fails to convert and clears the age; "07" is read as 7.
    const int age = _age->text().trimmed().toInt(&lu);
    champs.age = lu ? std::optional<int>(age) : std::nullopt;
    const double poids = _poids->text().trimmed().replace(u',', u'.').toDouble(&lu);
    champs.poidsKg = lu && std::isfinite(poids) ? std::optional<double>(poids) : std::nullopt;
    _brouillon.definirPatient(PatientOrdonnance(std::move(champs)));
    // The refresh is needed because the name and age decide whether the button may issue. It
    // leaves the text inputs alone, so the cursor stays where the user is typing.
    _modifie(true);
}

// Can be called at any time and as often as needed: it reads the draft and does not change it.
// Before the draft is loaded it only shows the progress page and hides the two actions of the
// title bar.
void EditeurOrdonnancePage::rafraichir() {
    _pile->setCurrentIndex(_charge ? 1 : 0);
    _actionModele->setVisible(_charge && !_brouillon.lignes().empty());
    _actionVider->setVisible(_charge && !_brouillon.vide());
    if (!_charge)
        return;
    synchroniserCartes();

    // A unit other than "mois" shows as years. Checking one segment unchecks the other, as they
    // share an exclusive group.
    const PatientOrdonnance& patient = _brouillon.patient();
    (patient.ageUnite() == u"mois" ? _mois : _ans)->setChecked(true);
    // A missing sex becomes an empty text, which equals the value of the "–" segment, so that one
    // gets checked.
    const QString sexe = patient.sexe().value_or(QString());
    for (QAbstractButton* segment : _sexes->buttons())
        if (segment->property("valeur").toString() == sexe)
            segment->setChecked(true);

    const int renouvellements = _brouillon.renouvellements();
    _nombreRenouvellements->setText(QString::number(renouvellements));
    _moins->setEnabled(renouvellements > 0);
    _plus->setEnabled(renouvellements < renouvellementsMax);

    // The same result drives both the text and the button: while something is missing the button
    // has no action, so _emettre() can only be started from it with a complete draft.
    const std::optional<QString> manque = _manque();
    _texteManque->setVisible(manque.has_value());
    _texteManque->setText(manque.value_or(QString()));
    if (manque.has_value())
        _bouton->definirAction({});
    else
        _bouton->definirAction([this] { socle::sansAttendre(_emettre(), "Émission"); });
    _bouton->definirOccupe(_envoi);
}

void EditeurOrdonnancePage::synchroniserCartes() {
    std::vector<LigneOrdonnance>& lignes = _brouillon.lignes();
    // The lines changed behind the editor's back (another screen): start the cards again.
    bool accord = _cartes.size() <= lignes.size();
    // The cards must match the first lines of the draft by the label noted when each card was
    // made. Two cards for three lines are fine if the first two labels agree: both stay and one
    // card is added below. More cards than lines, or a different label, discards them all.
    for (std::size_t i = 0; accord && i < _cartes.size(); ++i)
        accord = _cartes[i]->property("libelle").toString() == lignes[i].libelle();
    if (!accord)
        retirerCartes();
    // The callbacks receive the position from the card at the moment of use, because it changes
    // when lines are moved or deleted; a position captured here would go stale.
    const CarteLigne::Rappels rappels{
        .modifie = [this](bool rafraichir) { _modifie(rafraichir); },
        .supprimer =
            [this](int position) {
                socle::sansAttendre(_supprimerLigne(position), "Suppression d'une ligne");
            },
        .monter =
            [this](int position) {
                socle::sansAttendre(_deplacer(position, -1), "Déplacement d'une ligne");
            },
        .descendre =
            [this](int position) {
                socle::sansAttendre(_deplacer(position, 1), "Déplacement d'une ligne");
            },
    };
    while (_cartes.size() < lignes.size()) {
        const int position = static_cast<int>(_cartes.size());
        auto* carte = new CarteLigne(_brouillon, position, rappels, _contenu);
        // The new card is not in _cartes yet, so the size is still the index of its line. The
        // label noted here is what the check above compares on the next refresh.
        carte->setProperty("libelle", lignes[_cartes.size()].libelle());
        _cartes.push_back(carte);
    }
    const int nombre = static_cast<int>(_cartes.size());
    for (int i = 0; i < nombre; ++i) {
        CarteLigne* carte = _cartes[static_cast<std::size_t>(i)];
        // Positions are given again on each pass, since a deletion or move shifts the neighbours.
        // With three lines the first may only go down, the middle one both ways and the last only
        // up; a single line cannot move.
        carte->placer(i, i > 0, i < nombre - 1);
        // Only a card out of place is laid out again, and the widget itself is kept, with its text
        // and cursor. A new card is not in the layout, gives -1 and is inserted at its position.
        if (_dispositionCartes->indexOf(carte) != i) {
            _dispositionCartes->removeWidget(carte);
            _dispositionCartes->insertWidget(i, carte);
        }
        carte->show();
    }
}

void EditeurOrdonnancePage::retirerCartes() {
    for (CarteLigne* carte : _cartes) {
        // The card lives on until the event loop deletes it. Detaching it first keeps a late event
        // from writing into a line that now belongs to another card.
        carte->placer(-1, false, false);
        _dispositionCartes->removeWidget(carte);
        carte->hide();
        carte->deleteLater();
    }
    _cartes.clear();
}

QCoro::Task<void> EditeurOrdonnancePage::enregistrerStructure() {
    // The change is shown before the save is awaited, so the page does not wait for storage.
    // Callers must have finished changing the lines, and the cards where these move, before this
    // call.
    rafraichir();
    OrdBrouillon& brouillon = _brouillon;
    co_await brouillon.enregistrer();
}

QCoro::Task<void> EditeurOrdonnancePage::_ajouterMedicament() {
    QPointer<EditeurOrdonnancePage> moi(this);
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr)
        co_return;
    auto choix = navigateur->push(new ChoisirMedicamentPage);
    const Navigateur::Resultat resultat = co_await choix;
    // Going back without a choice gives no value. The type is checked too, because a page hands
    // its result over as a QVariant that could hold anything.
    if (!moi || !resultat.has_value() || resultat->metaType() != QMetaType::fromType<Medicament>())
        co_return;
    // The line goes to the end, so the existing cards still match their lines and the refresh only
    // adds one.
    _brouillon.lignes().push_back(LigneOrdonnance::depuisMedicament(resultat->value<Medicament>()));
    co_await enregistrerStructure();
}

QCoro::Task<void> EditeurOrdonnancePage::_ajouterLigneLibre() {
    QPointer<EditeurOrdonnancePage> moi(this);
    const S& s = S::of(this);
    ChampDialogue champ;
    champ.libelle = s.choisir(u"Libellé", u"Text", u"Bezeichnung");
    champ.aide = s.choisir(u"Produit absent de la liste, soin, conseil…",
                           u"Product not in the list, care, advice…",
                           u"Produkt nicht in der Liste, Pflege, Rat…");
    champ.longueurMax = 255;
    champ.majuscules = ChampDialogue::Majuscules::phrases;
    const QString ajouter = s.choisir(u"Ajouter", u"Add", u"Hinzufügen");
    const QString titre = s.choisir(u"Ligne libre", u"Free-text line", u"Freitextzeile");
    auto dialogue = demanderTextes(this, {champ}, ajouter, titre);
    const std::optional<QStringList> textes = co_await dialogue;
    if (!moi || !textes.has_value() || textes->isEmpty())
        co_return;
    const QString libelle = textes->first().trimmed();
    // A text made of blanks alone adds nothing, just like a cancelled dialog.
    if (libelle.isEmpty())
        co_return;
    LigneOrdonnance::Champs champs;
    champs.libelle = libelle;
    champs.texteLibre = true;
    champs.quantite = u"1"_s;
    champs.nonSubstituable = false;
    champs.ordre = -1;
    _brouillon.lignes().push_back(LigneOrdonnance(std::move(champs)));
    co_await enregistrerStructure();
}

QCoro::Task<void> EditeurOrdonnancePage::_utiliserModele() {
    QPointer<EditeurOrdonnancePage> moi(this);
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr)
        co_return;
    auto choix = navigateur->push(new ModelesPage);
    const Navigateur::Resultat resultat = co_await choix;
    if (!moi || !resultat.has_value() ||
        resultat->metaType() != QMetaType::fromType<ModelesPage::Choix>())
        co_return;
    const ModelesPage::Choix choisi = resultat->value<ModelesPage::Choix>();
    if (choisi == nullptr)
        co_return;
    // The template is copied into the coroutine, so it stays available while the catalogue is
    // awaited and does not depend on the page that returned it.
    const ModeleOrdonnance modele = *choisi;
    if (modele.lignes().empty() || !Localisateur::contient<MedController>())
        co_return;

    QList<Medicament> catalogue;
    try {
        auto liste = Localisateur::trouver<MedController>().listeMedicaments();
        catalogue = co_await liste;
    } catch (...) {
        // The catalogue cannot be read: nothing is added, nothing is said.
        co_return;
    }
    // The catalogue was awaited, so the page is tested again before its draft is used.
    if (!moi)
        co_return;

    std::vector<LigneOrdonnance> copies;
    copies.reserve(modele.lignes().size());
    for (const LigneOrdonnance& ligne : modele.lignes()) {
        // The line goes through the form in which the draft stores its lines and back, so it
        // arrives as a line read from a stored draft would.
        LigneOrdonnance copie = LigneOrdonnance::fromJson(OrdBrouillon::ligneStockee(ligne));
        // A template may be older than the catalogue, so the authorisation data are taken from the
        // catalogue as it is now. The name must be identical and, when the line has an amm, that
        // too; a line without one takes the first medicine of that name. Without a match the copy
        // keeps its own data, and a free-text line is not looked up.
        if (!copie.texteLibre()) {
            for (const Medicament& medicament : std::as_const(catalogue)) {
                if (medicament.nom() != copie.libelle())
                    continue;
                if (!copie.amm().isEmpty() && medicament.amm() != copie.amm())
                    continue;
                LigneOrdonnance::Champs champs = copie.champs();
                champs.finAmm = medicament.finAmm();
                champs.correspondanceDpml = medicament.correspondanceDpml();
                copie = LigneOrdonnance(std::move(champs));
                break;
            }
        }
        copies.push_back(std::move(copie));
    }
    const int nombre = static_cast<int>(copies.size());
    // The copies are added in one go, once all are ready, so there is a single refresh and a
    // single save. Lines already in the draft stay in front.
    _brouillon.lignes().insert(_brouillon.lignes().end(), copies.begin(), copies.end());
    co_await enregistrerStructure();
    if (!moi)
        co_return;
    const S& s = S::of(this);
    QString message;
    // The singular texts contain the figure 1 itself, hence the explicit test on the number. Zero
    // cannot occur here, because an empty template has already been turned away.
    if (ord_textes::singulier(s, nombre) && nombre == 1)
        message = s.choisir(u"1 médicament ajouté.", u"1 medicine added.",
                            u"1 Arzneimittel hinzugefügt.");
    else
        message =
            QString::number(nombre) + s.choisir(u" médicaments ajoutés.", u" medicines added.",
                                                u" Arzneimittel hinzugefügt.");
    afficherMessage(this, message);
}

QCoro::Task<void> EditeurOrdonnancePage::_supprimerLigne(int position) {
    std::vector<LigneOrdonnance>& lignes = _brouillon.lignes();
    // Refuses the -1 of a detached card and a position past the end, so a late request from a
    // removed card deletes nothing.
    if (position < 0 || static_cast<std::size_t>(position) >= lignes.size())
        co_return;
    lignes.erase(lignes.begin() + position);
    // The card is taken out at the same index as its line, before the refresh. Deleting B from A,
    // B, C leaves the cards A and C matching their lines; otherwise the label check would fail and
    // rebuild them all, losing cursors and focus.
    if (static_cast<std::size_t>(position) < _cartes.size()) {
        CarteLigne* carte = _cartes[static_cast<std::size_t>(position)];
        _cartes.erase(_cartes.begin() + position);
        carte->placer(-1, false, false);
        _dispositionCartes->removeWidget(carte);
        carte->hide();
        // The request comes from the card's own callback, so the card may still be running code;
        // deletion waits for the event loop.
        carte->deleteLater();
    }
    co_await enregistrerStructure();
}

QCoro::Task<void> EditeurOrdonnancePage::_deplacer(int position, int pas) {
    std::vector<LigneOrdonnance>& lignes = _brouillon.lignes();
    const int cible = position + pas;
    // Both ends are checked before anything moves: the first line cannot go up nor the last one
    // down, whatever the menu offered.
    if (position < 0 || cible < 0 || static_cast<std::size_t>(cible) >= lignes.size() ||
        static_cast<std::size_t>(position) >= lignes.size())
        co_return;
    LigneOrdonnance ligne = lignes[static_cast<std::size_t>(position)];
    // The target counts positions after the removal. Moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    lignes.erase(lignes.begin() + position);
    lignes.insert(lignes.begin() + cible, std::move(ligne));
    // The card makes the same move as its line, so its inputs travel with it and the label check
    // in synchroniserCartes() still agrees.
    if (static_cast<std::size_t>(position) < _cartes.size() &&
        static_cast<std::size_t>(cible) < _cartes.size()) {
        CarteLigne* carte = _cartes[static_cast<std::size_t>(position)];
        _cartes.erase(_cartes.begin() + position);
        _cartes.insert(_cartes.begin() + cible, carte);
    }
    co_await enregistrerStructure();
}

QCoro::Task<void> EditeurOrdonnancePage::_vider() {
    QPointer<EditeurOrdonnancePage> moi(this);
    // Once confirmed, the clearing goes through this reference and not through the page, so it
    // completes even if the page was closed meanwhile.
    OrdBrouillon& brouillon = _brouillon;
    const S& s = S::of(this);
    auto dialogue = editeur_commun::confirmer(this, QString(),
                                              s.choisir(u"Vider ce brouillon d’ordonnance\u00A0?",
                                                        u"Clear this prescription draft?",
                                                        u"Diesen Rezeptentwurf leeren?"),
                                              s.choisir(u"Vider", u"Clear", u"Leeren"));
    const std::optional<bool> reponse = co_await dialogue;
    // A dismissed dialog gives no value, which also differs from true, so only an explicit yes
    // clears the draft.
    if (reponse != true)
        co_return;
    co_await brouillon.vider();
    if (!moi)
        co_return;
    // A save that was waiting for the timer has lost its purpose. The inputs are then emptied from
    // the cleared draft, which rafraichir() does not do, and the cards are dropped before the
    // refresh.
    _minuterie->stop();
    remplirPatient();
    retirerCartes();
    rafraichir();
}

QCoro::Task<void> EditeurOrdonnancePage::_enregistrerModele() {
    QPointer<EditeurOrdonnancePage> moi(this);
    const S& s = S::of(this);
    ChampDialogue champ;
    champ.libelle = s.choisir(u"Nom du modèle", u"Template name", u"Name der Vorlage");
    champ.aide =
        s.choisir(u"Ex.\u00A0: Paludisme simple, adulte", u"E.g. uncomplicated malaria, adult",
                  u"Z. B. unkomplizierte Malaria, Erwachsene");
    champ.longueurMax = 120;
    champ.majuscules = ChampDialogue::Majuscules::phrases;
    const QString titre =
        s.choisir(u"Enregistrer comme modèle", u"Save as template", u"Als Vorlage speichern");
    const QString explication =
        s.choisir(u"Les médicaments de ce brouillon sont enregistrés, sans le patient. Un modèle "
                  u"du même nom est remplacé.",
                  u"The medicines in this draft are saved, without the patient. A template with "
                  u"the same name is replaced.",
                  u"Die Arzneimittel dieses Entwurfs werden gespeichert, ohne den Patienten. "
                  u"Eine Vorlage mit demselben Namen wird ersetzt.");
    const QString confirmer = s.choisir(u"Enregistrer", u"Save", u"Speichern");
    auto dialogue = demanderTextes(this, {champ}, confirmer, titre, QString(), explication);
    const std::optional<QStringList> textes = co_await dialogue;
    if (!moi || !textes.has_value() || textes->isEmpty())
        co_return;
    const QString nom = textes->first().trimmed();
    if (nom.isEmpty())
        co_return;
    Json lignes = Json::array();
    // The lines are read once the dialog has closed, so the template holds the draft as it is at
    // that moment. The patient is not part of what is sent.
    for (const LigneOrdonnance& ligne : _brouillon.lignes())
        lignes.push_back(ligne.versServeur());
    // The error is kept so that success and failure share the test below: no message is shown on a
    // page that is gone.
    std::exception_ptr erreur;
    try {
        auto envoi = OrdApi::enregistrerModele(nom, lignes);
        (void)co_await envoi;
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    if (erreur)
        afficherMessage(this, messageErreurOrd(this, erreur));
    else
        afficherMessage(this, S::of(this).choisir(u"Modèle enregistré.", u"Template saved.",
                                                  u"Vorlage gespeichert."));
}

QCoro::Task<void> EditeurOrdonnancePage::_emettre() {
    QPointer<EditeurOrdonnancePage> moi(this);
    OrdBrouillon& brouillon = _brouillon;
    // Editing ends before the draft is saved. The test limits this to inputs of this page, so a
    // focus elsewhere in the application is left alone.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus))
        focus->clearFocus();
    // The explicit save below replaces the one the timer was waiting for.
    _minuterie->stop();
    co_await brouillon.enregistrer();
    if (!moi)
        co_return;
    const S& s = S::of(this);
    auto dialogue = editeur_commun::confirmer(
        this,
        s.choisir(u"Émettre l’ordonnance\u00A0?", u"Issue the prescription?",
                  u"Rezept ausstellen?"),
        s.choisir(u"Elle sera enregistrée avec un code PIN et ne pourra plus être modifiée, "
                  u"seulement annulée.",
                  u"It will be saved with a PIN and can no longer be changed, only cancelled.",
                  u"Es wird mit einer PIN gespeichert und kann danach nicht mehr geändert, nur "
                  u"storniert werden."),
        s.choisir(u"Émettre l’ordonnance", u"Issue prescription", u"Rezept ausstellen"));
    const std::optional<bool> reponse = co_await dialogue;
    // _envoi is tested after the dialog because several confirmations could be opened before one
    // is answered. While the first is being sent, a second yes is dropped, so the draft is not
    // issued twice.
    if (!moi || reponse != true || _envoi)
        co_return;
    // Set without any wait after the test above, so no other call can slip in between. The refresh
    // shows the button as busy.
    _envoi = true;
    rafraichir();

    std::optional<Ordonnance> ordonnance;
    // The error is stored because the offline attempt has to wait for other tasks, and C++ does
    // not allow co_await inside a catch handler.
    std::exception_ptr erreur;
    try {
        auto envoi = _envoyer();
        Ordonnance emise = co_await envoi;
        ordonnance.emplace(std::move(emise));
    } catch (...) {
        erreur = std::current_exception();
    }

    // Without network: signed on this PC when it is registered for the doctor.
    if (!ordonnance.has_value() && estReseau(erreur)) {
        // Only a network failure leads here; a refusal by the server goes straight to the user, as
        // signing offline would not answer it.
        try {
            std::optional<Medecin> medecin;
            // The signed-in doctor is preferred; the offline profile is requested only when the
            // session has none.
            if (const auto compte = OrdSession::instance().medecin().valeur())
                medecin.emplace(*compte);
            if (!medecin.has_value()) {
                auto profil = OrdApi::profilHorsLigne();
                medecin = co_await profil;
            }
            std::optional<PosteInfo> poste;
            if (medecin.has_value()) {
                auto lecture = PosteHorsLigne::duMedecin(medecin->id());
                poste = co_await lecture;
            }
            // Without a doctor, or without a registration of this PC for that doctor, erreur keeps
            // the network failure and the user is told of that.
            if (medecin.has_value() && poste.has_value()) {
                // The prescription is built from the draft and not from the page, so it can still
                // be issued if the page was closed during the waits. Only the message needs the
                // page.
                const Json carte = brouillon.versServeur();
                auto hors = emettreHorsLigne(*medecin, carte);
                Ordonnance emise = co_await hors;
                ordonnance.emplace(std::move(emise));
                erreur = nullptr;
                if (moi)
                    afficherMessage(
                        moi, S::of(moi).choisir(
                                 u"Pas de connexion : ordonnance émise hors ligne sur ce poste. "
                                 u"Elle sera envoyée au serveur dès que la connexion revient.",
                                 u"No connection: prescription issued offline on this computer. "
                                 u"It will be sent to the server as soon as the connection is "
                                 u"back.",
                                 u"Keine Verbindung: Rezept wurde offline auf diesem PC "
                                 u"ausgestellt. Es wird an den Server gesendet, sobald die "
                                 u"Verbindung wieder da ist."));
            }
        } catch (...) {
            // A failure of the offline attempt replaces the network error, so the message names
            // the step that failed last.
            erreur = std::current_exception();
        }
    }

    if (ordonnance.has_value()) {
        // Once issued, the draft is emptied even if the page is gone; otherwise the same
        // prescription would be waiting there to be issued again.
        co_await brouillon.vider();
        if (moi) {
            moi->_minuterie->stop();
            // The prescription takes the place of the editor, so going back from it does not
            // return to an empty draft.
            if (Navigateur* navigateur = Navigateur::le(moi)) {
                auto* page = new OrdonnancePage(ordonnance->id(), *ordonnance, true);
                socle::sansAttendre(navigateur->pushReplacement(page), "Page de l'ordonnance");
            }
        }
    } else if (moi) {
        afficherMessage(moi, messageErreurOrd(moi, erreur));
    }
    if (moi) {
        // Reached after success and failure alike. After a failure the draft is intact and the
        // button can be used again; after a success the page may be on its way out, which is why
        // the pointer is tested once more.
        moi->_envoi = false;
        moi->rafraichir();
    }
}

// Sends the draft and, when the server first asks for the terms of use to be accepted, offers them
// and sends a second time. There is one such retry: an error after the acceptance goes to the
// caller.
QCoro::Task<Ordonnance> EditeurOrdonnancePage::_envoyer() {
    QPointer<EditeurOrdonnancePage> moi(this);
    OrdBrouillon& brouillon = _brouillon;
    // The first error is kept outside the handler, both to open a dialog, which needs co_await,
    // and to throw it again unchanged.
    std::exception_ptr premiere;
    try {
        const Json carte = brouillon.versServeur();
        auto envoi = OrdApi::emettre(carte);
        Ordonnance emise = co_await envoi;
        co_return emise;
    } catch (...) {
        premiere = std::current_exception();
    }
    // Other errors pass through as they came, so _emettre() can still recognise a network failure.
    // With the page closed there is nobody to ask, and the same error is thrown.
    if (!estConditions(premiere) || !moi)
        std::rethrow_exception(premiere);
    const S& s = S::of(this);
    auto dialogue = editeur_commun::confirmer(
        this, QString(),
        s.choisir(u"Les conditions d’utilisation ont changé. Les acceptez-vous pour "
                  u"continuer\u00A0?",
                  u"The terms of use have changed. Do you accept them to continue?",
                  u"Die Nutzungsbedingungen haben sich geändert. Stimmen Sie zu, um "
                  u"fortzufahren?"),
        s.choisir(u"J’accepte", u"I accept", u"Ich stimme zu"));
    const std::optional<bool> reponse = co_await dialogue;
    // A refusal or a dismissed dialog ends with the first error, and the caller reports that the
    // terms have to be accepted.
    if (!moi || reponse != true)
        std::rethrow_exception(premiere);
    auto acceptation = OrdApi::accepterConditions();
    (void)co_await acceptation;
    // The content is built again from the draft, which may have changed while the dialog was open.
    const Json carte = brouillon.versServeur();
    auto envoi = OrdApi::emettre(carte);
    Ordonnance emise = co_await envoi;
    co_return emise;
}

void EditeurOrdonnancePage::actualiserIndice() {
    const std::optional<PosteInfo>& poste = PosteHorsLigne::poste().valeur();
    const auto medecin = OrdSession::instance().medecin().valeur();
    const S& s = S::of(this);
    // The offline promise is made only when this PC is registered for the very doctor who is
    // signed in. A registration for another doctor, or nobody signed in, gives the text that asks
    // for a connection.
    if (poste.has_value() && medecin != nullptr && poste->medecin() == medecin->id())
        _indice->setText(s.choisir(
            u"Sans Internet, l’ordonnance est signée sur ce poste et envoyée automatiquement "
            u"plus tard.",
            u"Without internet, the prescription is signed on this PC and sent automatically "
            u"later.",
            u"Ohne Internet wird das Rezept auf diesem PC signiert und später automatisch "
            u"gesendet."));
    else
        _indice->setText(s.choisir(
            u"L’émission demande une connexion internet. Le brouillon reste enregistré sur "
            u"l’appareil.",
            u"Issuing needs an internet connection. The draft stays saved on the device.",
            u"Zum Ausstellen braucht es Internet. Der Entwurf bleibt auf dem Gerät "
            u"gespeichert."));
}

void EditeurOrdonnancePage::retranslate() {
    const S& s = S::of(this);
    _actionModele->setToolTip(
        s.choisir(u"Enregistrer comme modèle", u"Save as template", u"Als Vorlage speichern"));
    _actionVider->setToolTip(
        s.choisir(u"Vider le brouillon", u"Clear the draft", u"Entwurf leeren"));
    _titrePatient->setText(s.choisir(u"Patient", u"Patient", u"Patient"));
    editeur_commun::libellerChamp(_champNom,
                                  s.choisir(u"Nom et prénom du patient", u"Patient’s full name",
                                            u"Vor- und Nachname des Patienten"));
    editeur_commun::libellerChamp(_champAge, s.choisir(u"Âge", u"Age", u"Alter"));
    editeur_commun::libellerChamp(_champPoids,
                                  s.choisir(u"Poids (kg)", u"Weight (kg)", u"Gewicht (kg)"),
                                  s.choisir(u"Facultatif", u"Optional", u"Optional"));
    _ans->setText(s.choisir(u"ans", u"years", u"Jahre"));
    _mois->setText(s.choisir(u"mois", u"months", u"Monate"));
    // The checked segment is bold: room for the bold text.
    for (QPushButton* segment : {_ans, _mois}) {
        // The width is measured in bold even for an unchecked segment, so checking it does not
        // shift the row. A text 40 pixels wide in bold gives a minimum of 72.
        QFont gras = segment->font();
        gras.setWeight(QFont::DemiBold);
        segment->setMinimumWidth(QFontMetrics(gras).horizontalAdvance(segment->text()) + 32);
    }
    _titreLignes->setText(s.choisir(u"Médicaments", u"Medicines", u"Arzneimittel"));
    _boutonMedicament->setText(
        s.choisir(u"Ajouter un médicament", u"Add a medicine", u"Arzneimittel hinzufügen"));
    _boutonLibre->setText(s.choisir(u"Ligne libre", u"Free-text line", u"Freitextzeile"));
    _boutonModele->setText(
        s.choisir(u"Utiliser un modèle", u"Use a template", u"Vorlage verwenden"));
    _libelleRenouvellements->setText(s.choisir(u"Renouvellements", u"Refills", u"Wiederholungen"));
    _bouton->definirLibelle(
        s.choisir(u"Émettre l’ordonnance", u"Issue prescription", u"Rezept ausstellen"));
    // The hint is chosen from state as well as language, so its own method sets it again instead
    // of repeating the choice here.
    actualiserIndice();
    // Before loading, the draft still looks incomplete and the text would ask for data that may
    // already be stored.
    if (_charge) {
        const std::optional<QString> manque = _manque();
        _texteManque->setText(manque.value_or(QString()));
    }
}

void EditeurOrdonnancePage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}
