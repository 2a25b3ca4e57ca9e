/*
 * Shows the doctor's prescriptions as one list of cards: the rows stored locally, then the pages
 * received from the service, then a footer for progress, errors or the next page. The first
 * showing, a search, a pull and the return from an opened prescription all go through
 * _recommencer(), which reads the local rows and then asks _plus() for the first page. Each
 * restart raises _generation, and an answer belonging to an older value is dropped. The model
 * holds the rows, the delegate measures and paints them, and actualiserPied() derives the footer
 * from the page's state.
 */
#include "ecrans/ordonnances/medecin/mes_ordonnances_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/cartes_liste.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/ordonnance_page.h"
#include "ecrans/ordonnances/medecin/modele_mes_ordonnances.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mes_ordonnances {

namespace {

using cartes_liste::ecartCartes;
using cartes_liste::padding;
// Counted in sizeHint() and again in paint(); the two have to agree or the last line would leave
// the card.
constexpr int ecartTitre = 4;

// This font and the next one are shared by measuring and painting, so a change here reaches both.
QFont policeTitre(const QFont& base) {
    return Theme::police(base, 16, QFont::DemiBold);
}

QFont policeSousTitre(const QFont& base) {
    return Theme::police(base, 14);
}

} // namespace

// Paints a row as a card: the patient line, the lines under it in grey, the status chip
// (a service row) or the "not sent" chip (a local row) at the end. The footer row is the
// page's own widget; the delegate only gives its height.
class DelegueCarte final : public cartes_liste::DelegueCartes {
public:
    // The footer widget goes to the base, which supplies its height through hauteurPied().
    DelegueCarte(QListView* vue, QWidget* pied) : DelegueCartes(vue, pied), _pastilles(vue) {}

    // Adds up what paint() will draw, with the same fonts, widths and gaps. A change to the layout
    // in one of the two methods needs the same change in the other.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        using Genre = ModeleMesOrdonnances::Genre;
        const int largeur = option.rect.width();
        const auto genre = static_cast<Genre>(index.data(ModeleMesOrdonnances::RoleGenre).toInt());
        if (genre == Genre::pied)
            return {largeur, hauteurPied()};
        const QFontMetrics titre(policeTitre(option.font));
        // The texts beside the chip, at the width that paint() gives them.
        const QRect contenu = boite(QRect(0, 0, largeur, 1)).adjusted(padding, 0, -padding, 0);
        // The text gets what the chip and a gap of 8 leave: a content 300 wide with a chip of 90
        // gives 202. The minimum of 1 keeps the wrapping width positive in a very narrow list.
        const int place = std::max(1, contenu.width() - largeurPuce(index, option.font) - 8);
        const int hauteur = padding + titre.height() + ecartTitre +
                            hauteurSousTitre(index, option.font, place) + padding;
        // The space between cards is part of the row's height.
        return {largeur, hauteur + ecartCartes};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        using Genre = ModeleMesOrdonnances::Genre;
        const auto genre = static_cast<Genre>(index.data(ModeleMesOrdonnances::RoleGenre).toInt());
        if (genre == Genre::pied)
            return;
        // The view uses one painter for many rows, so pen, font and hints are put back at the end.
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        const QRect carte = boite(option.rect);

        // A ring of the brand colour on the row that has the keyboard.
        cartes_liste::peindreCarte(
            *peintre, carte, (option.state & (QStyle::State_HasFocus | QStyle::State_Selected)));

        QRect contenu = carte.adjusted(padding, padding, -padding, -padding);
        // The chip at the end, vertically centred.
        const QSize taillePuce =
            genre == Genre::serveur
                ? _pastilles.dessiner(
                      *peintre, index.data(ModeleMesOrdonnances::RoleStatut).toString(), contenu)
                : dessinerNonEnvoyee(peintre, index, contenu, option.font);
        // The chip is drawn first because its width decides where the title and the subtitle must
        // stop.
        contenu.setRight(contenu.right() - taillePuce.width() - 8);

        const QFont titre = policeTitre(option.font);
        const QFontMetrics mesureTitre(titre);
        peintre->setFont(titre);
        peintre->setPen(Theme::texte);
        const QRect zoneTitre(contenu.left(), contenu.top(), contenu.width(), mesureTitre.height());
        // The title is cut with an ellipsis and never wraps, so sizeHint() can count one line for
        // it.
        peintre->drawText(
            zoneTitre, Qt::AlignLeft | Qt::AlignVCenter,
            mesureTitre.elidedText(index.data(ModeleMesOrdonnances::RoleTitre).toString(),
                                   Qt::ElideRight, zoneTitre.width()));

        // Each line of the subtitle wraps rather than losing its end.
        const QFont sousTitre = policeSousTitre(option.font);
        peintre->setFont(sousTitre);
        peintre->setPen(ord_ui::secondaire);
        // QRect::bottom() is top + height - 1, hence the + 1. A title at 10 with a height of 20
        // has its bottom at 29, so the subtitle starts at 30 + 4 = 34.
        int y = zoneTitre.bottom() + 1 + ecartTitre;
        for (const QString& ligne :
             index.data(ModeleMesOrdonnances::RoleSousTitre).toString().split(u'\n')) {
            const int hauteur = hauteurLigne(sousTitre, ligne, contenu.width());
            peintre->drawText(QRect(contenu.left(), y, contenu.width(), hauteur),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ligne);
            // Moves on by the height just measured, so a wrapped line pushes the following ones
            // down.
            y += hauteur;
        }
        peintre->restore();
    }

private:
    // The height of one subtitle line wrapped at largeur: at least one line.
    static int hauteurLigne(const QFont& police, const QString& ligne, int largeur) {
        // The box is 100000 tall so that only the width limits the text and the measured height is
        // the full wrapped height.
        const QFontMetrics mesure(police);
        const QRect rect =
            mesure.boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap, ligne);
        return std::max(mesure.lineSpacing(), rect.height());
    }

    static int hauteurSousTitre(const QModelIndex& index, const QFont& base, int largeur) {
        const QFont police = policeSousTitre(base);
        // Splitting an empty subtitle still gives one empty string, so such a row keeps the height
        // of one line.
        int hauteur = 0;
        for (const QString& ligne :
             index.data(ModeleMesOrdonnances::RoleSousTitre).toString().split(u'\n'))
            hauteur += hauteurLigne(police, ligne, largeur);
        return hauteur;
    }

    // A row that is not from the service is measured as "not sent"; sizeHint() has already
    // returned for the footer.
    int largeurPuce(const QModelIndex& index, const QFont& base) const {
        if (index.data(ModeleMesOrdonnances::RoleGenre).toInt() ==
            static_cast<int>(ModeleMesOrdonnances::Genre::serveur))
            return _pastilles.taille(index.data(ModeleMesOrdonnances::RoleStatut).toString())
                .width();
        return tailleNonEnvoyee(base).width();
    }

    static QFont policeNonEnvoyee(const QFont& base) {
        return Theme::police(base, 12.5, QFont::Medium);
    }
    // Static and without a widget to ask, so it takes the current language from S::courant().
    static QString libelleNonEnvoyee() {
        return S::courant().choisir(u"Non envoyée", u"Not sent", u"Nicht gesendet");
    }
    static constexpr int iconeNonEnvoyee = 16;
    // From left to right: 8 of margin, the icon of 16, a gap of 4, the text and 8 of margin. A
    // label 70 wide gives 106, and a font 15 high gives max(16, 15) + 8 = 24.
    static QSize tailleNonEnvoyee(const QFont& base) {
        const QFontMetrics mesure(policeNonEnvoyee(base));
        return {8 + iconeNonEnvoyee + 4 + mesure.horizontalAdvance(libelleNonEnvoyee()) + 8,
                std::max(iconeNonEnvoyee, mesure.height()) + 8};
    }

    // "Non envoyée": orange with a crossed cloud while it waits, red with an error sign
    // once the service refused it.
    static QSize dessinerNonEnvoyee(QPainter* peintre, const QModelIndex& index,
                                    const QRect& contenu, const QFont& base) {
        const bool refusee =
            !index.data(ModeleMesOrdonnances::RoleErreurEnvoi).toString().isEmpty();
        const QColor texte = refusee ? Theme::rouge : Theme::orangeFonce;
        const QColor fond = QColor::fromRgb(refusee ? 0xFFEBEE : 0xFFF3E0);
        const QFont police = policeNonEnvoyee(base);
        const QFontMetrics mesure(police);
        const QString libelle = libelleNonEnvoyee();
        constexpr int icone = iconeNonEnvoyee;
        const QSize taille = tailleNonEnvoyee(base);
        // QRect::right() is the last pixel inside, so the + 1 sets the chip flush with the edge.
        // With a right of 299 and a width of 106 the chip starts at 194 and ends at 299.
        const QRect zone(QPoint(contenu.right() - taille.width() + 1,
                                contenu.top() + (contenu.height() - taille.height()) / 2),
                         taille);
        QPainterPath forme;
        forme.addRoundedRect(QRectF(zone), 10, 10);
        peintre->fillPath(forme, fond);
        const QRect zoneIcone(zone.left() + 8, zone.top() + (zone.height() - icone) / 2, icone,
                              icone);
        Icones::dessiner(*peintre, QRectF(zoneIcone),
                         Icones::material(refusee ? u"error_outline" : u"cloud_off"), texte);
        peintre->setFont(police);
        peintre->setPen(texte);
        // right() + 5 leaves the 4 free pixels counted in tailleNonEnvoyee(): an icon from 202 to
        // 217 puts the text at 222.
        peintre->drawText(QRect(zoneIcone.right() + 5, zone.top(),
                                mesure.horizontalAdvance(libelle) + 2, zone.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, libelle);
        // The caller shortens the text area by this width.
        return taille;
    }

    cartes_liste::PastillesPeintes _pastilles;
};

} // namespace mes_ordonnances

using mes_ordonnances::DelegueCarte;

MesOrdonnancesPage::MesOrdonnancesPage(QWidget* parent)
    : QWidget(parent),
      _barre(new BarreTitre(
          [](const S& s) {
              return s.choisir(u"Mes ordonnances", u"My prescriptions", u"Meine Rezepte");
          },
          BarreTitre::Tete::retour, this)),
      _recherche(new QLineEdit), _modele(new ModeleMesOrdonnances(this)),
      _minuterie(new QTimer(this)), _pied(new QWidget), _messagePied(new QLabel(_pied)),
      _actualiserPied(new QPushButton(_pied)), _plusPied(new QPushButton(_pied)),
      _chargementPied(new IndicateurProgression(_pied)) {
    setObjectName(u"MesOrdonnancesPage"_s);
    setAutoFillBackground(true);
    ordTheme(this);

    _recherche->setObjectName(u"recherche"_s);
    _recherche->addAction(Icones::icone(Icones::material(u"search"), ord_ui::secondaire),
                          QLineEdit::LeadingPosition);
    _champ = ordChamp(_recherche, QString());
    // The label is found by its object name and may be null, which retranslate() checks for.
    _libelleRecherche = _champ->findChild<QLabel*>(u"libelleChamp"_s);
    _champ->setParent(this);

    // The same footer widget goes to the list, which holds it, and to the delegate, which reserves
    // its height.
    _liste = new cartes_liste::ListeCartes(_modele, _pied);
    _liste->setObjectName(u"liste"_s);
    _liste->setSelectionMode(QAbstractItemView::SingleSelection);
    _liste->setMouseTracking(true);
    QPalette palette = _liste->palette();
    _liste->definirDelegue(new DelegueCarte(_liste, _pied));

    // The footer: the page error above "Actualiser", a progress indicator, "Afficher
    // plus", or "Aucune ordonnance.".
    _pied->setObjectName(u"pied"_s);
    auto* colonnePied = new QVBoxLayout(_pied);
    colonnePied->setContentsMargins(16, 8, 16, 16);
    _messagePied->setObjectName(u"messagePied"_s);
    _messagePied->setAlignment(Qt::AlignCenter);
    _messagePied->setWordWrap(true);
    _messagePied->setTextFormat(Qt::PlainText);
    _actualiserPied->setObjectName(u"actualiserPied"_s);
    _plusPied->setObjectName(u"plusPied"_s);
    for (QPushButton* bouton : {_actualiserPied, _plusPied})
        cartes_liste::styleBoutonTexte(bouton);
    _chargementPied->setObjectName(u"chargementPied"_s);
    colonnePied->addWidget(_messagePied);
    colonnePied->addWidget(_actualiserPied, 0, Qt::AlignHCenter);
    colonnePied->addWidget(_plusPied, 0, Qt::AlignHCenter);
    colonnePied->addWidget(_chargementPied, 0, Qt::AlignHCenter);
    // Both footer buttons call _plus(). After a failure _pagesChargees has not moved, so
    // "Actualiser" asks for the same page again.
    connect(_actualiserPied, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_plus(), "Page suivante des ordonnances"); });
    connect(_plusPied, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_plus(), "Page suivante des ordonnances"); });

    // The task is returned here instead of being detached, so the pull gesture can follow the
    // reload to its end.
    _tirer = new TirerPourActualiser(
        _liste, [this] { return _recommencer(); }, this);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_barre);
    auto* fondRecherche = new QWidget(this);
    fondRecherche->setObjectName(u"fondRecherche"_s);
    auto* ligneRecherche = new QVBoxLayout(fondRecherche);
    ligneRecherche->addWidget(_champ);
    disposition->addWidget(fondRecherche);
    disposition->addWidget(_tirer, 1);
    // The page takes the palette copied from the list and changes only its window colour.
    QPalette fond = palette;
    fond.setColor(QPalette::Window, Theme::fond);
    setPalette(fond);
    ordTheme(this);

    // Starting a running timer begins its interval again, so a word typed quickly causes one
    // reload and not one for each letter.
    _minuterie->setSingleShot(true);
    _minuterie->setInterval(delaiRechercheMs);
    connect(_minuterie, &QTimer::timeout, this,
            [this] { socle::sansAttendre(_recommencer(), "Recherche dans les ordonnances"); });
    connect(_recherche, &QLineEdit::textChanged, this, &MesOrdonnancesPage::_chercher);

    // A single action may emit both clicked and activated on some platforms. ouvrir() ignores the
    // second one through _pageOuverte.
    connect(_liste, &QListView::clicked, this, [this](const QModelIndex& index) {
        socle::sansAttendre(ouvrir(index.row()), "Ouverture d'une ordonnance");
    });
    connect(_liste, &QListView::activated, this, [this](const QModelIndex& index) {
        socle::sansAttendre(ouvrir(index.row()), "Ouverture d'une ordonnance");
    });
    retranslate();
    actualiserPied();
}

MesOrdonnancesPage::~MesOrdonnancesPage() {
    // Stopped first, so no search can start while the page is being taken down.
    _minuterie->stop();
}

QListView* MesOrdonnancesPage::liste() const {
    return _liste;
}

void MesOrdonnancesPage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    actualiserMarges();
    // Loading waits for the first showing, so a page that is built but never shown sends no
    // request. Later showings only adjust the margins.
    if (_dejaMontree)
        return;
    _dejaMontree = true;
    socle::sansAttendre(_recommencer(), "Chargement des ordonnances");
}

void MesOrdonnancesPage::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    actualiserMarges();
}

void MesOrdonnancesPage::actualiserMarges() {
    const QMargins marges = ordMargesListe(this);
    // The parent is the search background that adopted _champ in the constructor; its layout must
    // exist before this runs.
    _champ->parentWidget()->layout()->setContentsMargins(marges.left(), marges.top(),
                                                         marges.right(), 8);
    // The cards line up with the field.
    _liste->definirMarges(marges);
    _pied->layout()->setContentsMargins(marges.left(), 8, marges.right(), marges.bottom());
}

void MesOrdonnancesPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void MesOrdonnancesPage::retranslate() {
    const S& s = S::of(this);
    if (_libelleRecherche != nullptr)
        _libelleRecherche->setText(
            s.choisir(u"Chercher un patient", u"Search for a patient", u"Patient suchen"));
    _actualiserPied->setText(s.choisir(u"Actualiser", u"Refresh", u"Aktualisieren"));
    _plusPied->setText(s.choisir(u"Afficher plus", u"Show more", u"Mehr anzeigen"));
    // The model's own texts depend on the language too, and actualiserPied() then composes the
    // footer's message again.
    _modele->retraduire();
    actualiserPied();
}

void MesOrdonnancesPage::_chercher() {
    // The list starts again once the typing has paused.
    _minuterie->start();
}

QCoro::Task<void> MesOrdonnancesPage::_recommencer() {
    QPointer<MesOrdonnancesPage> garde(this);
    // Makes every load in progress obsolete: one that started with generation 3 finds 4 after its
    // await and stops.
    const int generation = ++_generation;
    // Only the service's rows are emptied; the local ones stay until _chargerLocales() replaces
    // them.
    _modele->viderServeur();
    _pagesChargees = 0;
    // Assumed until an answer says otherwise, since _plus() refuses to run when this is false.
    _autresPages = true;
    _erreurPage = nullptr;
    // The footer shows the progress from the start, not "Aucune ordonnance." while the
    // local rows are read.
    _generationLocales = generation;
    actualiserPied();
    co_await _chargerLocales(generation);
    if (!garde || generation != _generation)
        co_return;
    // Must follow the generation test, otherwise an obsolete run would erase the mark of the newer
    // one and end its progress display too early.
    _generationLocales.reset();
    // Called after the local rows are in place; a page still awaited for an older generation does
    // not hold it back.
    co_await _plus();
}

QCoro::Task<void> MesOrdonnancesPage::_chargerLocales(int generation) {
    QPointer<MesOrdonnancesPage> garde(this);
    const OrdSession::PtrCompte medecin = OrdSession::instance().medecin().valeur();
    if (!medecin)
        co_return;
    // Local rows are filtered here, ignoring case and outer spaces: " Dup " becomes "dup" and
    // matches "Dupont". The service receives the text as typed.
    const QString cherche = _recherche->text().trimmed().toLower();
    const std::int64_t medecinId = medecin->id();
    std::vector<OrdLocale> lignes;
    try {
        auto lecture = OrdLocales::duMedecin(medecinId);
        lignes = co_await std::move(lecture);
    } catch (...) {
        // An unreadable store leaves the local rows as they were; the service's rows
        // still come.
        journal_ordonnances::journaliserEchec("Lecture des ordonnances locales",
                                              std::current_exception());
        co_return;
    }
    // Tested again after the await, because a newer search may already have put its own rows in
    // the model.
    if (!garde || generation != _generation)
        co_return;
    std::vector<Ordonnance> gardees;
    gardees.reserve(lignes.size());
    for (const OrdLocale& ligne : lignes) {
        // The try is inside the loop, so one unreadable prescription is logged and skipped while
        // the others are still listed.
        try {
            Ordonnance ordonnance = ligne.ordonnance();
            // An empty search keeps every readable row, even one without a patient; with a search
            // text, a row without a patient is left out.
            if (!cherche.isEmpty() &&
                (!ordonnance.patient() || !ordonnance.patient()->nom().toLower().contains(cherche)))
                continue;
            gardees.push_back(std::move(ordonnance));
        } catch (...) {
            journal_ordonnances::journaliserEchec("Lecture d'une ordonnance locale",
                                                  std::current_exception());
        }
    }
    // Replaces the whole local set, also with an empty one when nothing matches.
    _modele->definirLocales(std::move(gardees));
}

QCoro::Task<void> MesOrdonnancesPage::_plus() {
    // Stops when a page of this generation is already on its way, which would load it twice, or
    // when the service has no more. An empty _generationPage never equals _generation.
    if (_generationPage == _generation || !_autresPages)
        co_return;
    QPointer<MesOrdonnancesPage> garde(this);
    const int generation = _generation;
    _generationPage = generation;
    _erreurPage = nullptr;
    actualiserPied();
    // Pages count from 1: nothing loaded asks for page 1, two loaded ask for page 3.
    const int page = _pagesChargees + 1;
    const QString texte = _recherche->text();
    std::exception_ptr erreur;
    std::pair<std::vector<OrdonnanceResume>, bool> reponse;
    try {
        auto requete = OrdApi::mesOrdonnances(page, texte);
        reponse = co_await std::move(requete);
    } catch (...) {
        // Kept until after the generation test, so a late failure is dropped just as a late answer
        // is.
        erreur = std::current_exception();
    }
    // An answer for an older generation belongs to a list that is gone.
    if (!garde || generation != _generation)
        co_return;
    // Only the current generation gets here, so this cannot clear the mark set by a newer request.
    _generationPage.reset();
    if (erreur) {
        // The rows already received stay in the list and _pagesChargees is unchanged, which lets
        // the next call retry this page.
        _erreurPage = erreur;
    } else {
        // Rows are appended and the page counted only on success, so the count matches what the
        // model holds.
        _modele->ajouterServeur(std::move(reponse.first));
        ++_pagesChargees;
        _autresPages = reponse.second;
    }
    actualiserPied();
}

void MesOrdonnancesPage::actualiserPied() {
    using Pied = ModeleMesOrdonnances::Pied;
    const S& s = S::of(this);
    // The cases are tried in order: an error hides the progress, and progress hides "Afficher
    // plus". With three pages loaded and a fourth on its way, the footer shows the indicator and
    // not the button.
    Pied pied = Pied::aucune;
    QString message;
    if (_erreurPage) {
        pied = Pied::erreur;
        message = messageErreurOrd(s, _erreurPage);
    } else if (_generationPage == _generation || _generationLocales == _generation) {
        // A request left over from an older generation does not count as progress, since its
        // number no longer matches.
        pied = Pied::chargement;
    } else if (!_modele->serveur().empty()) {
        pied = _autresPages ? Pied::plus : Pied::rien;
    } else {
        message = s.choisir(u"Aucune ordonnance.", u"No prescriptions.", u"Keine Rezepte.");
    }
    // Measured before the texts and visibility change, so that the rows are laid out again only
    // when the footer's height differs.
    const int hauteurAvant = _pied->sizeHint().height();
    _messagePied->setText(message);
    _messagePied->setVisible(!message.isEmpty());
    QPalette palette = _messagePied->palette();
    palette.setColor(QPalette::WindowText,
                     pied == Pied::aucune ? ord_ui::secondaire : Theme::texte);
    _messagePied->setPalette(palette);
    _actualiserPied->setVisible(pied == Pied::erreur);
    _plusPied->setVisible(pied == Pied::plus);
    _chargementPied->setVisible(pied == Pied::chargement);
    _modele->definirPied(pied, message);
    // The footer's row takes the footer's new height.
    if (_pied->sizeHint().height() != hauteurAvant)
        _liste->actualiserHauteurs();
}

QCoro::Task<void> MesOrdonnancesPage::ouvrir(int ligne) {
    using Genre = ModeleMesOrdonnances::Genre;
    // A second request while a page is open is ignored, and so is a row number the model does not
    // have.
    if (_pageOuverte || ligne < 0 || ligne >= _modele->rowCount())
        co_return;
    const Genre genre = _modele->genre(ligne);
    if (genre == Genre::pied)
        co_return;
    // Looked up before _pageOuverte is set, so a missing navigator cannot leave the list blocked.
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr)
        co_return;
    QPointer<MesOrdonnancesPage> garde(this);
    OrdonnancePage* page = nullptr;
    if (genre == Genre::locale) {
        // Local rows come first, so the row number is their index. The reference points into the
        // model and must be used before the await, as a reload may replace the rows.
        const Ordonnance& ordonnance = _modele->locales()[static_cast<std::size_t>(ligne)];
        page = new OrdonnancePage(ordonnance.id(), ordonnance, false);
    } else {
        // The local rows are subtracted to get the service index: with 2 of them, row 5 is entry
        // 3. Only the id is passed on, because the list holds just a summary.
        const OrdonnanceResume& resume =
            _modele->serveur()[static_cast<std::size_t>(ligne - _modele->locales().size())];
        page = new OrdonnancePage(resume.id(), std::nullopt, false);
    }
    // Set before the await and lowered after it, so a further click in between opens nothing.
    _pageOuverte = true;
    auto tache = navigateur->push(page);
    co_await std::move(tache);
    if (!garde)
        co_return;
    _pageOuverte = false;
    // A full restart follows a finished push, so changes made to the prescription can show in the
    // list.
    co_await _recommencer();
}
