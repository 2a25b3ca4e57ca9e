/*
 * Builds the tab bodies of the narrow pharmacy section and the helpers they share. The on-duty and
 * directory tabs listen to the blocs of MedController and swap a single body widget under their
 * bars: a loading view, a failure view, a list or an empty message. The regions tab keeps its
 * tiles and only changes their counts and sizes. The tabs that show data subscribe first and then
 * call actualiser() themselves, so that data published before the tab existed is shown too.
 * Searches and region pages are pushed on the navigator found from the tab.
 */
#include "ecrans/pharmacies/pharmacies_onglets.h"

#include "donnees/commun/constantes.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/commun/vue_chargement.h"
#include "ecrans/lieux/grille_regions.h"
#include "ecrans/lieux/recherche_lieux.h"
#include "ecrans/pharmacies/ligne_stand_gardes.h"
#include "ecrans/pharmacies/pharma_info_page.h"
#include "ecrans/pharmacies/pharmacies_one_region_page.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"
#include "noyau/localisateur.h"
#include "noyau/premiere_valeur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor vertFonce = QColor::fromRgba(0xFF006400);

// The places of a list the search will show, once the list is there.
QCoro::Task<Lieux> lieuxDe(QCoro::Task<ListePharmacies> tache) {
    // The task is taken by value, so it lives in this coroutine's frame for as long as the wait
    // lasts. A null list becomes an empty list of places instead of being dereferenced.
    const ListePharmacies liste = co_await tache;
    co_return liste != nullptr ? enLieux(*liste) : Lieux{};
}

// Opens the place search on the navigator of the tab that holds depuis, so that the
// bottom bar stays in view.
void rechercher(QWidget* depuis, QCoro::Task<Lieux> lieux, GroupeLieu groupe) {
    // Without a navigator around depuis nothing opens, and the search page is not even created.
    Navigateur* navigateur = Navigateur::le(depuis);
    if (navigateur == nullptr)
        return;
    // A QCoro task can be moved but not copied, so lieux is handed on with std::move, here as in
    // the callers that pass a temporary.
    socle::sansAttendre(navigateur->push(new RechercheLieux(pharmacies_page_body::iconePharmacie,
                                                            onglets_pharmacies::ouvrir,
                                                            std::move(lieux), std::move(groupe))),
                        "Recherche de pharmacies");
}

MedController& controleur() {
    return Localisateur::trouver<MedController>();
}

// The failure of a stored directory or rota that could not be read, whose button reads
// both again.
EchecLecture* echecLecture() {
    // The lambda captures nothing and looks the controller up when the button is pressed, so it
    // does not depend on the tab that made the view. It retries both stores even when only one of
    // them failed.
    return new EchecLecture([] {
        MedController& medController = controleur();
        medController.startPharmaBloc().reessayer();
        medController.startGardesBloc().reessayer();
    });
}

// Shows the failure in place of the loading view, once.
void montrerEchec(QVBoxLayout* disposition, QWidget*& corps) {
    // The cast of a null corps is null too, so a tab that has no body yet also gets the failure
    // view. When the view is already there it stays, so that several notifications in a row do not
    // replace the button under the user's finger.
    if (qobject_cast<EchecLecture*>(corps) == nullptr)
        onglets_pharmacies::remplacer(disposition, corps, echecLecture());
}

// The panel under the region grid: light grey, its upper corners rounded.
class PanneauArrondi final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        // The shape reaches 24 pixels below the widget, which pushes the lower rounded corners out
        // of sight. For a panel 200 high the path ends at 224 and its lower curves start at 200,
        // just where the widget stops painting.
        forme.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
        peintre.fillPath(forme, Theme::fondSecondaire);
    }
};

} // namespace

namespace onglets_pharmacies {

ListeLieux* liste(Lieux pharmacies, GroupeLieu groupe) {
    // The list is made without a parent: the caller must give it one, as remplacer() does by
    // adding it to a layout.
    return new ListeLieux(std::move(pharmacies), pharmacies_page_body::iconePharmacie, ouvrir,
                          QString(), std::move(groupe));
}

void ouvrir(QWidget* contexte, const LieuPartage& lieu) {
    // A place that is not a Pharmacie, or a null pointer, makes the cast null, and the tap then
    // does nothing.
    if (const auto* pharmacie = dynamic_cast<const Pharmacie*>(lieu.get()))
        pharmacies_page_body::ouvrirPharmacie(contexte, *pharmacie);
}

void remplacer(QVBoxLayout* disposition, QWidget*& corps, QWidget* nouveau) {
    // The old body is hidden at once because deleteLater() destroys it only when control is back
    // in the event loop; until then it is still a child of the tab and would be painted with the
    // new one. Deferring the deletion also lets a signal handler of the old body, such as the
    // retry button's, finish when it is what led to the swap.
    if (corps != nullptr) {
        disposition->removeWidget(corps);
        corps->hide();
        corps->deleteLater();
    }
    // corps refers to the caller's own pointer, so that pointer changes in the same step. The
    // stretch of 1 gives the body the height the bars leave, and adding it to the layout makes the
    // tab its parent.
    corps = nouveau;
    disposition->addWidget(corps, 1);
}

QList<int> nombresParRegion(const ListePharmacies& annuaire) {
    const QStringList& regions = constantes::listeDesRegion;
    // There is one zero per region from the start, so the result has the same size and order as
    // listeDesRegion even when the directory is null.
    QList<int> nombres(regions.size(), 0);
    if (annuaire == nullptr)
        return nombres;
    for (const Pharmacie& pharmacie : *annuaire) {
        // indexOf() answers -1 for a region outside the list, and that pharmacy is left out of the
        // counts. A pharmacy of the first region gives 0 and raises nombres[0].
        const qsizetype rang = regions.indexOf(pharmacie.region());
        if (rang >= 0)
            ++nombres[rang];
    }
    return nombres;
}

} // namespace onglets_pharmacies

OngletGardes::OngletGardes(QWidget* parent)
    : QWidget(parent), _barre(new BarreTitre(
                           [](const S& s) {
                               return s.choisir(u"Pharmacies de garde", u"On-duty pharmacies",
                                                u"Notdienst-Apotheken");
                           },
                           BarreTitre::Tete::menu, this)),
      _disposition(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("OngletGardes"));
    setAutoFillBackground(true);
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);
    _disposition->addWidget(_barre);
    connect(_barre->ajouterAction(u"search", QStringLiteral("rechercher")), &QToolButton::clicked,
            this, &OngletGardes::ouvrirRecherche);

    MedController& medController = controleur();
    const PharmaciesBloc& pharmacies = medController.startPharmaBloc();
    const PharmaGardesBloc& gardes = medController.startGardesBloc();
    _disposition->addWidget(new LigneStandGardes(gardes.gardesChargeesLe(), this));
    // The body depends on the two stores and on their two failure flags, so a change in one of the
    // four redraws it. The listeners ignore what was published, because actualiser() needs both
    // stores together and reads them again itself.
    pharmacies.pharmacies().ecouter(this, [this] { actualiser(); });
    gardes.gardes().ecouter(this, [this] { actualiser(); });
    pharmacies.lectureEchouee().ecouter(this, [this] { actualiser(); });
    gardes.lectureEchouee().ecouter(this, [this] { actualiser(); });
    actualiser();
}

void OngletGardes::actualiser() {
    MedController& medController = controleur();
    const PharmaciesBloc& pharmacies = medController.startPharmaBloc();
    const PharmaGardesBloc& gardes = medController.startGardesBloc();
    const ListePharmacies& annuaire = pharmacies.pharmacies().valeur();
    const NomsDeGarde& noms = gardes.gardes().valeur();
    // A failure counts only while the data of the same store is missing. With a directory loaded
    // and a failed re-read of it, the list stays; with a directory but null rota names and a
    // failed rota, the failure view is shown.
    if ((annuaire == nullptr && pharmacies.lectureEchouee().valeur()) ||
        (noms == nullptr && gardes.lectureEchouee().valeur())) {
        montrerEchec(_disposition, _corps);
        // Forgetting the list shown matters: the memo may later answer the very same list object,
        // and the comparison further down would then return early and leave the failure view in
        // place. The loading branch does it for the same reason.
        _affichee = nullptr;
        return;
    }
    if (annuaire == nullptr || noms == nullptr) {
        // The loading view already on screen is kept, since one store may publish while the other
        // is still awaited.
        if (qobject_cast<VueChargement*>(_corps) == nullptr)
            onglets_pharmacies::remplacer(_disposition, _corps, new VueChargement);
        _affichee = nullptr;
        return;
    }
    const ListePharmacies deGarde = pharmacies_page_body::pharmaciesDeGarde(annuaire, noms);
    // This compares pointers, not contents. pharmaciesDeGarde() answers the same object as long as
    // both stores hold the same objects, so a notification without new data ends here and the list
    // keeps its scroll position. The result is not null, so a null _affichee always lets the first
    // list through.
    if (deGarde == _affichee)
        return;
    _affichee = deGarde;
    _vide = nullptr;
    if (deGarde->isEmpty()) {
        _vide = new QLabel;
        _vide->setObjectName(QStringLiteral("vide"));
        _vide->setAlignment(Qt::AlignCenter);
        _vide->setWordWrap(true);
        _vide->setContentsMargins(24, 24, 24, 24);
        onglets_pharmacies::remplacer(_disposition, _corps, _vide);
        // The label was created without text; retranslate() gives it the message in the current
        // language.
        retranslate();
        return;
    }
    onglets_pharmacies::remplacer(
        _disposition, _corps,
        onglets_pharmacies::liste(enLieux(*deGarde), pharmacies_page_body::villeDeGarde));
}

void OngletGardes::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void OngletGardes::retranslate() {
    if (_vide != nullptr)
        _vide->setText(
            S::of(this).choisir(u"Aucune information de garde disponible pour le moment.",
                                u"No on-duty information available at the moment.",
                                u"Derzeit sind keine Notdienst-Informationen verfügbar."));
}

void OngletGardes::ouvrirRecherche() {
    // The search does not take the list on screen but waits for both stores on its own, so it can
    // be opened while the tab is still loading.
    rechercher(this, lieuxDe(pharmacies_page_body::listeGardes()),
               pharmacies_page_body::villeDeGarde);
}

OngletToutesPharmacies::OngletToutesPharmacies(QWidget* parent)
    : QWidget(parent),
      _barre(new BarreTitre(
          [](const S& s) {
              return s.choisir(u"Toutes les pharmacies", u"All Pharmacies", u"Alle Apotheken");
          },
          BarreTitre::Tete::menu, this)),
      _disposition(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("OngletToutesPharmacies"));
    setAutoFillBackground(true);
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);
    _disposition->addWidget(_barre);
    connect(_barre->ajouterAction(u"search", QStringLiteral("rechercher")), &QToolButton::clicked,
            this, &OngletToutesPharmacies::ouvrirRecherche);

    const PharmaciesBloc& bloc = controleur().startPharmaBloc();
    const auto& annuaire = bloc.pharmacies();
    annuaire.ecouter(this, [this](const ListePharmacies& liste) { actualiser(liste); });
    // The failure listener reads the current directory itself, because actualiser() must tell a
    // failure without data from one that leaves an older directory usable.
    bloc.lectureEchouee().ecouter(this, [this, &annuaire] { actualiser(annuaire.valeur()); });
    actualiser(annuaire.valeur());
}

void OngletToutesPharmacies::actualiser(const ListePharmacies& annuaire) {
    // As in the on-duty tab, a failure shows only when there is no directory to fall back on.
    if (annuaire == nullptr && controleur().startPharmaBloc().lectureEchouee().valeur()) {
        montrerEchec(_disposition, _corps);
        return;
    }
    if (annuaire == nullptr || annuaire->isEmpty()) {
        if (qobject_cast<VueChargement*>(_corps) == nullptr)
            onglets_pharmacies::remplacer(_disposition, _corps, new VueChargement);
        return;
    }
    // Each publication builds a new list, without the comparison OngletGardes makes, so the scroll
    // position starts again from the top.
    onglets_pharmacies::remplacer(_disposition, _corps,
                                  onglets_pharmacies::liste(enLieux(*annuaire)));
}

void OngletToutesPharmacies::ouvrirRecherche() {
    // The task ends with the first directory published. The empty group leaves the results
    // ungrouped.
    rechercher(this, lieuxDe(socle::premiereValeur(controleur().startPharmaBloc().pharmacies())),
               {});
}

// _panneau and _grille start without a parent: the panel's layout takes the grid, and setWidget()
// hands the panel to the scroll area. _bandeau must stay declared before _logo in the class,
// because members are initialised in that order and the logo takes the band as its parent.
OngletRegionsPharmacies::OngletRegionsPharmacies(QWidget* parent)
    : QWidget(parent), _bandeau(new QWidget(this)), _logo(new QLabel(_bandeau)),
      _panneau(new PanneauArrondi),
      _grille(new GrilleRegions([](int) { return 2; }, 2.0, QMargins(), 0)) {
    setObjectName(QStringLiteral("OngletRegionsPharmacies"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new BarreTitre(
        [](const S& s) {
            return s.choisir(u"Pharmacies par région", u"Pharmacies by region",
                             u"Apotheken nach Region");
        },
        BarreTitre::Tete::menu, this));

    _bandeau->setObjectName(QStringLiteral("bandeau"));
    auto* centrage = new QVBoxLayout(_bandeau);
    centrage->setContentsMargins(0, 8, 0, 8);
    _logo->setObjectName(QStringLiteral("logo"));
    _logo->setAlignment(Qt::AlignCenter);
    centrage->addWidget(_logo);
    colonne->addWidget(_bandeau);

    _panneau->setObjectName(QStringLiteral("panneauRegions"));
    auto* dansPanneau = new QVBoxLayout(_panneau);
    dansPanneau->addWidget(_grille);
    // The stretch takes the spare height, so the grid stays at the top when the panel is taller
    // than its tiles.
    dansPanneau->addStretch(1);
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilementRegions"));
    defilement->setFrameShape(QFrame::NoFrame);
    // The panel follows the width of the visible area, so the two columns fill it; only the height
    // can scroll.
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setWidget(_panneau);
    colonne->addWidget(defilement, 1);

    // The tiles are appended in the order of listeDesRegion. actualiser() pairs tile i with count
    // i, so both must keep walking that same list.
    for (const QString& region : constantes::listeDesRegion) {
        auto* tuile = new TuileRegion(region, TuileRegion::Style::relief, vertFonce);
        // region is captured by copy, since the handler runs long after the loop. The navigator is
        // looked up at the click, when the tab is in place.
        connect(tuile, &TuileRegion::clicked, this, [this, region] {
            if (Navigateur* navigateur = Navigateur::le(this))
                socle::sansAttendre(navigateur->push(new PharmaciesOneRegionPage(region)),
                                    "Pharmacies d'une région");
        });
        _grille->ajouter(tuile);
        _tuiles.append(tuile);
    }

    const auto& annuaire = controleur().startPharmaBloc().pharmacies();
    annuaire.ecouter(this, [this](const ListePharmacies& liste) { actualiser(liste); });
    actualiser(annuaire.valeur());
    // Measured last, because it sets the font of tiles that must already be in _tuiles.
    mesurer();
}

// Without a directory the tiles get no number at all, which differs from the 0 of a region that
// has no pharmacy in a published directory.
void OngletRegionsPharmacies::actualiser(const ListePharmacies& annuaire) {
    const QList<int> nombres = onglets_pharmacies::nombresParRegion(annuaire);
    for (int i = 0; i < _tuiles.size(); ++i)
        _tuiles[i]->definirNombre(annuaire != nullptr ? std::optional(nombres.value(i))
                                                      : std::nullopt);
}

void OngletRegionsPharmacies::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    mesurer();
}

void OngletRegionsPharmacies::mesurer() {
    // Sizes follow the window: the band is a fifth of its height, gaps and names a share
    // of its shorter side.
    const QSize fenetre = window()->size();
    // Until the tab is placed in a window, window() is the tab itself, and resizeEvent() measures
    // again later. For a window of 400 by 800: cote is 400, the band 160, the logo box 144 (the
    // band less its two margins of 8), the gap 12 and the tile font 20. The lower bound of 1 keeps
    // both heights positive in a tiny window.
    const int cote = std::min(fenetre.width(), fenetre.height());
    const int hauteurBandeau = std::max(1, fenetre.height() / 5);
    _bandeau->setFixedHeight(hauteurBandeau);
    const int hauteurLogo = std::max(1, hauteurBandeau - 16);
    const QPixmap logo(QStringLiteral(":/images/pharmacy_logo_1.png"));
    // Scaling starts from the stored picture each time, not from the last scaled one, so repeated
    // resizing does not blur it. If the picture cannot be loaded the label is left as it was.
    if (!logo.isNull())
        _logo->setPixmap(
            logo.scaled(hauteurLogo, hauteurLogo, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const int ecart = qRound(cote * 0.03);
    _panneau->layout()->setContentsMargins(ecart, ecart, ecart, ecart);
    _grille->definirEcart(ecart);
    for (TuileRegion* tuile : std::as_const(_tuiles))
        tuile->definirPolice(cote * 0.05, QFont::Bold);
}

OngletInfosPharmacies::OngletInfosPharmacies(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OngletInfosPharmacies"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(new PharmaInfo(this));
}
