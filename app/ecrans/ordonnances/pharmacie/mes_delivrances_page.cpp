/*
 * Shows a pharmacy's past dispensings as a list of painted cards, fetched one page at a time from
 * PharmaApi. The delegate measures and paints the rows from the model's roles, while the page owns
 * the loading state and the footer widget. Data flows one way: _charger() fetches a page, puts its
 * rows in the model, then calls actualiserEtat(), which derives the error card, the empty card and
 * the footer from the page's fields. The first show, the footer button and the pull gesture all go
 * through _charger(), so its test for a running load covers them all. sizeHint() and paint() must
 * keep using the same fonts, gaps and widths, or text would be cut or overlap.
 */
#include "ecrans/ordonnances/pharmacie/mes_delivrances_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/cartes_liste.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/pharmacie/modele_mes_delivrances.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/theme.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mes_delivrances {

namespace {

using cartes_liste::ecartCartes;
using cartes_liste::padding;
constexpr int ecartLignes = 4;
// The identifier's small light grey.
const QColor grisClair = QColor(0, 0, 0, 97);

// sizeHint() and paint() both take their fonts from these three functions, so a size changed here
// changes the measured height and the drawn text together.
QFont policeQuand(const QFont& base) {
    return Theme::police(base, 15, QFont::Bold);
}
QFont policeTexte(const QFont& base) {
    return Theme::police(base, 14);
}
QFont policeIdentifiant(const QFont& base) {
    return Theme::police(base, 12);
}

} // namespace

// Paints a dispensing as a card (time and status chip, doctor, round and lines, the
// prescription's identifier), and the error and empty-history cards as one wrapped text.
// The footer row is the page's own widget; the delegate only gives its height.
class DelegueDelivrance final : public cartes_liste::DelegueCartes {
public:
    DelegueDelivrance(QListView* vue, QWidget* pied) : DelegueCartes(vue, pied), _pastilles(vue) {}

    // Adds up, from top to bottom, the same blocks that paint() draws. A block added or resized in
    // one of the two must change in the other as well.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        using Genre = ModeleMesDelivrances::Genre;
        const int largeur = option.rect.width();
        const auto genre = static_cast<Genre>(index.data(ModeleMesDelivrances::RoleGenre).toInt());
        if (genre == Genre::pied)
            return {largeur, hauteurPied()};
        if (genre != Genre::delivrance) {
            const QFontMetrics mesure(policeTexte(option.font));
            // A very narrow view could make the width zero or negative; the floor of 1 keeps the
            // wrapping rectangle valid.
            const int place = std::max(1, largeur - gauche() - droite() - 2 * padding - 2);
            // The height of 100000 is only room to grow: the width alone decides where the text
            // wraps.
            const QRect texte = mesure.boundingRect(QRect(0, 0, place, 100000), Qt::TextWordWrap,
                                                    index.data(Qt::DisplayRole).toString());
            return {largeur, padding + texte.height() + padding + 2 + ecartCartes};
        }
        const QFontMetrics quand(policeQuand(option.font));
        const QFontMetrics identifiant(policeIdentifiant(option.font));
        // The first line is as tall as the taller of the time and the chip, the rule that paint()
        // applies too.
        const int premiere = std::max(quand.height(), _pastilles.taille(statut(index)).height());
        // The doctor and the detail lines wrap at the width that paint() gives them.
        const int place = std::max(1, largeur - gauche() - droite() - 2 * padding - 2);
        const QFont texte = policeTexte(option.font);
        const int lignes =
            hauteurTexte(texte, medecin(index), place) + hauteurTexte(texte, detail(index), place);
        // With a first line of 20, wrapped texts of 36 and an identifier of 15, this gives 20 + 4
        // + 36 + 4 + 15 + 2 = 81 plus twice the padding. The gap between cards is added afterwards
        // and is not part of the card.
        const int hauteur = padding + premiere + ecartLignes + lignes + ecartLignes +
                            identifiant.height() + padding + 2;
        return {largeur, hauteur + ecartCartes};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        using Genre = ModeleMesDelivrances::Genre;
        const auto genre = static_cast<Genre>(index.data(ModeleMesDelivrances::RoleGenre).toInt());
        if (genre == Genre::pied)
            return;
        // The view uses one painter for its rows, so each way out below this point must call
        // restore(); the footer returns before the save.
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        const QRect carte = boite(option.rect);
        cartes_liste::peindreCarte(*peintre, carte, false);
        const QRect contenu = carte.adjusted(padding, padding, -padding, -padding);

        if (genre != Genre::delivrance) {
            peintre->setFont(policeTexte(option.font));
            // The empty-history text takes the secondary colour, the error text the normal one.
            peintre->setPen(genre == Genre::vide ? ord_ui::secondaire : Theme::texte);
            peintre->drawText(contenu, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                              index.data(Qt::DisplayRole).toString());
            peintre->restore();
            return;
        }

        // The time, bold, with the status chip at the end of its line.
        const QFont quand = policeQuand(option.font);
        const QFontMetrics mesureQuand(quand);
        const int hauteurPremiere =
            std::max(mesureQuand.height(), _pastilles.taille(statut(index)).height());
        QRect premiere(contenu.left(), contenu.top(), contenu.width(), hauteurPremiere);
        const QSize puce = _pastilles.dessiner(*peintre, statut(index), premiere);
        // Only the right edge moves, leaving 8 pixels before the chip, so a long time text is
        // elided instead of running under it. The bottom edge, used below to place the next line,
        // is unchanged.
        premiere.setRight(premiere.right() - puce.width() - 8);
        peintre->setFont(quand);
        peintre->setPen(Theme::texte);
        ecrire(*peintre, premiere, index.data(ModeleMesDelivrances::RoleQuand).toString());

        const QFont texte = policeTexte(option.font);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a first line with
        // top 10 and height 20 has bottom 29, so the doctor starts at 30 + 4 = 34.
        int y = premiere.bottom() + 1 + ecartLignes;
        peintre->setFont(texte);
        // The doctor is still drawn with the pen set for the time; the secondary colour starts
        // with the detail. Each call returns the height it used, which moves y down.
        y += ecrireEnEntier(*peintre, QPoint(contenu.left(), y), contenu.width(), medecin(index));
        peintre->setPen(ord_ui::secondaire);
        y += ecrireEnEntier(*peintre, QPoint(contenu.left(), y), contenu.width(), detail(index));
        y += ecartLignes;
        const QFont petite = policeIdentifiant(option.font);
        peintre->setFont(petite);
        peintre->setPen(grisClair);
        ecrire(*peintre, QRect(contenu.left(), y, contenu.width(), QFontMetrics(petite).height()),
               index.data(ModeleMesDelivrances::RoleOrdonnance).toString());
        peintre->restore();
    }

private:
    static QString statut(const QModelIndex& index) {
        return index.data(ModeleMesDelivrances::RoleStatut).toString();
    }

    static QString medecin(const QModelIndex& index) {
        return index.data(ModeleMesDelivrances::RoleMedecin).toString();
    }
    static QString detail(const QModelIndex& index) {
        return index.data(ModeleMesDelivrances::RoleDetail).toString();
    }

    // The height of a text wrapped at largeur: at least one line.
    static int hauteurTexte(const QFont& police, const QString& texte, int largeur) {
        const QFontMetrics mesure(police);
        const QRect rect =
            mesure.boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap, texte);
        // An empty text measures less than a line; the floor keeps its place, in sizeHint() and in
        // paint() alike.
        return std::max(mesure.lineSpacing(), rect.height());
    }

    // A text wrapped at largeur from haut-gauche, whole; the height it took.
    static int ecrireEnEntier(QPainter& peintre, const QPoint& hautGauche, int largeur,
                              const QString& texte) {
        // Measures with the painter's current font, so the caller must set the font before
        // calling.
        const int hauteur = hauteurTexte(peintre.font(), texte, largeur);
        peintre.drawText(QRect(hautGauche, QSize(largeur, hauteur)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texte);
        return hauteur;
    }

    // One line of text, cut with an ellipsis when it does not fit.
    static void ecrire(QPainter& peintre, const QRect& zone, const QString& texte) {
        peintre.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter,
                         peintre.fontMetrics().elidedText(texte, Qt::ElideRight, zone.width()));
    }

    cartes_liste::PastillesPeintes _pastilles;
};

} // namespace mes_delivrances

using mes_delivrances::DelegueDelivrance;

// Members are initialised in the order of their declaration, so _pied exists before the button and
// the indicator that take it as parent. _liste needs the model and the footer, and _tirer needs
// _liste; both are therefore created in the body, in that order.
MesDelivrancesPage::MesDelivrancesPage(QWidget* parent)
    : QWidget(parent),
      _barre(new BarreTitre(
          [](const S& s) {
              return s.choisir(u"Mes délivrances", u"My dispensing history", u"Meine Abgaben");
          },
          BarreTitre::Tete::retour, this)),
      _modele(new ModeleMesDelivrances(this)), _pied(new QWidget),
      _plusPied(new QPushButton(_pied)), _chargementPied(new IndicateurProgression(_pied)) {
    setObjectName(u"MesDelivrancesPage"_s);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::fond);
    palette.setColor(QPalette::Base, Theme::fond);
    setPalette(palette);
    ordTheme(this);

    _liste = new cartes_liste::ListeCartes(_modele, _pied);
    _liste->setObjectName(u"liste"_s);
    _liste->setSelectionMode(QAbstractItemView::NoSelection);
    _liste->definirDelegue(new DelegueDelivrance(_liste, _pied));

    // The footer: a progress indicator while loading, else "Afficher plus" when the
    // service has more.
    _pied->setObjectName(u"pied"_s);
    auto* colonnePied = new QVBoxLayout(_pied);
    colonnePied->setContentsMargins(16, 0, 16, 16);
    _plusPied->setObjectName(u"plusPied"_s);
    cartes_liste::styleBoutonTexte(_plusPied);
    _chargementPied->setObjectName(u"chargementPied"_s);
    colonnePied->addWidget(_plusPied, 0, Qt::AlignHCenter);
    colonnePied->addWidget(_chargementPied, 0, Qt::AlignHCenter);
    // Without an argument _charger() asks for the page after the last one loaded, which is again
    // the failed page after an error.
    connect(_plusPied, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_charger(), "Page suivante des délivrances"); });

    _tirer = new TirerPourActualiser(
        _liste, [this] { return _charger(true); }, this);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_barre);
    // The space above the first card, as on the other lists.
    disposition->addSpacing(ordMargesListe(this).top());
    disposition->addWidget(_tirer, 1);
    // Comes last because it reaches the button, the model and, through actualiserEtat(), the list.
    retranslate();
}

// Defined here because the header only forward-declares ListeCartes, and the conversion to
// QListView* needs the full type.
QListView* MesDelivrancesPage::liste() const {
    return _liste;
}

// Margins are computed at each show, but the first page is requested only once: a widget can be
// shown many times, and later shows keep the rows already loaded.
void MesDelivrancesPage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    actualiserMarges();
    if (_dejaMontree)
        return;
    _dejaMontree = true;
    socle::sansAttendre(_charger(), "Chargement des délivrances");
}

void MesDelivrancesPage::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    actualiserMarges();
}

void MesDelivrancesPage::actualiserMarges() {
    _liste->definirMarges(ordMargesListe(this));
}

void MesDelivrancesPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// The error card's text is stored ready-made in the model, so retraduire() alone would leave it in
// the old language; actualiserEtat() words it again from the kept exception.
void MesDelivrancesPage::retranslate() {
    const S& s = S::of(this);
    _plusPied->setText(s.choisir(u"Afficher plus", u"Show more", u"Mehr anzeigen"));
    _modele->retraduire();
    actualiserEtat();
}

// Runs in two halves around the wait: the first marks the load as running and shows it, the second
// records the result. The fields change only when the reply is known to belong to this page and
// this generation.
QCoro::Task<void> MesDelivrancesPage::_charger(bool depuisDebut) {
    // One load at a time: "Afficher plus" or a refresh while a page loads does nothing.
    if (_generationChargement == _generation)
        co_return;
    // The page can be destroyed while the request runs; this pointer then becomes null.
    QPointer<MesDelivrancesPage> garde(this);
    if (depuisDebut) {
        ++_generation;
        _modele->vider();
        _pagesChargees = 0;
        _autresPages = true;
    }
    const int generation = _generation;
    _generationChargement = generation;
    // Cleared before actualiserEtat(), so the previous error card goes away as soon as a new
    // attempt starts.
    _erreur = nullptr;
    actualiserEtat();
    // Pages count from 1. With two pages loaded the request is for page 3, and again for page 3 if
    // that one failed.
    const int page = _pagesChargees + 1;
    std::exception_ptr erreur;
    std::pair<std::vector<DelivranceResume>, bool> reponse;
    try {
        auto requete = PharmaApi::delivrances(page);
        reponse = co_await std::move(requete);
    } catch (...) {
        // Only kept here: the page's fields must not be touched before the check that follows.
        erreur = std::current_exception();
    }
    // The pointer is tested first, since reading _generation through a destroyed page would be
    // invalid memory access.
    if (!garde || generation != _generation)
        co_return;
    // Reset before actualiserEtat(), which would otherwise still show the progress indicator.
    _generationChargement.reset();
    if (erreur) {
        // The rows and the page count stay: the next call asks the same page.
        _erreur = erreur;
    } else {
        // A page without rows leaves the model as it is but is still counted, so the next request
        // moves on.
        _modele->ajouter(std::move(reponse.first));
        ++_pagesChargees;
        _autresPages = reponse.second;
    }
    actualiserEtat();
}

// Recomputes the whole display from the fields, so it can be called after any change. First load
// running: no card, progress indicator. First load failed: error card and an empty footer. Second
// page failed: error card, the rows, and the button to try again.
void MesDelivrancesPage::actualiserEtat() {
    using Pied = ModeleMesDelivrances::Pied;
    const bool charge = _generationChargement == _generation;
    const bool lignes = !_modele->delivrances().empty();
    _modele->definirErreur(_erreur ? std::optional<QString>(messageErreurOrd(this, _erreur))
                                   : std::nullopt);
    // The empty card needs all three conditions: without the last two it would appear during the
    // first load or beside an error.
    _modele->definirVide(!lignes && !charge && !_erreur);
    Pied pied = Pied::rien;
    if (charge)
        pied = Pied::chargement;
    else if (_autresPages && lignes)
        pied = Pied::plus;
    // Taken before the visibility changes, because hidden widgets take no room in the layout and
    // the size hint follows them.
    const int hauteurAvant = _pied->sizeHint().height();
    _plusPied->setVisible(pied == Pied::plus);
    _chargementPied->setVisible(pied == Pied::chargement);
    _modele->definirPied(pied);
    // The footer's row takes the footer's new height.
    if (_pied->sizeHint().height() != hauteurAvant)
        _liste->actualiserHauteurs();
}
