/*
 * Turns a set of places into a flat list of lines, titles and entries, and shows it in a scrolling
 * view with painted rows. lignesLieux makes the lines once, ModeleLignesLieux serves them with one
 * blank row added, and the delegate asks the model for the line behind each row to measure and
 * paint it. A line with a place is an entry and a line without one is a title; this test decides
 * height, painting, data and taps alike. The height functions and the painting code use the same
 * font sizes and line factor, so they must change together.
 */
#include "ecrans/lieux/liste_lieux.h"

#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "socle_ui/theme.h"

#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Height of the blank last row, the one for which the model's ligne() gives nullptr.
constexpr int margeSousListe = 40;

// Line height for a font size, rounded up so that text is not cut: 16 gives 21.6, so 22; 14 gives
// 18.9, so 19; 12.5 gives 16.875, so 17.
int hauteurLigne(qreal taille) {
    return static_cast<int>(std::ceil(1.35 * taille));
}

QFont police(const QFont& base, int pixels, bool gras) {
    return Theme::police(base, pixels, gras ? QFont::Bold : QFont::Normal);
}

// Works only on a ModeleLignesLieux: both overrides cast the index's model to it without a check,
// so a proxy model cannot be put between the view and the model.
class DelegueLieux final : public QStyledItemDelegate {
public:
    DelegueLieux(IconeLieu icone, QString requete, QObject* parent)
        : QStyledItemDelegate(parent), _icone(std::move(icone)), _requete(std::move(requete)) {}

    // The width is left at 0, as painting lays out from the rectangle it is given; just the height
    // matters here.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto* modele = static_cast<const ModeleLignesLieux*>(index.model());
        const LigneLieux* ligne = modele->ligne(index.row());
        if (ligne == nullptr)
            return {0, margeSousListe};
        return {0, ligne->lieu ? hauteurEntreeLieu() : hauteurTitreLieux()};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* modele = static_cast<const ModeleLignesLieux*>(index.model());
        const LigneLieux* ligne = modele->ligne(index.row());
        if (ligne == nullptr)
            return;
        // Paired with the restore below, which also removes the clip that dessinerEntree sets;
        // without it the next rows would be cut to this card.
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        if (ligne->lieu)
            dessinerEntree(peintre, option, *ligne->lieu);
        else
            dessinerTitre(peintre, option, ligne->titre);
        peintre->restore();
    }

private:
    static void dessinerTitre(QPainter* peintre, const QStyleOptionViewItem& option,
                              const QString& titre) {
        const QFont titrePolice = police(option.font, 16, true);
        // A title row is 44 high; taking 12 above and 4 below leaves 28 for a 22 pixel line, set
        // at the bottom, close to the group's entries.
        const QRect boite = option.rect.adjusted(12, 12, -12, -4);
        const QFontMetrics mesures(titrePolice);
        peintre->setFont(titrePolice);
        peintre->setPen(option.palette.color(QPalette::WindowText));
        peintre->drawText(boite, Qt::AlignLeft | Qt::AlignBottom,
                          mesures.elidedText(titre, Qt::ElideRight, boite.width()));
    }

    void dessinerEntree(QPainter* peintre, const QStyleOptionViewItem& option,
                        const Lieu& lieu) const {
        // An entry row is 89 high, so the card is 83 high, and the 3 pixels above and below make a
        // gap of 6 between two cards.
        const QRectF carte = QRectF(option.rect).adjusted(8, 3, -8, -3);
        QPainterPath forme;
        forme.addRoundedRect(carte, 12, 12);
        QLinearGradient degrade(carte.topLeft(), carte.bottomLeft());
        degrade.setColorAt(0, Qt::white);
        degrade.setColorAt(1, QColor::fromRgba(0xFFF3F3F3));
        peintre->fillPath(forme, degrade);
        if (option.state & QStyle::State_MouseOver)
            peintre->fillPath(forme, QColor(0, 0, 0, 10));
        peintre->setPen(QPen(Theme::grisBordure, 0.4));
        peintre->drawPath(forme);
        // Set after the border is drawn, so that the border keeps its full width while the content
        // stays inside the rounded corners.
        peintre->setClipPath(forme);

        const QRect interieur = carte.toRect().adjusted(6, 6, -8, -6);
        if (_icone) {
            const QRect colonneIcone(interieur.left(), interieur.top(), 44, interieur.height());
            const QIcon icone = _icone(lieu);
            const QRect zoneIcone =
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(36, 36), colonneIcone);
            icone.paint(peintre, zoneIcone);
        }
        // The 44 pixel icon column is reserved even without an icon function, so the names start
        // at the same place either way.
        const int gauche = interieur.left() + 44 + 10;
        // Right column: as wide as its longer text, at most 120 and a third of the row.
        const QString region = traduction::regionAffichee(lieu.region());
        const QFont regionPolice = Theme::police(option.font, 12.5);
        const QFont villePolice = police(option.font, 13, false);
        const int largeurTextes = static_cast<int>(
            std::ceil(std::max(QFontMetricsF(regionPolice).horizontalAdvance(region),
                               QFontMetricsF(villePolice).horizontalAdvance(lieu.ville()))));
        // With 300 pixels inside and texts 140 wide, the column gets min(120, 100, 140) = 100 and
        // the texts are shortened; with texts 60 wide it gets 60.
        const int largeurDroite = std::min({120, interieur.width() / 3, largeurTextes});
        // QRect::right() is left + width - 1, hence the + 1 that makes the column end exactly at
        // the inner edge.
        const QRect droite(interieur.right() - largeurDroite + 1, interieur.top(), largeurDroite,
                           interieur.height());
        // The gap of 6 goes when there is no right column, and the centre then takes the whole
        // remaining width.
        const QRect centre(gauche, interieur.top(),
                           droite.left() - (largeurDroite > 0 ? 6 : 0) - gauche,
                           interieur.height());
        const QColor texte = option.palette.color(QPalette::WindowText);
        peintre->setPen(texte);

        // Centre: name (two lines at most) over the location, vertically centred, each cut
        // with an ellipsis.
        const int hauteurNom = 2 * hauteurLigne(16);
        const int hauteurLieu = hauteurLigne(14);
        // Two name lines of 22 and a location line of 19 make 63; in the 71 pixels inside the card
        // the block starts 4 below the top. The room for two name lines is kept even for a short
        // name.
        const int haut = centre.top() + (centre.height() - hauteurNom - hauteurLieu) / 2;
        dessinerTexteRiche(peintre, QRect(centre.left(), haut, centre.width(), hauteurNom),
                           texteSurligne(lieu.nom(), _requete), police(option.font, 16, true),
                           texte);
        dessinerTexteRiche(peintre,
                           QRect(centre.left(), haut + hauteurNom, centre.width(), hauteurLieu),
                           texteSurligne(traduction::valeurAffichee(lieu.emplacement()), _requete),
                           police(option.font, 14, false), texte, Qt::AlignLeft, true);

        // Right: region over town, right-aligned.
        if (largeurDroite <= 0)
            return;
        const QFontMetrics mesures(regionPolice);
        const int hauteurRegion = hauteurLigne(12.5);
        const int hauteurVille = hauteurLigne(13);
        // The region line of 17, a gap of 4 and the town line of 18 make 39, so this block starts
        // 16 below the inner top.
        const int hautDroite =
            droite.top() + (droite.height() - hauteurRegion - 4 - hauteurVille) / 2;
        peintre->setFont(regionPolice);
        peintre->drawText(QRect(droite.left(), hautDroite, droite.width(), hauteurRegion),
                          Qt::AlignRight | Qt::AlignVCenter,
                          mesures.elidedText(region, Qt::ElideRight, droite.width()));
        dessinerTexteRiche(
            peintre,
            QRect(droite.left(), hautDroite + hauteurRegion + 4, droite.width(), hauteurVille),
            texteSurligne(lieu.ville(), _requete), villePolice, texte, Qt::AlignRight, true);
    }

    IconeLieu _icone;
    QString _requete;
};

} // namespace

// Groups through a map on the exact title, then orders groups and members by their folded names.
// An empty input gives no line at all, with or without grouping.
QList<LigneLieux> lignesLieux(const Lieux& lieux, const GroupeLieu& groupe) {
    QList<LigneLieux> lignes;
    if (!groupe) {
        lignes.reserve(lieux.size());
        for (const LieuPartage& lieu : lieux)
            lignes.append({{}, lieu});
        return lignes;
    }
    std::map<QString, Lieux> groupes;
    for (const LieuPartage& lieu : lieux)
        groupes[groupe(*lieu)].append(lieu);
    // Points into the nodes of groupes, which do not move; the map must stay unchanged while ordre
    // is in use.
    struct Groupe {
        QString cle;
        const QString* nom;
        Lieux* lieux;
    };
    std::vector<Groupe> ordre;
    for (auto& [nom, membres] : groupes)
        ordre.push_back({elements_bureau::normaliser(nom), &nom, &membres});
    // Two titles with the same folded form remain separate groups, side by side, in the map's
    // order of exact titles.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [](const Groupe& a, const Groupe& b) { return a.cle < b.cle; });
    for (const Groupe& g : ordre) {
        lignes.append({QStringLiteral("%1 (%2)").arg(*g.nom).arg(g.lieux->size()), nullptr});
        // The folded name is computed once per place here, not at each comparison of the sort.
        std::vector<std::pair<QString, LieuPartage>> membres;
        for (const LieuPartage& lieu : *g.lieux)
            membres.emplace_back(elements_bureau::normaliser(lieu->nom()), lieu);
        // Stable, so that places with equal folded names keep the order they had in the input.
        std::stable_sort(membres.begin(), membres.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [cle, lieu] : membres)
            lignes.append({{}, lieu});
    }
    return lignes;
}

int hauteurTitreLieux() {
    return hauteurLigne(16) + 22;
}

// Sums the exact line heights before rounding: 43.2 + 18.9 + 26 = 88.1, so 89. The 26 covers the
// card's outer and inner margins (6 + 12) and leaves room for the lines rounded up one by one when
// painting.
int hauteurEntreeLieu() {
    return static_cast<int>(std::ceil(2 * 1.35 * 16 + 1.35 * 14 + 26));
}

ModeleLignesLieux::ModeleLignesLieux(QList<LigneLieux> lignes, QObject* parent)
    : QAbstractListModel(parent), _lignes(std::move(lignes)) {}

// The model is flat, so a valid parent has no rows. Even an empty list has one row, the blank one.
int ModeleLignesLieux::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_lignes.size()) + 1;
}

// The pointer leads into _lignes, which is not changed after construction, so it is valid as long
// as the model.
const LigneLieux* ModeleLignesLieux::ligne(int rang) const {
    return rang >= 0 && rang < _lignes.size() ? &_lignes[rang] : nullptr;
}

// The blank row and an invalid index give an empty value for every role.
QVariant ModeleLignesLieux::data(const QModelIndex& index, int role) const {
    const LigneLieux* ligneIndex = index.isValid() ? ligne(index.row()) : nullptr;
    if (ligneIndex == nullptr)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return ligneIndex->lieu ? ligneIndex->lieu->nom() : ligneIndex->titre;
    if (role == RoleTitre)
        return ligneIndex->lieu == nullptr;
    return {};
}

// Lines are computed here once, and the grouping function is not kept: another set of places,
// search or grouping needs a new ListeLieux.
ListeLieux::ListeLieux(Lieux lieux, IconeLieu icone, OuvrirLieu ouvrir, QString requete,
                       GroupeLieu groupe, QWidget* parent)
    : QWidget(parent), _vue(new QListView(this)),
      _modele(new ModeleLignesLieux(lignesLieux(lieux, groupe), this)) {
    setObjectName(QStringLiteral("ListeLieux"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    _vue->setObjectName(QStringLiteral("vueLieux"));
    _vue->setFrameShape(QFrame::NoFrame);
    _vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _vue->setSelectionMode(QAbstractItemView::NoSelection);
    _vue->setMouseTracking(true);
    // The view does not take ownership of a delegate, so the delegate gets the view as its parent.
    _vue->setItemDelegate(new DelegueLieux(std::move(icone), std::move(requete), _vue));
    _vue->setModel(_modele);
    // The list's own thumb, shown while there is something to scroll.
    disposition->addWidget(new ListeAvecDefilement([this] { return _vue; }, nullptr, this));
    // A tap on a title or on the blank row does nothing: the first has no place, the second no
    // line. An empty open action is accepted too.
    connect(_vue, &QListView::clicked, this,
            [this, ouvrir = std::move(ouvrir)](const QModelIndex& index) {
                const LigneLieux* ligne = _modele->ligne(index.row());
                if (ligne != nullptr && ligne->lieu && ouvrir)
                    ouvrir(this, ligne->lieu);
            });
}
