/*
 * Paints the medicine list of the narrow screens and handles its taps, and supplies the packaging
 * icons, row heights and tab pages shared with other views. One function, zones(), computes the
 * geometry of a row; the delegate paints with it and the list's hit tests call it again, so a
 * drawn star and its touch area stay together. The model holds the medicines and the favourites,
 * while the list keeps the unfolded row, the search text and the mode, which the delegate reads
 * back on each paint. A tap goes from the delegate to the list, which changes its state and
 * schedules a new layout, or asks the favourites store for a change that comes back through the
 * observed list.
 */
#include "ecrans/medicaments/fiche/medicament_page_body.h"

#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/favoris/favoris_bloc.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/statut_amm.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/badge_amm.h"
#include "ecrans/medicaments/favoris_body.h"
#include "ecrans/medicaments/fiche/details_medicament.h"
#include "ecrans/medicaments/onglet_medicaments.h"
#include "ecrans/visite/visite_guidee.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace medicament_page_body {

namespace {

// One line of the lookup table. The keyword is a view, so it must point to text that outlives the
// table, as the literals below do.
struct Conditionnement {
    QStringView motCle;
    char32_t glyphe;
    QRgb couleur;
};

// Searched from top to bottom with an exact comparison, so a second spelling needs its own entry:
// "Seringue" and "seringue" both stand here. The colours carry their alpha in the top byte, FF for
// opaque.
constexpr Conditionnement conditionnements[] = {
    {u"Comprimés", 0xF490, 0xFFCC9900}, {u"Seringue", 0xF48E, 0xFFFF3300},
    {u"seringue", 0xF48E, 0xFFFF3300},  {u"Gélules", 0xF46B, 0xFFCC0099},
    {u"Flacon", 0xF485, 0xFF3F51B5},    {u"Perfusion", 0xF490, 0xFFFFEB3B},
    {u"Ampoules", 0xF491, 0xFF009933},  {u"Tube", 0xF492, 0xFF000000},
    {u"Ovules", 0xF7FB, 0xFFE91E63},    {u"Sachets", 0xF187, 0xFFB597B6},
    {u"Inhaler", 0xF55C, 0xFF6F4949},   {u"Suppositoires", 0xF490, 0xFFD8768A},
    {u"Nasal", 0xF5BD, 0xFFF4912B},     {u"Gouttes auriculaires", 0xF1FB, 0xFF772034},
    {u"Collyre", 0xF1FB, 0xFFFFDD99},   {u"Collutoire", 0xF5BD, 0xFFAAEAE6},
    {u"Spray", 0xF5BD, 0xFF693148},
};
constexpr Conditionnement autreConditionnement{u"", 0xF05A, 0xFF607D8B};

// Returns a reference into static data, so callers may keep it. The fallback stays outside the
// table because its empty keyword is not meant to be matched, only reached when the loop finds
// nothing.
const Conditionnement& conditionnement(const QString& motCle) {
    for (const Conditionnement& c : conditionnements)
        if (c.motCle == motCle)
            return c;
    return autreConditionnement;
}

} // namespace

Icones::Glyphe findIcon(const QString& iconeConditionnement) {
    return Icones::fontAwesome(conditionnement(iconeConditionnement).glyphe, true);
}

QColor findColor(const QString& iconeConditionnement) {
    // fromRgba keeps the alpha byte of the table's value; the QColor constructor taking a QRgb
    // would ignore it.
    return QColor::fromRgba(conditionnement(iconeConditionnement).couleur);
}

// Neither widget is given a parent here, so the caller has to place the returned badge. The label
// is fixed to the same square as the glyph, 30 by 30.
BadgeAmm* iconeMedicament(const Medicament& medicament) {
    auto* icone = new QLabel;
    icone->setObjectName(QStringLiteral("iconeConditionnement"));
    icone->setAlignment(Qt::AlignCenter);
    Icones::montrer(icone, findIcon(medicament.iconeConditionnement()), tailleIcone,
                    findColor(medicament.iconeConditionnement()));
    icone->setFixedSize(tailleIcone, tailleIcone);
    return new BadgeAmm(medicament, icone);
}

// At scale 1 this is 43.2 for two lines of 16, plus 18.9 for one of 14, plus 26, so 88.1. Callers
// that need whole pixels round it with entier().
qreal hauteurEntree(qreal echelle) {
    return 2 * 1.35 * 16 * echelle + 1.35 * 14 * echelle + 26;
}

// At scale 1 two lines of 14 take 37.8, less than the 40 minimum, so the result is 88.1 + 16 + 40
// = 144.1. The minimum gives way once the scale passes about 1.06.
qreal hauteurDepliee(qreal echelle) {
    return hauteurEntree(echelle) + 16 + std::max(40.0, 2 * 1.35 * 14 * echelle);
}

std::optional<Occurrence> surligne(const QString& texte, const QString& recherche) {
    return elements_bureau::occurrencePliee(texte, recherche);
}

QWidget* medAlpha() {
    return new OngletMedicaments(OngletMedicaments::Mode::parNom);
}

QWidget* dciBody() {
    return new OngletMedicaments(OngletMedicaments::Mode::parDci);
}

QWidget* favorisBody2(FavorisBloc* favoris) {
    return new FavorisBody(favoris);
}

// Values other than 0 and 1 all give the favourites. Without a registered controller the page is
// still built, with a null store.
QWidget* pageOnglet(int onglet) {
    switch (onglet) {
    case 0:
        return medAlpha();
    case 1:
        return dciBody();
    default:
        return favorisBody2(Localisateur::contient<MedController>()
                                ? &Localisateur::trouver<MedController>().theFavorisBloc()
                                : nullptr);
    }
}

} // namespace medicament_page_body

using namespace medicament_page_body;

namespace {

const QColor vertDetails = QColor::fromRgba(0xFFA5D6A7);
constexpr int largeurColonneIcone = 44;
constexpr int largeurDroiteMax = 180;
constexpr int coteEtoile = 40;

// Rounds up so that the content is not cut: 88.1 gives 89 and 144.1 gives 145. The tiny
// subtraction keeps a floating-point excess on a whole number from adding a pixel.
int entier(qreal hauteur) {
    return int(std::ceil(hauteur - 1e-9));
}

// Height of one text line in whole pixels: 22 for size 16, 19 for 14 and 17 for 12.5. Measuring
// and drawing both use it, so the boxes computed in paint() match the lines drawn in them.
int pasLigne(qreal taille) {
    return int(std::ceil(1.35 * taille));
}

QFont police(const QFont& base, qreal pixels, bool gras) {
    return Theme::police(base, pixels, gras ? QFont::Bold : QFont::Normal);
}

QString texteDetails(const S& s) {
    return s.choisir(u"Détails", u"Details", u"Details");
}

// How many lines, maxLignes at most, texte takes at a width.
int compterLignes(const QString& texte, const QFont& fonte, int largeur, int maxLignes) {
    // These wrap settings must match those of dessinerLignes, or the number of lines counted would
    // differ from the number drawn.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout disposition(texte, fonte);
    disposition.setTextOption(option);
    disposition.beginLayout();
    int lignes = 0;
    for (QTextLine ligne = disposition.createLine(); ligne.isValid() && lignes < maxLignes;
         ligne = disposition.createLine()) {
        // The width has to be set before the next createLine(), since it decides where the
        // following line starts in the text.
        ligne.setLineWidth(largeur);
        ++lignes;
    }
    disposition.endLayout();
    // Reserves at least one line of height, even when the text yields none.
    return std::max(1, lignes);
}

// Draws texte in boite on at most maxLignes lines, the last one ending with an ellipsis
// when the text goes on, with the occurrence in red. Plain text, never markup.
void dessinerLignes(QPainter* peintre, const QRect& boite, const QString& texte,
                    const std::optional<Occurrence>& occurrence, const QFont& fonte,
                    const QColor& couleur, int maxLignes) {
    // The font must be sized in pixels: pixelSize() returns -1 for a font sized in points, and the
    // line step would be useless.
    const int pas = pasLigne(fonte.pixelSize());
    // Cuts the occurrence to the part of the text being laid out and counts it from that part's
    // start. With an occurrence at 5 of length 4 and a part starting at 7, the range is 7 to 9, so
    // start 0 and length 2. An occurrence wholly outside the part gives an empty list.
    const auto formats = [&](qsizetype decalage, qsizetype longueur) {
        QList<QTextLayout::FormatRange> liste;
        if (!occurrence)
            return liste;
        const qsizetype debut = std::max(occurrence->debut, decalage);
        const qsizetype fin =
            std::min(occurrence->debut + occurrence->longueur, decalage + longueur);
        if (fin > debut) {
            QTextLayout::FormatRange rouge;
            rouge.start = int(debut - decalage);
            rouge.length = int(fin - debut);
            rouge.format.setForeground(Theme::rougeVif);
            liste.append(rouge);
        }
        return liste;
    };
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout disposition(texte, fonte);
    disposition.setTextOption(option);
    disposition.setFormats(formats(0, texte.size()));
    disposition.beginLayout();
    int lignes = 0;
    bool reste = false;
    for (QTextLine ligne = disposition.createLine(); ligne.isValid();
         ligne = disposition.createLine()) {
        // A valid line beyond the limit is the sign that the text goes on. It is neither counted
        // nor positioned.
        if (lignes == maxLignes) {
            reste = true;
            break;
        }
        ligne.setLineWidth(boite.width());
        // Lines advance by the fixed step, not by the font's own height, and each is centred
        // within its step.
        ligne.setPosition(QPointF(0, lignes * pas + (pas - ligne.height()) / 2));
        ++lignes;
    }
    disposition.endLayout();
    peintre->save();
    peintre->setPen(couleur);
    // When text remains, the last line is left to the second pass, which draws it shortened. With
    // a limit of 2 and a longer text, one line is drawn here; with a limit of 1, none.
    const int completes = reste ? lignes - 1 : lignes;
    // setClipRect replaces the current clip, here the rounded card set by paint(); the restore()
    // below brings it back.
    peintre->setClipRect(QRect(boite.left(), boite.top(), boite.width(), completes * pas));
    disposition.draw(peintre, boite.topLeft());
    peintre->restore();
    if (!reste || lignes == 0)
        return;
    // The last line shown: the rest of the text, shortened with an ellipsis.
    const QTextLine derniere = disposition.lineAt(lignes - 1);
    const qsizetype debut = derniere.textStart();
    // Elides from the start of the last line to the end of the whole text, not just what fitted on
    // that line, so that the ellipsis appears where the width runs out.
    const QString suite =
        QFontMetrics(fonte).elidedText(texte.mid(debut), Qt::ElideRight, boite.width());
    QTextLayout fin(suite, fonte);
    // The shortened text starts at debut in the full text, so the highlight is shifted by that
    // amount. An occurrence running past the cut is coloured up to the end of the shortened text.
    fin.setFormats(formats(debut, suite.size()));
    fin.beginLayout();
    QTextLine ligne = fin.createLine();
    ligne.setLineWidth(boite.width());
    ligne.setPosition(QPointF(0, (lignes - 1) * pas + (pas - ligne.height()) / 2));
    fin.endLayout();
    peintre->save();
    peintre->setPen(couleur);
    peintre->setClipRect(boite);
    fin.draw(peintre, boite.topLeft());
    peintre->restore();
}

// The parts of one row inside its item rectangle.
struct Zones {
    // Rectangles share the coordinates of the row rectangle given to zones(). dci and details stay
    // empty for a folded row, and callers use that emptiness as a test.
    QRectF carte;
    QRect icone;
    QRect lignes;
    QRect prix;
    QRect etoile;
    QRect dci;
    QRect details;
};

// The price is needed because its width sets the right column, and so what is left for the text.
// Painting and hit testing must pass the same font and price to get the same places.
Zones zones(const QRect& rect, const QFont& base, const QString& prix) {
    Zones z;
    // 88 pixels of the 89 in a folded row. The upper part keeps this height when the row unfolds,
    // so icon, text, price and star do not move.
    const int visible = entier(hauteurEntree()) - 1;
    z.carte = QRectF(rect).adjusted(8, 3, -8, -3);
    // The margins leave 76 pixels of height, which hold the tallest text, two lines of 22 and one
    // of 19, 63 in all.
    const QRect haut =
        QRect(rect.left(), rect.top(), rect.width(), visible).adjusted(14, 9, -16, -3);
    // Centres the 30-pixel icon in its 44-pixel column, 7 pixels from the left and 23 from the top
    // of the upper part.
    z.icone = QRect(haut.left() + (largeurColonneIcone - tailleIcone) / 2,
                    haut.top() + (haut.height() - tailleIcone) / 2, tailleIcone, tailleIcone);
    const QFontMetricsF mesures(police(base, 12.5, false));
    // As wide as the price, but at least the star and at most 180. A price measuring 61.2 gives 62
    // + 1 = 63; the extra pixel keeps rounding from eliding a price that fits. A price past the
    // cap is elided when drawn.
    const int largeurDroite =
        std::min(largeurDroiteMax,
                 std::max(coteEtoile, int(std::ceil(mesures.horizontalAdvance(prix))) + 1));
    // Price and star are centred as one block: 17 + 40 = 57 pixels in 76, so it starts 9 pixels
    // down.
    const int hautDroite = haut.top() + (haut.height() - pasLigne(12.5) - coteEtoile) / 2;
    z.prix = QRect(haut.right() + 1 - largeurDroite, hautDroite, largeurDroite, pasLigne(12.5));
    // QRect::right() and bottom() are the last pixel inside, hence the + 1 to get the edge.
    z.etoile = QRect(haut.right() + 1 - coteEtoile, z.prix.bottom() + 1, coteEtoile, coteEtoile);
    const int gauche = haut.left() + largeurColonneIcone + 10;
    z.lignes = QRect(gauche, haut.top(), z.prix.left() - 6 - gauche, haut.height());
    // A folded row is 89 high and fails this test against 91; an unfolded one, 145 high, passes.
    // The zones thus follow the rectangle received, not the list's state.
    if (rect.height() > visible + 3) {
        const QRect bas =
            QRect(rect.left(), rect.top() + visible, rect.width(), rect.height() - visible - 3)
                .adjusted(16, 6, -16, -6);
        // The button takes a quarter of the width after an 8-pixel gap. In a row 400 wide, the
        // lower part is 368, the button 90 and the INN text 270.
        const int quart = (bas.width() - 8) / 4;
        const int hauteurBouton = std::min(40, bas.height());
        z.details = QRect(bas.right() + 1 - quart, bas.top() + (bas.height() - hauteurBouton) / 2,
                          quart, hauteurBouton);
        z.dci = QRect(bas.left(), bas.top(), z.details.left() - 8 - bas.left(), bas.height());
    }
    return z;
}

// The view is both its parent and the source of its state, so the delegate lives no longer than
// the list it points to.
class DelegueMedicaments final : public QStyledItemDelegate {
public:
    explicit DelegueMedicaments(SliverListeMedicaments* liste)
        : QStyledItemDelegate(liste), _liste(liste) {}

    // Depends on nothing but whether the row is unfolded, so no text is measured during layout.
    // Any change of the unfolded row must be followed by a new layout, as basculer() and definir()
    // do.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const bool ouvert = _liste->ouvert() == index.row();
        return {0, entier(ouvert ? hauteurDepliee() : hauteurEntree())};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A row unknown to the model leaves its rectangle blank, before any painter state is
        // saved.
        const Medicament* medicament = _liste->modele()->medicament(index.row());
        if (medicament == nullptr)
            return;
        const QString prix = medicament->prixAffiche();
        const Zones z = zones(option.rect, option.font, prix);
        const bool ouvert = _liste->ouvert() == index.row();
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        forme.addRoundedRect(z.carte, 12, 12);
        QLinearGradient degrade(z.carte.topLeft(), z.carte.bottomLeft());
        degrade.setColorAt(0, Qt::white);
        degrade.setColorAt(1, QColor::fromRgba(0xFFF3F3F3));
        peintre->fillPath(forme, degrade);
        // A black veil of 31 out of 255, about 12%, over the gradient marks the unfolded row.
        if (ouvert)
            peintre->fillPath(forme, QColor(0, 0, 0, 31));
        peintre->setPen(QPen(Theme::grisBordure, 0.6));
        peintre->drawPath(forme);
        // Keeps what follows inside the rounded corners until the final restore(), except where
        // dessinerLignes sets its own clip.
        peintre->setClipPath(forme);

        // Packaging icon and authorisation mark.
        Icones::dessiner(*peintre, z.icone, findIcon(medicament->iconeConditionnement()),
                         findColor(medicament->iconeConditionnement()));
        const auto statut = StatutAmm(index.data(ModeleMedicaments::RoleStatut).toInt());
        BadgeAmm::dessinerMarque(*peintre, z.icone, statut);

        // The two lines, vertically centred together.
        const QColor noir = Qt::black;
        const bool parDci = _liste->parDci();
        const QString nom = ModeleMedicaments::nomAffiche(*medicament);
        const QString texte2 =
            traduction::valeurAffichee(parDci ? medicament->dci() : medicament->conditionnement());
        // The line being searched may wrap to two lines and the other is held to one: the name by
        // default, the INN in the by-INN mode. The width comes from zones(), so a wider price can
        // push the text to a second line.
        const int lignes1 =
            parDci ? 1 : compterLignes(nom, police(option.font, 16, true), z.lignes.width(), 2);
        const int lignes2 =
            parDci ? compterLignes(texte2, police(option.font, 14, true), z.lignes.width(), 2) : 1;
        const int hauteur1 = lignes1 * pasLigne(16);
        const int hauteur2 = lignes2 * pasLigne(14);
        // Two lines of 16 and one of 14 make 63 of the 76 pixels and start 6 down; one of each
        // makes 41 and starts 17 down.
        const int haut = z.lignes.top() + (z.lignes.height() - hauteur1 - hauteur2) / 2;
        const QRect boite1(z.lignes.left(), haut, z.lignes.width(), hauteur1);
        const QRect boite2(z.lignes.left(), haut + hauteur1, z.lignes.width(), hauteur2);
        const QString& recherche = _liste->recherche();
        if (_liste->parDci()) {
            dessinerLignes(peintre, boite1, nom, std::nullopt, police(option.font, 16, false), noir,
                           1);
            const QString dci = traduction::valeurAffichee(medicament->dci());
            // The occurrence is looked up in the displayed INN, the very string being drawn,
            // because its position indexes that string.
            dessinerLignes(peintre, boite2, dci, surligne(dci, recherche),
                           police(option.font, 14, true), Theme::indigo, 2);
        } else {
            dessinerLignes(peintre, boite1, medicament->nom(),
                           surligne(medicament->nom(), recherche), police(option.font, 16, true),
                           Theme::indigo, 2);
            dessinerLignes(peintre, boite2,
                           traduction::valeurAffichee(medicament->conditionnement()), std::nullopt,
                           police(option.font, 14, false), noir, 1);
        }

        // Price over the star.
        const QFont fontePrix = police(option.font, 12.5, false);
        peintre->setFont(fontePrix);
        peintre->setPen(noir);
        peintre->drawText(z.prix, Qt::AlignRight | Qt::AlignVCenter,
                          QFontMetrics(fontePrix).elidedText(prix, Qt::ElideRight, z.prix.width()));
        const bool favori = index.data(ModeleMedicaments::RoleFavori).toBool();
        Icones::dessiner(*peintre, QRectF(z.etoile).adjusted(8, 8, -8, -8),
                         Icones::material(favori ? u"star" : u"star_border"),
                         favori ? Theme::orangeFavori : option.palette.color(QPalette::WindowText));

        // The list may call the row unfolded while its rectangle has the folded height; the empty
        // button zone then skips the lower part.
        if (ouvert && !z.details.isEmpty()) {
            const QString dci = traduction::valeurAffichee(medicament->dci());
            // Two lines take 38 of the 42 pixels available, so the block is centred 2 pixels down.
            // The smaller value keeps it inside a shorter zone.
            const int hauteurDci = std::min(z.dci.height(), 2 * pasLigne(14));
            dessinerLignes(peintre,
                           QRect(z.dci.left(), z.dci.top() + (z.dci.height() - hauteurDci) / 2,
                                 z.dci.width(), hauteurDci),
                           dci, std::nullopt, police(option.font, 14, false), noir, 2);
            QPainterPath bouton;
            bouton.addRoundedRect(QRectF(z.details), 8, 8);
            peintre->fillPath(bouton, vertDetails);
            peintre->setFont(police(option.font, 14, true));
            peintre->setPen(noir);
            peintre->drawText(z.details, Qt::AlignCenter, texteDetails(S::of(_liste)));
        }
        peintre->restore();
    }

    // Acts when the left button is released over the row; other events return false and are left
    // to the view. A handled release returns true even where it hits nothing active, such as the
    // INN text of an unfolded row.
    bool editorEvent(QEvent* evenement, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (evenement->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() != Qt::LeftButton || !option.rect.contains(souris->pos()))
            return false;
        const int rang = index.row();
        const QPoint point = souris->pos();
        // The star is tested first because it lies within the upper part, where a tap would
        // otherwise fold or unfold the row.
        if (_liste->zoneEtoile(rang).contains(point)) {
            _liste->basculerFavori(rang);
        } else if (_liste->ouvert() == rang && _liste->zoneDetails(rang).contains(point)) {
            _liste->ouvrirDetails(rang);
        } else if (point.y() < option.rect.top() + entier(hauteurEntree()) - 1) {
            // The upper 88 pixels toggle the row. Below them an unfolded row responds on its
            // details button alone, so touching the INN does not fold it.
            _liste->basculer(rang);
        }
        return true;
    }

private:
    SliverListeMedicaments* _liste;
};

} // namespace

SliverListeMedicaments::SliverListeMedicaments(ListeMedicaments medicaments, bool parDci,
                                               QString recherche, bool conseils, QWidget* parent)
    : QListView(parent), _modele(new ModeleMedicaments(this)), _parDci(parDci),
      _recherche(std::move(recherche)), _conseils(conseils) {
    setObjectName(QStringLiteral("SliverListeMedicaments"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    // The view does not take ownership of a delegate; the parent passed to its constructor is what
    // frees it.
    setItemDelegate(new DelegueMedicaments(this));
    // The model is filled before it is attached, so the view starts on the complete list.
    _modele->definir(std::move(medicaments));
    setModel(_modele);
    if (Localisateur::contient<MedController>()) {
        const Observable<ListeFavoris>& favoris =
            Localisateur::trouver<MedController>().theFavorisBloc().medicaments();
        // The current favourites are applied first so that the stars are right from the start; the
        // listener handles later changes. Without a controller no favourites are supplied.
        _modele->definirFavoris(favoris.valeur());
        favoris.ecouter(this,
                        [this](const ListeFavoris& liste) { _modele->definirFavoris(liste); });
    }
}

void SliverListeMedicaments::definir(ListeMedicaments medicaments, bool parDci, QString recherche) {
    // Compared before the list is moved into the model. The unfolded row is kept as a position,
    // which in another list could designate another medicine.
    if (medicaments != _modele->liste())
        _ouvert.reset();
    _parDci = parDci;
    _recherche = std::move(recherche);
    _modele->definir(std::move(medicaments));
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void SliverListeMedicaments::basculer(int rang) {
    if (_modele->medicament(rang) == nullptr)
        return;
    // With row 3 unfolded, a tap on 3 leaves none and a tap on 5 unfolds 5 and folds 3: a single
    // optional holds the state, so two rows cannot be open.
    _ouvert = _ouvert == rang ? std::nullopt : std::optional<int>(rang);
    // Every height may have changed: lay the rows out again.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// visualRect() follows the scroll position, so the result holds until the list moves. An unknown
// row gives an empty rectangle, which contains no point.
QRect SliverListeMedicaments::zoneEtoile(int rang) const {
    const Medicament* medicament = _modele->medicament(rang);
    if (medicament == nullptr)
        return {};
    return zones(visualRect(_modele->index(rang)), font(), medicament->prixAffiche()).etoile;
}

// Checks the unfolded state as well as the row, so a folded row offers no button to hit.
QRect SliverListeMedicaments::zoneDetails(int rang) const {
    const Medicament* medicament = _modele->medicament(rang);
    if (medicament == nullptr || _ouvert != rang)
        return {};
    return zones(visualRect(_modele->index(rang)), font(), medicament->prixAffiche()).details;
}

QRect SliverListeMedicaments::zoneIcone(int rang) const {
    const Medicament* medicament = _modele->medicament(rang);
    if (medicament == nullptr)
        return {};
    return zones(visualRect(_modele->index(rang)), font(), medicament->prixAffiche()).icone;
}

std::optional<QRect> SliverListeMedicaments::rectangleBadgeAmm() {
    if (!_conseils || !isVisible())
        return std::nullopt;
    // A negative rank means that the model found no row to point at.
    const int rang = _modele->premierAvecAmm();
    if (rang < 0)
        return std::nullopt;
    // The icon with the mark's overhang.
    const QRect badge =
        zoneIcone(rang).adjusted(0, 0, BadgeAmm::debord, BadgeAmm::debord) & viewport()->rect();
    if (badge.isEmpty())
        return std::nullopt;
    // The zone was trimmed to the viewport, so a badge half scrolled away gives its visible part.
    // It is then moved to window coordinates.
    return QRect(viewport()->mapTo(window(), badge.topLeft()), badge.size());
}

// Chooses between adding and removing from what the model currently shows. Nothing is repainted
// here: the store's new list reaches the model through the listener set in the constructor.
void SliverListeMedicaments::basculerFavori(int rang) {
    const Medicament* medicament = _modele->medicament(rang);
    if (medicament == nullptr || !Localisateur::contient<MedController>())
        return;
    FavorisBloc& bloc = Localisateur::trouver<MedController>().theFavorisBloc();
    // The star changes when the store publishes its new list.
    if (_modele->estFavori(*medicament))
        socle::sansAttendre(bloc.deleteFromFav(*medicament), "Retrait d'un favori");
    else
        socle::sansAttendre(bloc.addNewFav(*medicament), "Ajout d'un favori");
}

void SliverListeMedicaments::ouvrirDetails(int rang) {
    const Medicament* medicament = _modele->medicament(rang);
    if (medicament != nullptr)
        mise_en_page::ouvrirFiche(this, new DetailsMedicament(*medicament));
}

void SliverListeMedicaments::showEvent(QShowEvent* evenement) {
    QListView::showEvent(evenement);
    if (_conseils && !_conseilsDemandes) {
        // Set before the timer starts, so that hiding and showing the list again does not queue a
        // second request.
        _conseilsDemandes = true;
        // Once the first frame is drawn.
        QTimer::singleShot(0, this, &SliverListeMedicaments::demanderConseils);
    }
}

void SliverListeMedicaments::changeEvent(QEvent* evenement) {
    // A repaint is enough: texts are chosen while painting and row heights do not depend on the
    // language.
    if (evenement->type() == QEvent::LanguageChange)
        viewport()->update();
    QListView::changeEvent(evenement);
}

void SliverListeMedicaments::demanderConseils() {
    // The timer fires later, and the list may have been hidden in between.
    if (!isVisible())
        return;
    // The steps may be used after the list is gone; the guarded pointer then turns null and their
    // zones answer with no rectangle.
    QPointer<SliverListeMedicaments> moi(this);
    const auto etapes = [moi](const S& s) {
        QList<EtapeVisite> liste;
        EtapeVisite barre;
        // The zone is a function, not a stored rectangle, so that the place is worked out when
        // asked for and follows scrolling or resizing.
        barre.zone = [moi]() -> std::optional<QRect> {
            return moi ? ListeAvecDefilement::curseurDepuis(moi) : std::nullopt;
        };
        barre.icone = QStringLiteral("swap_vert");
        barre.titre = s.choisir(u"Parcourir vite la liste", u"Move through the list quickly",
                                u"Schnell durch die Liste");
        barre.texte = s.choisir(
            u"Faites glisser cette barre vers le haut ou le bas : vous parcourez toute la liste "
            u"en un instant.",
            u"Drag this bar up or down to move through the whole list in an instant.",
            u"Ziehen Sie diese Leiste nach oben oder unten: So blättern Sie im Nu durch die "
            u"ganze Liste.");
        liste.append(std::move(barre));
        EtapeVisite signe;
        signe.zone = [moi]() -> std::optional<QRect> {
            return moi ? moi->rectangleBadgeAmm() : std::nullopt;
        };
        signe.icone = QStringLiteral("verified_outlined");
        signe.titre = s.choisir(u"Validité de l'AMM", u"Marketing authorisation",
                                u"Gültigkeit der Zulassung");
        signe.texte = s.choisir(
            u"Le petit rond sur l'icône indique l'autorisation de mise sur le marché : coche "
            u"verte = valide, horloge = expire bientôt, point d'exclamation rouge = expirée. "
            u"Sans rond : pas d'information.",
            u"The small circle on the icon shows the marketing authorisation: green tick = "
            u"valid, clock = expiring soon, red exclamation mark = expired. No circle: no "
            u"information.",
            u"Der kleine Kreis am Symbol zeigt die Zulassung (AMM): grüner Haken = gültig, Uhr = "
            u"läuft bald ab, rotes Ausrufezeichen = abgelaufen. Kein Kreis: keine Angabe.");
        liste.append(std::move(signe));
        return liste;
    };
    socle::sansAttendre(VisiteGuidee::conseils(this, QStringLiteral("liste"), etapes),
                        "Conseils de la liste");
}
