/*
 * Shows the facilities of one type as a list and as a grid of regions, and opens the details,
 * region and search pages from them. The store publishes a list, recevoir passes it through the
 * memoising _filtre, then rebuilds the place list and sorts the facilities into one bucket per
 * region. The tiles read their counts from those buckets, and a click hands a bucket to a new
 * region page. The search goes through the same filter, after waiting for the first published
 * list. While the store holds no list, the progress indicator covers both views.
 */
#include "ecrans/infrastructures/infrastructures_page_body.h"

#include "donnees/commun/constantes.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/infrastructures/details_infrastructure.h"
#include "ecrans/infrastructures/infrastructures_one_region_page.h"
#include "ecrans/lieux/grille_regions.h"
#include "ecrans/lieux/recherche_lieux.h"
#include "noyau/premiere_valeur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace infrastructures_page_body {

QIcon iconeInfrastructure(const Lieu&) {
    // Font Awesome's solid hospital symbol.
    return Icones::icone(Icones::fontAwesome(0xF47E, true), Theme::vertVif);
}

void ouvrirInfrastructure(const QWidget* contexte, const Infrastructure& infrastructure) {
    mise_en_page::ouvrirFiche(contexte, new DetailsInfrastructure(infrastructure), true);
}

// Has the signature the place lists and the search expect for opening a row. A null place, or one
// that is not a facility, fails the cast and nothing opens.
void ouvrirLieu(QWidget* contexte, const LieuPartage& lieu) {
    if (const auto* infrastructure = dynamic_cast<const Infrastructure*>(lieu.get()))
        ouvrirInfrastructure(contexte, *infrastructure);
}

} // namespace infrastructures_page_body

namespace {

// The region grid: cells at most 200 wide, 10 apart, 1.8 times as wide as high.
constexpr int largeurCelluleMax = 200;
constexpr int ecartCellules = 10;
constexpr qreal ratioCellule = 1.8;

// A free coroutine holding a QPointer, because the tab may be destroyed while the search still
// waits for the store; a raw `this` would then dangle after co_await. The task is a by-value
// parameter, so it lives in the coroutine's frame for the whole wait.
QCoro::Task<Lieux> lieuxPourRecherche(QPointer<PageInfrastructures> page,
                                      QCoro::Task<ListeInfrastructures> attente) {
    const ListeInfrastructures liste = co_await attente;
    // The page was closed in the meantime: the search gets an empty result.
    if (!page)
        co_return Lieux{};
    // _filtre never answers null, so the result can be dereferenced below.
    const ListeInfrastructures filtrees = page->_filtre(liste);
    co_return enLieux(*filtrees);
}

// A scroll area that resizes its content to its width.
QScrollArea* defilement(QWidget* contenu, const QString& nom) {
    // Created without a parent; the stack it is added to becomes its owner.
    auto* zone = new QScrollArea;
    zone->setObjectName(nom);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone->setWidget(contenu);
    return zone;
}

} // namespace

// The order of construction matters: the tiles and both stacks must exist before recevoir runs at
// the end, since it fills and switches them.
PageInfrastructures::PageInfrastructures(QString type, Titre titre,
                                         const InfrastructuresBloc& store, QWidget* parent)
    : QWidget(parent), _type(std::move(type)), _store(store),
      _barre(new BarreTitre(std::move(titre), BarreTitre::Tete::menu, this)),
      _sousOnglets(new QTabBar(this)), _attente(new QWidget), _pages(new QStackedWidget),
      _grille(new GrilleRegions(
          [](int largeur) {
              // Column count for a given width, rounded up over a cell plus its gap (210): a width
              // of 360 gives 1.71, so 2 columns; 420 gives exactly 2; 421 gives 3.
              return static_cast<int>(
                  std::ceil(largeur / double(largeurCelluleMax + ecartCellules)));
          },
          ratioCellule, QMargins(8, 8, 8, 48), ecartCellules)) {
    setObjectName(QStringLiteral("PageInfrastructures"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Header: the title bar and the sub-tabs, always at the top.
    colonne->addWidget(_barre);
    connect(_barre->ajouterAction(u"search", QStringLiteral("rechercher")), &QToolButton::clicked,
            this, &PageInfrastructures::ouvrirRecherche);
    _sousOnglets->setObjectName(QStringLiteral("sousOnglets"));
    _sousOnglets->setExpanding(true);
    _sousOnglets->setDrawBase(false);
    // The two tabs are created empty and named in retranslate, which also runs on a language
    // change.
    _sousOnglets->addTab(QString());
    _sousOnglets->addTab(QString());
    colonne->addWidget(_sousOnglets);

    // Body: the progress indicator until the first list, then the two sub-tab pages.
    auto* corps = new QWidget(this);
    _corps = new QStackedLayout(corps);
    auto* centrage = new QVBoxLayout(_attente);
    centrage->addWidget(new IndicateurProgression(_attente), 0, Qt::AlignCenter);
    _attente->setObjectName(QStringLiteral("attente"));
    _corps->addWidget(_attente);

    auto* pageListe = new QWidget;
    pageListe->setObjectName(QStringLiteral("pageListe"));
    _emplacementListe = new QVBoxLayout(pageListe);
    _emplacementListe->setContentsMargins(0, 0, 0, 0);
    // The pages are added in the order of the sub-tabs, list then regions, because the tab index
    // is used directly as the page index.
    _pages->addWidget(pageListe);
    _pages->addWidget(defilement(_grille, QStringLiteral("defilementRegions")));
    _corps->addWidget(_pages);
    colonne->addWidget(corps, 1);
    connect(_sousOnglets, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);

    for (int rang = 0; rang < constantes::listeDesRegion.size(); ++rang) {
        auto* tuile = new TuileRegion(constantes::listeDesRegion[rang], TuileRegion::Style::contour,
                                      Theme::indigo);
        tuile->definirPolice(17, QFont::Normal);
        // The tile captures its rank, not its facilities, so a click uses the bucket as it stands
        // at that moment.
        connect(tuile, &TuileRegion::clicked, this, [this, rang] { ouvrirRegion(rang); });
        _grille->ajouter(tuile);
        _tuiles.append(tuile);
    }

    _store.infrastructures().ecouter(
        this, [this](const ListeInfrastructures& liste) { recevoir(liste); });
    // Takes the value the store already holds, which matters when the tab is created after the
    // download; a null value leaves the progress indicator showing.
    recevoir(_store.infrastructures().valeur());
    retranslate();
}

ListeInfrastructures PageInfrastructures::_filtre(const ListeInfrastructures& liste) {
    // Compares the list objects, not their contents. At the start _recue is null and _filtrees an
    // empty list, so a null argument is answered with an empty list too.
    if (liste == _recue)
        return _filtrees;
    // Keeping the list alive here also keeps its address from being reused by a later list, which
    // would make the comparison above match wrongly.
    _recue = liste;
    QList<Infrastructure> filtrees;
    if (liste != nullptr) {
        for (const Infrastructure& infrastructure : *liste)
            if (infrastructure.type() == _type)
                filtrees.append(infrastructure);
    }
    _filtrees = std::make_shared<const QList<Infrastructure>>(std::move(filtrees));
    return _filtrees;
}

QCoro::Task<Lieux> PageInfrastructures::_pourRecherche() {
    return lieuxPourRecherche(this, socle::premiereValeur(_store.infrastructures()));
}

void PageInfrastructures::recevoir(const ListeInfrastructures& liste) {
    if (liste == nullptr) {
        // An earlier place list is left in place behind the indicator.
        _corps->setCurrentWidget(_attente);
        return;
    }
    const ListeInfrastructures filtrees = _filtre(liste);
    if (_liste != nullptr) {
        _emplacementListe->removeWidget(_liste);
        // Deletion waits for the event loop, so a handler of the old list that is still running
        // can finish.
        _liste->deleteLater();
    }
    _liste = new ListeLieux(enLieux(*filtrees), infrastructures_page_body::iconeInfrastructure,
                            infrastructures_page_body::ouvrirLieu, QString());
    _emplacementListe->addWidget(_liste);

    // Each cell holds the facilities of its region, in the list's order.
    const QStringList& regions = constantes::listeDesRegion;
    // Starts again from empty buckets, one per region, so counts do not add up over successive
    // lists.
    _parRegion = QList<QList<Infrastructure>>(regions.size());
    for (const Infrastructure& infrastructure : *filtrees) {
        // An exact match with the French region name. A facility whose region is not among them
        // gets no bucket, yet still appears in the place list.
        const qsizetype rang = regions.indexOf(infrastructure.region());
        if (rang >= 0)
            _parRegion[rang].append(infrastructure);
    }
    for (int rang = 0; rang < _tuiles.size(); ++rang)
        _tuiles[rang]->definirNombre(static_cast<int>(_parRegion.value(rang).size()));
    _corps->setCurrentWidget(_pages);
}

void PageInfrastructures::ouvrirRegion(int rang) {
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr)
        return;
    // The page receives its own copy of the bucket; a list published later does not alter it. The
    // push is started without waiting for the page to close.
    socle::sansAttendre(navigateur->push(new InfrastructuresOneRegionPage(
                            constantes::listeDesRegion.value(rang), _parRegion.value(rang))),
                        "Infrastructures d'une région");
}

void PageInfrastructures::ouvrirRecherche() {
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr)
        return;
    // The search page opens at once with a task, not a finished list, so it can be opened before
    // the store has published.
    socle::sansAttendre(navigateur->push(new RechercheLieux(
                            infrastructures_page_body::iconeInfrastructure,
                            infrastructures_page_body::ouvrirLieu, _pourRecherche())),
                        "Recherche d'infrastructures");
}

void PageInfrastructures::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void PageInfrastructures::retranslate() {
    const S& s = S::of(this);
    _sousOnglets->setTabText(0, s.choisir(u"Liste", u"List", u"Liste"));
    _sousOnglets->setTabText(1, s.choisir(u"Par région", u"By region", u"Nach Region"));
}
