/*
 * Runs a two-pane place browser: search, tabs, region chips and a list or tiles on the left, the
 * chosen place's card on the right. The current tab's source is subscribed by abonner and answers
 * through recevoir, which stores the data; reconstruire then derives the whole left pane from that
 * data, the search text, the region, the town and the view. User actions change one of these
 * states and call reconstruire, or abonner when the tab changes. Keys and ranks are computed once
 * per list object by preparerCles and must be ready before places are counted, filtered or
 * grouped.
 */
#include "ecrans/lieux/liste_lieux_bureau.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/coque/commun_coque.h"
#include "ecrans/coque/raccourci_recherche.h"
#include "ecrans/lieux/cles_lieux.h"
#include "ecrans/lieux/grille_tuiles_lieux.h"
#include "ecrans/lieux/puce_lieux.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/liste_fiche/ligne_bureau.h"
#include "ecrans/liste_fiche/liste_bureau.h"
#include "ecrans/liste_fiche/liste_et_fiche_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "socle_ui/disposition_flux.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

using namespace elements_bureau;
using namespace lieux_bureau;

namespace {

constexpr int hauteurLigneListe = 62;
constexpr int hauteurLigneCompacte = 40;
constexpr int ecartCellules = 8;
const QString tiretVide = QStringLiteral("–");

QString choisir(const FicheVide::Texte& texte) {
    return S::courant().choisir(texte.fr, texte.en, texte.de);
}

// The background must be filled automatically, since a plain child widget does not otherwise paint
// its Window colour.
QWidget* ligneFine(QWidget* parent) {
    auto* ligne = new QWidget(parent);
    ligne->setFixedHeight(1);
    ligne->setAutoFillBackground(true);
    QPalette palette = ligne->palette();
    palette.setColor(QPalette::Window, coque_large::grisLigne);
    ligne->setPalette(palette);
    return ligne;
}

// The four cells of a compact row or of its header, sharing the width 5 : 4 : 3 : 3.
std::array<QRect, 4> cellules(const QRect& boite) {
    static constexpr std::array<int, 4> parts = {5, 4, 3, 3};
    // Three gaps separate four cells; a box narrower than the gaps gives cells of width 0, not
    // negative ones.
    const int utile = std::max(0, boite.width() - 3 * ecartCellules);
    std::array<QRect, 4> resultat;
    int gauche = boite.left();
    int cumul = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each edge is computed from the running total, so rounding losses do not add up: for a
        // usable width of 100 the edges are 0, 33, 60, 80 and 100, giving widths 33, 27, 20 and
        // 20. Rounding each share down alone would give 33, 26, 20 and 20, one pixel short.
        const int debut = utile * cumul / 15;
        cumul += parts[i];
        const int largeur = utile * cumul / 15 - debut;
        resultat[i] = QRect(gauche, boite.top(), largeur, boite.height());
        gauche += largeur + ecartCellules;
    }
    return resultat;
}

// An absent value becomes a dash, so that a column of the compact view does not look unpainted.
QString texteCellule(const QString& texte) {
    return traduction::estSansInfo(texte) ? tiretVide : texte.trimmed();
}

// Paints name, location, town and contact. The order of the texts must stay that of cellules and
// of EnTeteColonnes::libelles, as the three are matched by index.
void peindreLigneCompacte(QPainter* peintre, const QRect& boite, const QFont& base,
                          const Lieu& lieu, const QString& requete) {
    const std::array<QString, 4> textes = {
        texteCellule(lieu.nom()), texteCellule(lieu.emplacement()), texteCellule(lieu.ville()),
        texteCellule(lieu.contact())};
    const std::array<QRect, 4> zones = cellules(boite);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const QFont police =
            Theme::police(base, i == 0 ? 14 : 13, i == 0 ? QFont::DemiBold : QFont::Normal);
        const QFontMetrics mesures(police);
        const int hauteur = mesures.height();
        const QRect zone(zones[i].left(), boite.top() + (boite.height() - hauteur) / 2,
                         zones[i].width(), hauteur);
        dessinerTexteRiche(peintre, zone, texteSurligne(textes[i], requete), police,
                           i == 0 ? coque_large::presqueNoir : grisSecondaire, Qt::AlignLeft, true);
    }
}

// The column header of the compact view, over the same cells as its rows.
class EnTeteColonnes final : public QWidget {
public:
    explicit EnTeteColonnes(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("enTeteColonnes"));
        setFixedHeight(30);
    }

    // Read at each paint and not stored, so after a language change a repaint is enough.
    static QStringList libelles() {
        const S& s = S::courant();
        return {s.choisir(u"Nom", u"Name", u"Name"), s.choisir(u"Quartier", u"Area", u"Viertel"),
                s.choisir(u"Ville", u"City", u"Stadt"),
                s.choisir(u"Téléphone", u"Phone", u"Telefon")};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        const QFont police = elements_bureau::police(this, 12, QFont::DemiBold);
        peintre.setFont(police);
        peintre.setPen(grisSecondaire);
        const QFontMetrics mesures(police);
        const QStringList textes = libelles();
        const std::array<QRect, 4> zones = cellules(rect().adjusted(16, 0, -16, 0));
        for (std::size_t i = 0; i < zones.size(); ++i)
            peintre.drawText(zones[i], Qt::AlignLeft | Qt::AlignVCenter,
                             mesures.elidedText(textes[static_cast<qsizetype>(i)], Qt::ElideRight,
                                                zones[i].width()));
    }
};

QToolButton* boutonIcone(QWidget* parent, int cote) {
    auto* bouton = new QToolButton(parent);
    bouton->setAutoRaise(true);
    bouton->setFixedSize(cote, cote);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

// The same place: the same object, or a copy with the same texts (a store publishes new
// objects for unchanged places).
bool memeLieu(const Lieu& a, const Lieu& b) {
    return &a == &b ||
           (a.nom() == b.nom() && a.ville() == b.ville() && a.emplacement() == b.emplacement() &&
            a.region() == b.region() && a.contact() == b.contact());
}

} // namespace

// Builds the widgets once, mostly without texts; retranslate at the end fills in the texts, makes
// the tabs and opens the first subscription. The source's callback therefore runs before this
// constructor returns.
ListeLieuxBureau::ListeLieuxBureau(Arguments arguments, QWidget* parent)
    : QWidget(parent), _a(std::move(arguments)) {
    setObjectName(QStringLiteral("ListeLieuxBureau"));

    // Left pane: head, tabs, then the content of the current tab.
    auto* volet = new QWidget;
    volet->setObjectName(QStringLiteral("voletListe"));
    auto* colonne = new QVBoxLayout(volet);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    _boutonInfos = boutonIcone(volet, 40);
    _boutonInfos->setObjectName(QStringLiteral("infos"));
    _boutonInfos->setIconSize({24, 24});
    _boutonInfos->setVisible(_a.pageInfos != nullptr);
    // The button toggles between the information page and the card or invitation; the chosen place
    // is kept, so a second click brings its card back.
    connect(_boutonInfos, &QToolButton::clicked, this, [this] {
        _infos = !_infos;
        actualiserFiche();
        actualiserBoutons();
    });
    _tete = new EnTeteListe(QString(), {_boutonInfos}, _a.accueil, volet);
    colonne->addWidget(_tete);
    _zoneOnglets = new QVBoxLayout;
    _zoneOnglets->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(_zoneOnglets);

    _pileContenu = new QStackedWidget(volet);
    colonne->addWidget(_pileContenu, 1);
    _chargement = new MessageListe(QString(), true);
    _chargement->setObjectName(QStringLiteral("chargement"));
    _pileContenu->addWidget(_chargement);
    // The failure's button subscribes again, which gives the source's callback the chance to retry
    // its reading.
    _echec = new EchecLecture([this] { abonner(); });
    _pileContenu->addWidget(_echec);

    _contenu = new QWidget;
    _contenu->setObjectName(QStringLiteral("contenu"));
    _pileContenu->addWidget(_contenu);
    auto* corps = new QVBoxLayout(_contenu);
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(0);

    _puces = new QWidget(_contenu);
    _puces->setObjectName(QStringLiteral("pucesRegions"));
    _dispositionPuces = new DispositionFlux(_puces, 6, 6);
    _dispositionPuces->setContentsMargins(12, 10, 12, 4);
    corps->addWidget(_puces);

    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(12, 4, 8, 4);
    ligne->setSpacing(8);
    _zonePuceVille = new QHBoxLayout;
    _zonePuceVille->setContentsMargins(0, 0, 0, 0);
    ligne->addLayout(_zonePuceVille);
    _compte = etiquette(QString(), 13, QFont::Normal, grisSecondaire);
    _compte->setObjectName(QStringLiteral("compte"));
    _compte->setParent(_contenu);
    ligne->addWidget(_compte, 1);
    // The order here must be that of the Vue values: boutonVue and actualiserBoutons use the value
    // as an index into _boutonsVue.
    for (const Vue vue : {Vue::liste, Vue::compacte, Vue::tuiles}) {
        QToolButton* bouton = boutonIcone(_contenu, 32);
        bouton->setObjectName(QStringLiteral("vue_") + nomVue(vue));
        bouton->setIconSize({20, 20});
        connect(bouton, &QToolButton::clicked, this, [this, vue] { choisirVue(vue); });
        ligne->addWidget(bouton);
        _boutonsVue.append(bouton);
    }
    corps->addLayout(ligne);

    _note = etiquette(QString(), 12, QFont::Normal, grisNoteClair);
    _note->setObjectName(QStringLiteral("note"));
    _note->setParent(_contenu);
    _note->setContentsMargins(12, 0, 12, 6);
    _note->setVisible(false);
    corps->addWidget(_note);
    corps->addWidget(ligneFine(_contenu));

    // Holds three pages, of which one shows at a time: the list (normal or compact), the tiles,
    // and the message for tiles without a group.
    _pileVue = new QStackedWidget(_contenu);
    corps->addWidget(_pileVue, 1);
    _pageListe = new QWidget;
    auto* colonneListe = new QVBoxLayout(_pageListe);
    colonneListe->setContentsMargins(0, 0, 0, 0);
    colonneListe->setSpacing(0);
    _enTeteColonnes = new EnTeteColonnes(_pageListe);
    colonneListe->addWidget(_enTeteColonnes);
    _separateurColonnes = ligneFine(_pageListe);
    colonneListe->addWidget(_separateurColonnes);
    _messageVide = new MessageListe(QString(), false);
    _messageVide->setObjectName(QStringLiteral("vide"));
    _liste = new ListeBureau(_messageVide, _pageListe);
    colonneListe->addWidget(_liste, 1);
    _pileVue->addWidget(_pageListe);

    auto* defilement = new QScrollArea;
    defilement->setObjectName(QStringLiteral("defilementTuiles"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _grille = new GrilleTuilesLieux;
    defilement->setWidget(_grille);
    _defilementTuiles = defilement;
    _pileVue->addWidget(_defilementTuiles);
    _aucuneTuile = new MessageListe(QString(), false);
    _aucuneTuile->setObjectName(QStringLiteral("aucuneTuile"));
    _pileVue->addWidget(_aucuneTuile);

    // Right pane: the invitation, the information page or the chosen place's card.
    _pileFiche = new QStackedWidget;
    _pileFiche->setObjectName(QStringLiteral("fiche"));
    _ficheVide = new FicheVide(_a.iconeFicheVide, _a.texteFicheVide);
    _pileFiche->addWidget(_ficheVide);
    // Without an information page the button is hidden and no panel is made, so actualiserFiche
    // tests the panel before using it.
    if (_a.pageInfos != nullptr) {
        _panneauInfos = new DansPanneau(_a.pageInfos);
        _pileFiche->addWidget(_panneauInfos);
    }

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new RaccourciRecherche(
        _tete->champ(), new ListeEtFicheBureau(volet, _pileFiche, _a.idListe)));

    // Each edit of the search text rebuilds the left pane; the card on the right stays.
    connect(_tete->champ(), &QLineEdit::textChanged, this, [this] { reconstruire(); });
    retranslate();
    actualiserFiche();
}

ListeLieuxBureau::~ListeLieuxBureau() = default;

// An absent or unknown name falls back to the normal list.
ListeLieuxBureau::Vue ListeLieuxBureau::vueNommee(const std::optional<QString>& nom) {
    for (const Vue vue : {Vue::liste, Vue::compacte, Vue::tuiles})
        if (nom == nomVue(vue))
            return vue;
    return Vue::liste;
}

// These names are saved as the user's preference and read back by vueNommee: renaming one makes
// choices already saved fall back to the list.
QString ListeLieuxBureau::nomVue(Vue vue) {
    switch (vue) {
    case Vue::compacte:
        return QStringLiteral("compacte");
    case Vue::tuiles:
        return QStringLiteral("tuiles");
    case Vue::liste:
        break;
    }
    return QStringLiteral("liste");
}

// Reads the saved preference at the first call and keeps it; later changes go through choisirVue.
ListeLieuxBureau::Vue ListeLieuxBureau::vue() {
    if (!_vue)
        _vue = vueNommee(PreferencesAffichage::vueListe(_a.idListe));
    return *_vue;
}

QLineEdit* ListeLieuxBureau::champ() const {
    return _tete->champ();
}

QToolButton* ListeLieuxBureau::boutonVue(Vue vue) const {
    return _boutonsVue[static_cast<int>(vue)];
}

// Gives the list itself for the list page, also when that list is empty and shows its message.
QWidget* ListeLieuxBureau::contenuAffiche() const {
    if (_pileContenu->currentWidget() != _contenu)
        return _pileContenu->currentWidget();
    if (_pileVue->currentWidget() == _pageListe)
        return _liste;
    return _pileVue->currentWidget();
}

QWidget* ListeLieuxBureau::ficheAffichee() const {
    return _pileFiche->currentWidget();
}

void ListeLieuxBureau::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void ListeLieuxBureau::retranslate() {
    const S& s = S::courant();
    champ()->setPlaceholderText(choisir(_a.indication));
    _boutonInfos->setToolTip(s.choisir(u"Informations", u"Information", u"Informationen"));
    boutonVue(Vue::liste)->setToolTip(s.choisir(u"Liste", u"List", u"Liste"));
    boutonVue(Vue::compacte)->setToolTip(s.choisir(u"Compact", u"Compact", u"Kompakt"));
    boutonVue(Vue::tuiles)->setToolTip(s.choisir(u"Tuiles", u"Tiles", u"Kacheln"));
    _chargement->texte()->setText(
        s.choisir(u"Chargement des données…", u"Loading data…", u"Daten werden geladen …"));
    _enTeteColonnes->update();
    construireOnglets();
    // Subscribing again gives the tab's texts in the new language, and rebuilds.
    abonner();
    actualiserBoutons();
}

void ListeLieuxBureau::construireOnglets() {
    if (_onglets != nullptr) {
        // The tabs may be calling us from one of their buttons.
        _zoneOnglets->removeWidget(_onglets);
        _onglets->hide();
        _onglets->deleteLater();
        _onglets = nullptr;
    }
    // A single tab needs no bar; _ongletCourant still selects its content.
    if (_a.onglets.size() <= 1)
        return;
    QStringList libelles;
    for (const Texte& onglet : _a.onglets)
        libelles.append(choisir(onglet));
    // The bar gets its labels and its current tab when made, which is why a language or tab change
    // makes a new one.
    _onglets = new OngletsBureau(libelles, _ongletCourant, [this](int i) { choisirOnglet(i); });
    _zoneOnglets->addWidget(_onglets);
}

void ListeLieuxBureau::abonner() {
    // Listeners registered on this object end with it, so the former tab's source stops answering
    // before the new one is asked.
    delete _abonnement;
    _abonnement = new QObject(this);
    // Dropping the data first puts the pane on loading if the new source does not answer at once.
    _donnees.reset();
    _vide.reset();
    _noteTexte.reset();
    _clesPretes = false;
    if (_a.contenuOnglet) {
        const Afficher afficher = [moi = QPointer(this), abonnement = _abonnement](
                                      std::optional<Lieux> liste, std::optional<QString> vide,
                                      std::optional<QString> note) {
            // A late call of a subscription that ended is dropped.
            if (moi && abonnement && moi->_abonnement == abonnement)
                moi->recevoir(std::move(liste), std::move(vide), std::move(note));
        };
        // The source may call afficher during this call, perhaps several times. Meanwhile recevoir
        // just stores the values, and the single reconstruire below does the work once.
        _enAbonnement = true;
        _a.contenuOnglet(_abonnement, _ongletCourant, afficher);
        _enAbonnement = false;
    }
    reconstruire();
}

void ListeLieuxBureau::recevoir(std::optional<Lieux> liste, std::optional<QString> vide,
                                std::optional<QString> note) {
    // A new list object has new keys (a copy sharing the same data keeps them).
    if (!liste || !_donnees || liste->constData() != _donnees->constData() ||
        liste->size() != _donnees->size())
        _clesPretes = false;
    // Stored after the comparison above, which needs the former list. As _donnees still holds that
    // list then, its memory cannot have been reused for the new one, so an equal address does mean
    // shared data.
    _donnees = std::move(liste);
    _vide = std::move(vide);
    _noteTexte = std::move(note);
    if (!_enAbonnement)
        reconstruire();
}

// Computes region, town and rank for each place of the current data, once per list object; later
// searches and filters just read them. A town's rank is its position in the sorted _villes.
void ListeLieuxBureau::preparerCles() {
    if (_clesPretes)
        return;
    // Set before the test for data, so without data the tables are left empty and count as ready.
    _clesPretes = true;
    _cles.clear();
    _indexCles.clear();
    _villes.clear();
    if (!_donnees)
        return;
    // A tab with its own town function uses it in place of villeDe.
    const auto fonction = _a.villeParOnglet.find(_ongletCourant);
    const VilleDe villeParOnglet =
        fonction != _a.villeParOnglet.end() ? fonction->second : VilleDe();
    _cles.reserve(static_cast<std::size_t>(_donnees->size()));
    _indexCles.reserve(_donnees->size());
    QHash<QString, QString> tris; // town key -> sort key
    for (const LieuPartage& lieu : std::as_const(*_donnees)) {
        Cles cles;
        cles.region = regionDe(*lieu);
        // Places without a region get sansRegion, the highest index, which puts them last and is
        // why the count array has sansRegion + 1 entries.
        cles.ordreRegion = cles.region.isEmpty() ? sansRegion : ordreRegion(cles.region);
        cles.ville = villeParOnglet ? villeParOnglet(*lieu) : villeDe(*lieu);
        // The sort key is computed once per town: 500 places in 20 towns need 20 keys.
        if (!tris.contains(cles.ville))
            tris.insert(cles.ville, cleTri(cles.ville));
        // The index uses the object's address, which stays valid because _donnees keeps the places
        // alive.
        _indexCles.insert(lieu.get(), static_cast<int>(_cles.size()));
        _cles.push_back(std::move(cles));
    }
    std::vector<std::pair<QString, QString>> villes; // sort key, town key
    villes.reserve(static_cast<std::size_t>(tris.size()));
    for (auto it = tris.cbegin(); it != tris.cend(); ++it)
        villes.emplace_back(it.value(), it.key());
    // Pairs compare by sort key, then by town key, so the result does not depend on the hash's
    // iteration order.
    std::sort(villes.begin(), villes.end());
    QHash<QString, int> rangs;
    for (const auto& [tri, ville] : villes) {
        rangs.insert(ville, static_cast<int>(_villes.size()));
        _villes.append(ville);
    }
    // A second pass is needed, because ranks are known only once all towns have been collected and
    // sorted. If the sorted towns are A, B and C, the places of C get rank 2.
    for (Cles& cles : _cles)
        cles.rangVille = rangs.value(cles.ville);
}

// The place must be an object of the current _donnees, not an equal copy, and preparerCles must
// have run: for an unknown address value() gives 0, the keys of the first place.
const ListeLieuxBureau::Cles& ListeLieuxBureau::clesDe(const Lieu& lieu) const {
    return _cles[static_cast<std::size_t>(_indexCles.value(&lieu))];
}

bool ListeLieuxBureau::parVilleImpose() const {
    return _a.villeParOnglet.contains(_ongletCourant);
}

// Once a region is chosen, grouping by region would give one group, so the places are grouped by
// town.
bool ListeLieuxBureau::parVille() const {
    return parVilleImpose() || _region.has_value();
}

// Derives the left pane anew in a fixed order: search, region counts and filter, chips, town
// filter and ranking, count line, then list or tiles. It can be called at any time, also without
// data.
void ListeLieuxBureau::reconstruire() {
    if (!_donnees) {
        _affiches.clear();
        // The list is emptied along with _affiches, since its callbacks read that list by index.
        _liste->definir(0, hauteurLigneListe, {}, {});
        // A text without a list marks a failure, whatever the text, even an empty one.
        if (_vide)
            _pileContenu->setCurrentWidget(_echec);
        else
            _pileContenu->setCurrentWidget(_chargement);
        return;
    }
    _pileContenu->setCurrentWidget(_contenu);
    const QString requete = champ()->text();
    const bool recherche = !requete.trimmed().isEmpty();
    const Lieux trouves = _filtres[_ongletCourant].filtrer(*_donnees, requete);

    // Needed before _villes is searched and before the first clesDe.
    preparerCles();
    // An empty region key is a real choice, the places without a region, and differs from no
    // choice, which gives -1.
    const int regionChoisie =
        !_region ? -1 : (_region->isEmpty() ? sansRegion : ordreRegion(*_region));
    // The value -1 stands for no town and for a town missing from the data. The filter below tests
    // _ville first, so the first case keeps all places and the second none, as ranks start at 0.
    const int villeChoisie =
        !_ville ? -1 : static_cast<int>(_villes.indexOf(*_ville)); // -1: nothing stays
    std::array<int, sansRegion + 1> nombres{};
    Lieux dansRegion;
    dansRegion.reserve(trouves.size());
    for (const LieuPartage& lieu : trouves) {
        const Cles& cles = clesDe(*lieu);
        // Counted after the search but before the region filter, so each chip tells how many
        // places its region would show.
        ++nombres[static_cast<std::size_t>(cles.ordreRegion)];
        if (regionChoisie < 0 || cles.ordreRegion == regionChoisie)
            dansRegion.append(lieu);
    }
    construirePuces(nombres, trouves.size());

    // The places shown in the list views: the town filter, then by rank (stable, so that
    // each group keeps the source's order by name). A rank is the town's when grouping by
    // town, else the region's (no known region last).
    const bool ville = parVille();
    std::vector<std::pair<int, LieuPartage>> ordre;
    ordre.reserve(static_cast<std::size_t>(dansRegion.size()));
    for (const LieuPartage& lieu : std::as_const(dansRegion)) {
        const Cles& cles = clesDe(*lieu);
        if (!_ville || cles.rangVille == villeChoisie)
            ordre.emplace_back(ville ? cles.rangVille : cles.ordreRegion, lieu);
    }
    std::stable_sort(ordre.begin(), ordre.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    _affiches.clear();
    _affiches.reserve(static_cast<qsizetype>(ordre.size()));
    QList<int> rangs;
    rangs.reserve(static_cast<qsizetype>(ordre.size()));
    // rangs and _affiches are filled side by side: position i of one belongs to position i of the
    // other, and the list's title callback relies on this.
    for (auto& [rang, lieu] : ordre) {
        rangs.append(rang);
        _affiches.append(std::move(lieu));
    }
    // Kept with _affiches, because it tells whether the ranks are town ranks or region ranks.
    _parVilleAffiche = ville;

    // Count line: the town chip, the count, the view switch.
    if (_puceVille != nullptr) {
        // The chip's own click can lead here, so it is hidden now and deleted later.
        _zonePuceVille->removeWidget(_puceVille);
        _puceVille->hide();
        _puceVille->deleteLater();
        _puceVille = nullptr;
    }
    if (_ville) {
        _puceVille = new PuceLieux(titreVille(*_ville), std::nullopt, true, true, _contenu);
        _puceVille->setObjectName(QStringLiteral("puceVille"));
        connect(_puceVille, &PuceLieux::clicked, this, [this] { choisirVille(std::nullopt); });
        _zonePuceVille->addWidget(_puceVille);
    }
    // Must come before montrerTuiles, which empties _affiches: in the tiles view too the count
    // covers the places found.
    _compte->setText(_a.texteNombre ? _a.texteNombre(static_cast<int>(_affiches.size()))
                                    : QString::number(_affiches.size()));
    _note->setVisible(_noteTexte.has_value());
    _note->setText(_noteTexte.value_or(QString()));

    // Choosing a town ends the tiles: its places are then listed as normal rows, while the tiles
    // view stays selected.
    if (vue() == Vue::tuiles && !_ville)
        montrerTuiles(dansRegion);
    else
        montrerListe(recherche, requete, rangs);
}

// Makes the chips anew with their counts: first all regions, then each known region. Places
// without a region are counted in the first chip and have no chip of their own.
void ListeLieuxBureau::construirePuces(const std::array<int, sansRegion + 1>& nombres,
                                       qsizetype trouves) {
    // A chip may be calling us: the old ones go once the event is over.
    while (QLayoutItem* element = _dispositionPuces->takeAt(0)) {
        if (QWidget* puce = element->widget()) {
            puce->hide();
            puce->deleteLater();
        }
        delete element;
    }
    _pucesRegions.clear();
    auto* toutes =
        new PuceLieux(S::courant().choisir(u"Toutes les régions", u"All regions", u"Alle Regionen"),
                      static_cast<int>(trouves), !_region.has_value(), false, _puces);
    connect(toutes, &PuceLieux::clicked, this, [this] { choisirRegion(std::nullopt); });
    _pucesRegions.append(toutes);
    for (int i = 0; i < sansRegion; ++i) {
        const QString& region = constantes::listeDesRegion[i];
        const int nombre = nombres[static_cast<std::size_t>(i)];
        const bool choisie = _region == region;
        auto* puce =
            new PuceLieux(traduction::regionAffichee(region), nombre, choisie, false, _puces);
        // A region without results cannot be chosen, but the chosen one stays enabled, so that a
        // search emptying it does not prevent clearing it.
        puce->setEnabled(nombre != 0 || choisie);
        // A click on the chosen region clears the choice.
        connect(puce, &PuceLieux::clicked, this, [this, region, choisie] {
            choisirRegion(choisie ? std::nullopt : std::optional<QString>(region));
        });
        _pucesRegions.append(puce);
    }
    for (PuceLieux* puce : std::as_const(_pucesRegions)) {
        _dispositionPuces->addWidget(puce);
        // Widgets added to a parent that is already visible stay hidden until shown.
        puce->show();
    }
}

// Fills the list page from _affiches. rangs gives each element's rank and is copied into the title
// callback. _donnees must be present, which reconstruire ensures.
void ListeLieuxBureau::montrerListe(bool recherche, const QString& requete,
                                    const QList<int>& rangs) {
    const bool compacte = vue() == Vue::compacte;
    const bool ville = _parVilleAffiche;
    _enTeteColonnes->setVisible(compacte);
    _separateurColonnes->setVisible(compacte);
    // The source's own text explains an empty tab, such as no rota. If the tab has places but the
    // search or a filter leaves none, the general text is used.
    _messageVide->texte()->setText(_vide && _donnees->isEmpty() ? *_vide : choisir(_a.texteAucun));

    // Groups start folded just for the plain overview by region; a search, a chosen region or a
    // tab grouped by town opens them.
    const bool repliees = !recherche && !parVilleImpose() && !_region;
    ListeBureau::PeindreLigne peindre;
    if (compacte) {
        // The painter reads _affiches when a row is painted, so that list must not change without
        // a new definir.
        peindre = [this, requete](QPainter* peintre, const QStyleOptionViewItem& option,
                                  int element, bool) {
            peindreLigneCompacte(peintre, option.rect, option.font, *_affiches[element], requete);
        };
    } else {
        peindre = [this, requete, ville](QPainter* peintre, const QStyleOptionViewItem& option,
                                         int element, bool) {
            const Lieu& lieu = *_affiches[element];
            LigneBureau ligne;
            ligne.icone = _a.iconeDe ? _a.iconeDe(lieu) : QIcon();
            ligne.titreBrut = lieu.nom();
            if (!traduction::estSansInfo(lieu.emplacement()))
                ligne.sousTitre = lieu.emplacement().trimmed();
            if (!traduction::estSansInfo(lieu.ville()))
                ligne.info = lieu.ville().trimmed();
            // The region is added only when grouping by town; otherwise the group title already
            // gives it.
            if (ville && !lieu.region().trimmed().isEmpty())
                ligne.note = traduction::regionAffichee(lieu.region());
            ligne.recherche = requete;
            ligne.peindre(peintre, option.rect, option.font);
        };
    }
    // Group titles by rank, made once for this build.
    QStringList titres;
    // Titles are made for all ranks, also those without a shown place, so that a rank can be used
    // directly as an index.
    if (ville) {
        titres.reserve(_villes.size());
        for (const QString& cle : std::as_const(_villes))
            titres.append(titreVille(cle));
    } else {
        for (int i = 0; i < sansRegion; ++i)
            titres.append(titreRegion(constantes::listeDesRegion[i]));
        // Lands at index sansRegion, the rank of places without a region.
        titres.append(titreRegion(QString()));
    }
    _liste->definir(
        static_cast<int>(_affiches.size()), compacte ? hauteurLigneCompacte : hauteurLigneListe,
        std::move(peindre),
        [this](int element) {
            // The position is passed along, so that choisirLieu need not search for the row to
            // select.
            if (element >= 0 && element < _affiches.size())
                choisirLieu(_affiches[element], element);
        },
        [titres, rangs](int element) { return titres[rangs[element]]; }, repliees,
        recherche ? QSet<QString>() : _basculees,
        recherche ? ListeBureau::Basculer()
                  : ListeBureau::Basculer([this](const QString& titre) { basculer(titre); }),
        [this](int element) { return _affiches[element]->nom(); });
    // After definir, because the chosen place may now be at another position or gone.
    actualiserSelection();
    _pileVue->setCurrentWidget(_pageListe);
}

// Groups the places into one tile per region, or per town once a region is chosen or the tab
// imposes towns. The places are already searched and filtered by region.
void ListeLieuxBureau::montrerTuiles(const Lieux& places) {
    const bool parRegion = !parVilleImpose() && !_region;
    struct Groupe {
        QString cle;
        int rang = 0;
        int nombre = 0;
        QSet<int> villes;
    };
    std::vector<Groupe> groupes;
    QHash<int, std::size_t> index; // rank -> group
    for (const LieuPartage& lieu : places) {
        const Cles& cles = clesDe(*lieu);
        const int rang = parRegion ? cles.ordreRegion : cles.rangVille;
        // A group is made at the first place of its rank. Ranks 4, 1, 4 give group 0 for rank 4
        // with two places and group 1 for rank 1 with one; the sort below puts rank 1 first.
        auto trouve = index.find(rang);
        if (trouve == index.end()) {
            trouve = index.insert(rang, groupes.size());
            groupes.push_back({parRegion ? cles.region : cles.ville, rang, 0, {}});
        }
        Groupe& groupe = groupes[*trouve];
        ++groupe.nombre;
        // A set, so that each town counts once however many places it has.
        if (parRegion)
            groupe.villes.insert(cles.rangVille);
    }
    // The list page is not shown now; it is emptied because its callbacks would otherwise index a
    // list that is gone.
    _affiches.clear();
    _liste->definir(0, hauteurLigneListe, {}, {});
    if (groupes.empty()) {
        _aucuneTuile->texte()->setText(choisir(_a.texteAucun));
        _pileVue->setCurrentWidget(_aucuneTuile);
        return;
    }
    std::stable_sort(groupes.begin(), groupes.end(),
                     [](const Groupe& a, const Groupe& b) { return a.rang < b.rang; });
    const S& s = S::courant();
    QList<TuileLieux> tuiles;
    for (const Groupe& groupe : groupes) {
        TuileLieux tuile{groupe.cle, parRegion ? titreRegion(groupe.cle) : titreVille(groupe.cle),
                         _a.texteNombre ? _a.texteNombre(groupe.nombre)
                                        : QString::number(groupe.nombre),
                         std::nullopt};
        if (parRegion) {
            const auto n = groupe.villes.size();
            tuile.villes = n == 1
                               ? s.choisir(u"1 ville", u"1 city", u"1 Stadt")
                               : QString::number(n) + s.choisir(u" villes", u" cities", u" Städte");
        }
        tuiles.append(std::move(tuile));
    }
    // A region tile leads to the tiles of its towns, a town tile to the list of its places. The
    // key is copied into _region or _ville before reconstruire, which may hand the grid new tiles.
    _grille->definir(std::move(tuiles), [this, parRegion](const QString& cle) {
        _basculees = {};
        if (parRegion)
            _region = cle;
        else
            _ville = cle;
        reconstruire();
    });
    _pileVue->setCurrentWidget(_defilementTuiles);
}

// Searches the very object first and an equal copy second, so a copy earlier in the list does not
// win over the chosen object itself. If neither is shown, the selection is cleared while the card
// stays.
void ListeLieuxBureau::actualiserSelection() {
    std::optional<int> element;
    if (_choisi) {
        for (qsizetype i = 0; i < _affiches.size() && !element; ++i)
            if (_affiches[i] == _choisi)
                element = static_cast<int>(i);
        for (qsizetype i = 0; i < _affiches.size() && !element; ++i)
            if (memeLieu(*_affiches[i], *_choisi))
                element = static_cast<int>(i);
    }
    _liste->definirSelection(element);
}

// The information page comes before the chosen place's card, and the invitation shows when there
// is neither.
void ListeLieuxBureau::actualiserFiche() {
    QWidget* cible = _ficheVide;
    if (_infos && _panneauInfos != nullptr) {
        cible = _panneauInfos;
    } else if (_choisi) {
        // The card is kept for the same place object, so opening and closing the information page
        // does not build it again.
        if (_fiche == nullptr || _lieuFiche != _choisi) {
            // A fresh card for another place.
            if (_fiche != nullptr) {
                _pileFiche->removeWidget(_fiche);
                _fiche->hide();
                _fiche->deleteLater();
            }
            QWidget* fiche = _a.ficheDe ? _a.ficheDe(_choisi) : nullptr;
            // An empty widget stands in when no card can be made, so that the former place's card
            // does not remain.
            _fiche = fiche != nullptr ? fiche : new QWidget;
            _lieuFiche = _choisi;
            _pileFiche->addWidget(_fiche);
        }
        cible = _fiche;
    }
    _pileFiche->setCurrentWidget(cible);
}

// Shows the states of the information and view buttons. The icons follow the order of _boutonsVue,
// hence that of the Vue values.
void ListeLieuxBureau::actualiserBoutons() {
    _boutonInfos->setIcon(Icones::icone(Icones::material(_infos ? u"info" : u"info_outline"),
                                        _infos ? bleuAccent : grisSecondaire));
    static const std::array<QStringView, 3> glyphes = {u"view_list", u"table_rows", u"grid_view"};
    const Vue courante = vue();
    for (int i = 0; i < _boutonsVue.size(); ++i) {
        const bool choisie = static_cast<int>(courante) == i;
        QToolButton* bouton = _boutonsVue[i];
        bouton->setIcon(Icones::icone(Icones::material(glyphes[static_cast<std::size_t>(i)]),
                                      choisie ? bleuAccent : grisSecondaire));
        bouton->setStyleSheet(choisie ? QStringLiteral("QToolButton{background:%1;border:none;"
                                                       "border-radius:6px;}")
                                            .arg(teinteSelection.name())
                                      : QString());
        bouton->setProperty("choisie", choisie);
    }
}

// The region choice and the search text carry over to the new tab; the town and the toggled groups
// do not, as towns can differ from tab to tab.
void ListeLieuxBureau::choisirOnglet(int onglet) {
    _ongletCourant = onglet;
    _ville.reset();
    _basculees = {};
    construireOnglets();
    abonner();
}

void ListeLieuxBureau::choisirRegion(std::optional<QString> region) {
    _region = std::move(region);
    // The town belonged to the former region and could leave the new one without places.
    _ville.reset();
    _basculees = {};
    reconstruire();
}

// Keeps the region, so that closing the town chip returns to that region's places or tiles.
void ListeLieuxBureau::choisirVille(std::optional<QString> ville) {
    _ville = std::move(ville);
    reconstruire();
}

// Choosing a place also closes the information page. Without a known position the row is searched
// among those shown, and the place may be absent from them.
void ListeLieuxBureau::choisirLieu(const LieuPartage& lieu, std::optional<int> element) {
    _choisi = lieu;
    _infos = false;
    if (element)
        _liste->definirSelection(element);
    else
        actualiserSelection();
    actualiserFiche();
    actualiserBoutons();
}

// Saves the view under the list's own identifier, so that each browser remembers its choice
// separately.
void ListeLieuxBureau::choisirVue(Vue vue) {
    _vue = vue;
    PreferencesAffichage::enregistrerVueListe(_a.idListe, nomVue(vue));
    actualiserBoutons();
    reconstruire();
}

// _basculees holds the groups whose state differs from the default, not the open ones. With groups
// folded by default, a first tap adds the title and opens its group, and a second removes it and
// folds it again.
void ListeLieuxBureau::basculer(const QString& titre) {
    QSet<QString> basculees = _basculees;
    if (!basculees.remove(titre))
        basculees.insert(titre);
    _basculees = std::move(basculees);
    reconstruire();
}
