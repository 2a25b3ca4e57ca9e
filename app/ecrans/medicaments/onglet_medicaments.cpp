/*
 * Shows the catalogue and the class grid of one narrow tab and loads both from MedController. The
 * constructor builds the widgets first, then nouvelleBase() records the base revision and starts
 * the reads: the catalogue at once, the class summary only when the second sub-tab is on screen or
 * chosen. Each read is a coroutine that may end after the widget is gone or after a newer base has
 * come, so it checks both before touching the widget. A failed read is logged and leads to a
 * failure page whose button starts the read again.
 */
#include "ecrans/medicaments/onglet_medicaments.h"

#include "donnees/commun/journal_ui.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/medicaments/grille_categories.h"
#include "ecrans/medicaments/medicament_search.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using elements_bureau::police;

namespace {

const QColor noir = QColor::fromRgba(0xFF000000);
const QColor orangeProfond = QColor::fromRgba(0xFFFF5722);

// Rethrowing is the way to get at the type behind the pointer: a std::exception gives its message,
// anything else a bare line. The pointer must not be null, so call this from a catch block with
// the current exception.
void journaliserLecture(std::exception_ptr erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "Lecture des médicaments impossible :" << e.what();
    } catch (...) {
        qCWarning(lcUi) << "Lecture des médicaments impossible";
    }
}

QToolButton* boutonTete(QWidget* parent, const char* nom, QStringView glyphe) {
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(QString::fromLatin1(nom));
    bouton->setAutoRaise(true);
    bouton->setStyleSheet(styleBoutonBarreTitre());
    bouton->setIcon(Icones::icone(Icones::material(glyphe), noir));
    bouton->setIconSize(QSize(24, 24));
    bouton->setFixedSize(48, 48);
    return bouton;
}

} // namespace

OngletMedicaments::OngletMedicaments(Mode mode, QWidget* parent)
    : QWidget(parent), _mode(mode), _titre(new QLabel) {
    setObjectName(mode == Mode::parNom ? QStringLiteral("medAlpha") : QStringLiteral("dciBody"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Header: the title row, then the sub-tab labels.
    auto* tete = new QWidget;
    tete->setObjectName(QStringLiteral("teteOnglet"));
    tete->setAutoFillBackground(true);
    QPalette fondTete = tete->palette();
    fondTete.setColor(QPalette::Window, Theme::primaire);
    fondTete.setColor(QPalette::WindowText, noir);
    tete->setPalette(fondTete);
    if (mode == Mode::parNom) {
        auto* ombre = new QGraphicsDropShadowEffect(tete);
        ombre->setBlurRadius(8);
        ombre->setOffset(0, 2);
        ombre->setColor(QColor(0, 0, 0, 90));
        tete->setGraphicsEffect(ombre);
    }
    auto* colonneTete = new QVBoxLayout(tete);
    colonneTete->setContentsMargins(0, 0, 0, 0);
    colonneTete->setSpacing(0);
    auto* ligneTitre = new QHBoxLayout;
    ligneTitre->setContentsMargins(4, 4, 4, 4);
    ligneTitre->setSpacing(4);
    _tiroir = boutonTete(tete, "tiroir", u"menu");
    connect(_tiroir, &QToolButton::clicked, this, [this] { DemandeTiroir::envoyer(this); });
    ligneTitre->addWidget(_tiroir);
    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setTextFormat(Qt::PlainText);
    _titre->setFont(police(this, 20, QFont::Medium));
    ligneTitre->addSpacing(8);
    ligneTitre->addWidget(_titre, 1);
    _recherche = boutonTete(tete, "recherche", u"search");
    connect(_recherche, &QToolButton::clicked, this, &OngletMedicaments::ouvrirRecherche);
    ligneTitre->addWidget(_recherche);
    if (mode == Mode::parNom) {
        _boutonMenu = boutonTete(tete, "menu", u"more_vert");
        _boutonMenu->setPopupMode(QToolButton::InstantPopup);
        _menu = new QMenu(_boutonMenu);
        _menu->setObjectName(QStringLiteral("menuReinitialiser"));
        // A translucent, frameless window lets the 16 px rounded corners show; otherwise the
        // square window would appear behind them.
        _menu->setAttribute(Qt::WA_TranslucentBackground);
        _menu->setWindowFlag(Qt::FramelessWindowHint);
        _menu->setStyleSheet(
            QStringLiteral("QMenu{background:#FFFFFF;border:1px solid #BDBDBD;border-radius:16px;"
                           "padding:8px;}QMenu::item{padding:8px 16px 8px 8px;}"
                           "QMenu::icon{padding-left:8px;}"
                           "QMenu::item:selected{background:#EEEEEE;border-radius:8px;}"));
        // Made without text: retranslate() fills it in through the menu's first action, so this
        // one has to stay first.
        QAction* reinitialiser = _menu->addAction(
            Icones::icone(Icones::material(u"refresh"), Theme::rougeVif), QString());
        reinitialiser->setObjectName(QStringLiteral("reinitialiser"));
        connect(reinitialiser, &QAction::triggered, this, &OngletMedicaments::reinitialiser);
        _boutonMenu->setMenu(_menu);
        ligneTitre->addWidget(_boutonMenu);
    }
    colonneTete->addLayout(ligneTitre);
    auto* ligneOnglets = new QHBoxLayout;
    ligneOnglets->setContentsMargins(0, 0, 0, 0);
    ligneOnglets->setSpacing(0);
    // The label's index is also the sub-tab's index in _sousOnglets: 0 for the list, 1 for the
    // grid.
    for (int i = 0; i < 2; ++i) {
        auto* etiquette = new QToolButton(tete);
        etiquette->setObjectName(QStringLiteral("sousOnglet%1").arg(i));
        etiquette->setCheckable(true);
        // Exclusive among the checkable buttons of the same parent, so both labels must stay
        // children of tete.
        etiquette->setAutoExclusive(true);
        etiquette->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        etiquette->setFixedHeight(46);
        etiquette->setFont(police(this, 14, QFont::Medium));
        // The unchecked label has a transparent border of the same 3 px, so its text does not
        // shift when it is chosen.
        etiquette->setStyleSheet(
            QStringLiteral("QToolButton{border:none;border-bottom:3px solid transparent;"
                           "color:#000000;background:transparent;}"
                           "QToolButton:checked{border-bottom:3px solid %1;}")
                .arg(orangeProfond.name()));
        connect(etiquette, &QToolButton::clicked, this, [this, i] { choisirSousOnglet(i); });
        ligneOnglets->addWidget(etiquette, 1);
        _etiquettes.append(etiquette);
    }
    colonneTete->addLayout(ligneOnglets);
    colonne->addWidget(tete);

    // The two sub-tabs, each with a scroll position of its own.
    auto* corps = new QWidget;
    // Page order matters: 0 is the list area, 1 the grid, 2 the failure of the summary. The first
    // two match _sousOnglet, which is used directly as an index.
    _sousOnglets = new QStackedLayout(corps);
    auto* zoneListe = new QWidget;
    // Here 0 is the waiting page, 1 the list, 2 the failure; the loading code uses 0 and 1 by
    // number.
    _pileListe = new QStackedLayout(zoneListe);
    auto* attente = new QWidget;
    auto* centre = new QVBoxLayout(attente);
    auto* progression = new IndicateurProgression(attente);
    progression->setObjectName(QStringLiteral("progression"));
    progression->setFixedSize(100, 100);
    QPalette rouge = progression->palette();
    rouge.setColor(QPalette::Highlight, Theme::rougeVif);
    progression->setPalette(rouge);
    centre->addWidget(progression, 0, Qt::AlignCenter);
    _pileListe->addWidget(attente);
    _pileListe->addWidget(new ListeAvecDefilement([this] {
        _liste =
            new SliverListeMedicaments(std::make_shared<const QList<Medicament>>(),
                                       _mode == Mode::parDci, QString(), _mode == Mode::parNom);
        return _liste;
    }));
    _echecListe = new EchecLecture([this] { reessayerListe(); });
    _pileListe->addWidget(_echecListe);
    _sousOnglets->addWidget(zoneListe);
    _grille = new GrilleCategories;
    _sousOnglets->addWidget(_grille);
    _echecResume = new EchecLecture([this] { reessayerResume(); });
    _sousOnglets->addWidget(_echecResume);
    colonne->addWidget(corps, 1);

    // Both labels and the menu action must exist by now, as retranslate() reaches them by
    // position.
    retranslate();
    actualiserEtiquettes();
    // Without the reference-data controller (a page shown on its own) the lists keep
    // waiting.
    if (!Localisateur::contient<MedController>())
        return;
    Localisateur::trouver<MedController>().revisionBase().ecouter(this,
                                                                  [this](int) { nouvelleBase(); });
    nouvelleBase();
}

// The revision is stored before the reads start, because each read carries it and is dropped if it
// no longer matches. With a read for revision 3 still running when base 4 arrives, _revision
// becomes 4 and the result for 3 is ignored. The list page on screen does not change here: earlier
// rows stay until the new read ends.
void OngletMedicaments::nouvelleBase() {
    _revision = Localisateur::trouver<MedController>().revisionBase().valeur();
    _resumeDemande = false;
    socle::sansAttendre(chargerListe(this, _revision), "Liste des médicaments");
    // Off screen, the summary waits until choisirSousOnglet(1) asks for it.
    if (_sousOnglet == 1)
        demanderResume();
}

// Static, with a QPointer instead of this, since the widget may be deleted while the read is
// awaited; the pointer then turns null.
QCoro::Task<void> OngletMedicaments::chargerListe(QPointer<OngletMedicaments> moi, int revision) {
    QCoro::Task<QList<Medicament>> tache =
        Localisateur::trouver<MedController>().listeMedicaments();
    // Stays empty only when the read failed, so a catalogue with no records still counts as a
    // success and shows the list page.
    std::optional<QList<Medicament>> liste;
    try {
        liste = co_await std::move(tache);
    } catch (...) {
        journaliserLecture(std::current_exception());
    }
    // Has to follow the co_await, during which both may have changed. The null test comes first
    // because the second test reads the widget.
    if (moi.isNull() || moi->_revision != revision)
        co_return;
    // A failed read shows the failure, with a way to try again, rather than loading.
    if (!liste) {
        moi->_pileListe->setCurrentWidget(moi->_echecListe);
        co_return;
    }
    // Rows are set before the page is switched, so the list appears already filled.
    moi->_liste->definir(std::make_shared<const QList<Medicament>>(std::move(*liste)),
                         moi->_mode == Mode::parDci, QString());
    moi->_pileListe->setCurrentIndex(1);
}

// Returns to the waiting page. The revision is unchanged, so the new result is accepted unless a
// newer base comes meanwhile.
void OngletMedicaments::reessayerListe() {
    // The controller forgets a failed read: the catalogue is read again.
    _pileListe->setCurrentIndex(0);
    socle::sansAttendre(chargerListe(this, _revision), "Liste des médicaments");
}

// Both flags must be cleared first: after a failure _resumeDemande is still true, and
// demanderResume() would return without reading. The grid takes the failure page's place until the
// result comes.
void OngletMedicaments::reessayerResume() {
    _resumeEnEchec = false;
    _resumeDemande = false;
    _sousOnglets->setCurrentIndex(_sousOnglet);
    demanderResume();
}

QWidget* OngletMedicaments::pageListe() const {
    return _pileListe->currentWidget();
}

QWidget* OngletMedicaments::pageSousOnglet() const {
    return _sousOnglets->currentWidget();
}

// Allows one summary read at a time per base. The flag goes up before the read starts and stays up
// after success or failure; nouvelleBase() and reessayerResume() lower it.
void OngletMedicaments::demanderResume() {
    if (_resumeDemande || !Localisateur::contient<MedController>())
        return;
    _resumeDemande = true;
    socle::sansAttendre(chargerResume(this, _revision), "Résumé des classes");
}

QCoro::Task<void> OngletMedicaments::chargerResume(QPointer<OngletMedicaments> moi, int revision) {
    QCoro::Task<categories::ResumeCategories> tache =
        Localisateur::trouver<MedController>().resumeClasses();
    std::optional<categories::ResumeCategories> resume;
    try {
        resume = co_await std::move(tache);
    } catch (...) {
        journaliserLecture(std::current_exception());
    }
    if (moi.isNull() || moi->_revision != revision)
        co_return;
    // The failure is remembered even while the list is on screen; choisirSousOnglet(1) then shows
    // it later.
    if (!resume) {
        moi->_resumeEnEchec = true;
        if (moi->_sousOnglet == 1)
            moi->_sousOnglets->setCurrentWidget(moi->_echecResume);
        co_return;
    }
    moi->_grille->definir(std::move(*resume));
}

void OngletMedicaments::choisirSousOnglet(int index) {
    if (index < 0 || index > 1)
        return;
    _sousOnglet = index;
    // After a failure, page 2 stands in for page 1 while _sousOnglet is still 1.
    if (index == 1 && _resumeEnEchec)
        _sousOnglets->setCurrentWidget(_echecResume);
    else
        _sousOnglets->setCurrentIndex(index);
    actualiserEtiquettes();
    if (index == 1)
        demanderResume();
}

// Choosing 1 when 0 is checked: Qt ignores setChecked(false) on the checked button of an exclusive
// set, then setChecked(true) on label 1 unchecks label 0. setChecked() does not emit clicked, so
// choisirSousOnglet() is not called again.
void OngletMedicaments::actualiserEtiquettes() {
    for (int i = 0; i < _etiquettes.size(); ++i)
        _etiquettes[i]->setChecked(i == _sousOnglet);
}

void OngletMedicaments::ouvrirRecherche() {
    QWidget* recherche = _mode == Mode::parNom ? static_cast<QWidget*>(new MedicamentSearch)
                                               : static_cast<QWidget*>(new DCISearch);
    mise_en_page::ouvrirFiche(this, recherche);
}

void OngletMedicaments::reinitialiser() {
    if (Localisateur::contient<MedController>())
        socle::sansAttendre(Localisateur::trouver<MedController>().reinitializeMedDb(),
                            "Réinitialisation de la base des médicaments");
    if (_menu != nullptr)
        _menu->close();
    // The medicines page is the top page of the root navigator.
    Navigateur* racine = Navigateur::racine(this);
    // Comes last, since it removes the page that holds this tab; code after it could not count on
    // the widget still being there.
    if (racine != nullptr)
        racine->retirer(racine->pageContenant(this));
}

void OngletMedicaments::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void OngletMedicaments::retranslate() {
    const S& s = S::of(this);
    _titre->setText(s.choisir(u"Médicaments", u"Medicines", u"Medikamente"));
    _etiquettes[0]->setText(_mode == Mode::parNom
                                ? s.choisir(u"Par Nom", u"By Name", u"Nach Namen")
                                : s.choisir(u"Par D.C.I.", u"By INN", u"Nach Wirkstoff"));
    _etiquettes[1]->setText(s.choisir(u"Par Classe", u"By Class", u"Nach Klassen"));
    if (_menu != nullptr)
        _menu->actions().constFirst()->setText(
            s.choisir(u"Réinitialiser", u"Reset", u"Zurücksetzen"));
}
