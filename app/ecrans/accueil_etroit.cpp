/*
 * Builds and lays out a home screen in one of two forms: a single scrolling column, or a picture
 * panel on the left with scrolling tiles on the right. The constructor creates the widgets;
 * placer() then sets their geometry by hand from the sizes of this widget and its window. The
 * static grid functions compute the tile sizes, and a layout pass is repeated at another width
 * when the content is too tall, because the scrollbar takes room. Tiles, labels and descriptions
 * share one index, which also decides what a click opens.
 */
#include "ecrans/accueil_etroit.h"

#include "donnees/generated/l10n.h"
#include "ecrans/actualites/bouton_actualites.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/commun/texte_tuile.h"
#include "ecrans/infrastructures/infrastructures_medicales_page.h"
#include "ecrans/medicaments/medicaments_page.h"
#include "ecrans/pharmacies/pharmacies_page.h"
#include "ecrans/solutions/lien_solutions_accueil.h"
#include "ecrans/visite/cibles_visite.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace accueil {

namespace {

// The section tiles, first tile first.
struct DescriptionTuile {
    // Becomes the button's object name, while the three texts below are what the user reads.
    const char* nom;
    const char16_t* fr;
    const char16_t* en;
    const char16_t* de;
    // Written 0xAARRGGBB. The tile's style sheet takes the colour through name(), which leaves the
    // alpha out.
    QRgb couleur;
};

constexpr int nombreTuiles = AccueilEtroit::nombreTuiles;
constexpr int indexLaboratoires = 3;
// The position is the tile's identity: ouvrirTuile() picks the page by index and the constructor
// attaches a visit target to tile 0. Changing the order here means changing both.
constexpr std::array<DescriptionTuile, nombreTuiles> descriptionsTuiles = {{
    {"tuile_medicaments", u"Médicaments", u"Medicines", u"Medikamente", 0xFF0494DA},
    {"tuile_pharmacies", u"Pharmacies", u"Pharmacies", u"Apotheken", 0xFF1B5E20},
    {"tuile_infrastructures", u"Infrastructures Médicales", u"Medical facilities",
     u"Medizinische Einrichtungen", 0xFF6F612F},
    {"tuile_laboratoires", u"Laboratoires et imagerie médicale",
     u"Laboratories and medical imaging", u"Labore und medizinische Bildgebung", 0xFF484F4F},
}};

const QColor fondColonne = QColor::fromRgba(0xFFD3D3D3);
// Black at 87 % opacity: 0xDE is 222, and 222 / 255 = 0.87.
const QColor noir87 = QColor::fromRgba(0xDE000000);

constexpr int margeBouton = 4;

QString texteTuile(const QWidget* vue, int index) {
    const DescriptionTuile& tuile = descriptionsTuiles[static_cast<std::size_t>(index)];
    return S::of(vue).choisir(QStringView(tuile.fr), QStringView(tuile.en), QStringView(tuile.de));
}

// Without autoFillBackground a child widget would not paint its own Window brush, and the palette
// set here would have no visible effect.
void colorerFond(QWidget* widget, const QBrush& fond) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, fond);
    widget->setPalette(palette);
}

// A raised button in the tile's colour, rounded (12), with a soft shadow.
QPushButton* nouvelleTuile(int index, QWidget* parent) {
    const DescriptionTuile& description = descriptionsTuiles[static_cast<std::size_t>(index)];
    auto* bouton = new QPushButton(parent);
    bouton->setObjectName(QLatin1StringView(description.nom));
    bouton->setCursor(Qt::PointingHandCursor);
    const QColor couleur = QColor::fromRgba(description.couleur);
    // The pressed colour is derived from the tile's own: darker(120) divides its brightness by
    // 1.2.
    bouton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: 12px; }"
                       "QPushButton:pressed { background-color: %2; }"
                       "QPushButton:focus { border: 2px solid rgba(255, 255, 255, 160); }")
            .arg(couleur.name(), couleur.darker(120).name()));
    // The button takes ownership of the effect. A widget holds one graphics effect at a time, so
    // setting another would delete this shadow.
    auto* ombre = new QGraphicsDropShadowEffect(bouton);
    ombre->setBlurRadius(15);
    ombre->setOffset(0, 5);
    ombre->setColor(QColor(0, 0, 0, 90));
    bouton->setGraphicsEffect(ombre);
    // Left empty here; the constructor adds the label through tuile->layout().
    auto* disposition = new QVBoxLayout(bouton);
    disposition->setContentsMargins(8, 8, 8, 8);
    return bouton;
}

void preparerLibelle(QLabel* libelle) {
    libelle->setObjectName(QStringLiteral("libelleTuile"));
    libelle->setAlignment(Qt::AlignCenter);
    libelle->setWordWrap(true);
    libelle->setTextFormat(Qt::PlainText);
    // The label covers much of the tile: mouse events must go through it to the button.
    libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tile's style sheet reaches its children: the colour is given the same way.
    libelle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
}

// The picture fitted (aspect kept) and centred in boite; the button takes the picture's place.
void placerImage(QPushButton* bouton, const QPixmap& image, const QRect& boite) {
    // No picture or no room: the button takes the box as it is, and the scaling below never sees
    // an empty size.
    if (image.isNull() || boite.width() <= 0 || boite.height() <= 0) {
        bouton->setGeometry(boite);
        return;
    }
    // A 200 x 100 picture in a 100 x 90 box becomes 100 x 50 and is placed 20 below the top of the
    // box.
    const QSize taille = image.size().scaled(boite.size(), Qt::KeepAspectRatio);
    const QRect zone(boite.x() + (boite.width() - taille.width()) / 2,
                     boite.y() + (boite.height() - taille.height()) / 2, taille.width(),
                     taille.height());
    bouton->setIconSize(taille);
    // Only the picture's area is clickable, not the empty part of the box around it.
    bouton->setGeometry(zone);
}

// A widget whose height depends on its width, such as one with wrapped text, is asked for that
// width; the others give their size hint.
int hauteurPour(QWidget* widget, int largeur) {
    return widget->hasHeightForWidth() ? widget->heightForWidth(largeur)
                                       : widget->sizeHint().height();
}

} // namespace

// _panneauGauche is created only for two panels and _panneauBlanc only for the column, so code
// that touches either must first know the form. ouvrirMenu may be empty: a click on the picture
// then does nothing.
AccueilEtroit::AccueilEtroit(bool deuxPanneaux, std::function<void()> ouvrirMenu, QWidget* parent)
    : QWidget(parent), _deuxPanneaux(deuxPanneaux), _ouvrirMenu(std::move(ouvrirMenu)) {
    setObjectName(deuxPanneaux ? QStringLiteral("accueilDeuxPanneaux")
                               : QStringLiteral("accueilColonne"));
    colorerFond(this, deuxPanneaux ? Theme::fond : fondColonne);

    if (deuxPanneaux) {
        _panneauGauche = new QWidget(this);
        _panneauGauche->setObjectName(QStringLiteral("panneauGauche"));
        QLinearGradient degrade(0, 0, 0, 1);
        // In object mode the coordinates run from 0 to 1 over the painted object, so the gradient
        // spans the panel from top to bottom whatever its height.
        degrade.setCoordinateMode(QGradient::ObjectMode);
        degrade.setColorAt(0, QColor::fromRgba(0xFF98E8F5));
        degrade.setColorAt(1, QColor::fromRgba(0xE6FAFAFA));
        colorerFond(_panneauGauche, QBrush(degrade));
    }

    _defilement = new QScrollArea(this);
    _defilement->setObjectName(QStringLiteral("defilementAccueil"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The layout passes resize _contenu themselves; with true, the scroll area would impose its
    // own size on it.
    _defilement->setWidgetResizable(false);
    // The viewport paints nothing, so this widget's background shows wherever _contenu does not
    // reach.
    _defilement->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget() below gives it to the scroll area, which then
    // owns it.
    _contenu = new QWidget;
    _contenu->setObjectName(QStringLiteral("contenuAccueil"));
    colorerFond(_contenu, deuxPanneaux ? Theme::fond : fondColonne);
    _defilement->setWidget(_contenu);

    // In the column the picture scrolls away with the content; with two panels it stays still
    // beside the scroll area.
    QWidget* parentImage = deuxPanneaux ? _panneauGauche : _contenu;
    _image = new QPushButton(parentImage);
    _image->setObjectName(QStringLiteral("imageMenu"));
    _image->setCursor(Qt::PointingHandCursor);
    _image->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // Kept beside the icon because placerImage() needs the picture's own proportions at each
    // layout.
    _pixmapImage = QPixmap(deuxPanneaux ? QStringLiteral(":/images/splash.png")
                                        : QStringLiteral(":/images/sorvane_logo_color.png"));
    _image->setIcon(QIcon(_pixmapImage));
    connect(_image, &QPushButton::clicked, this, [this] {
        if (_ouvrirMenu)
            _ouvrirMenu();
    });
    CiblesVisite::menu().attacher(_image);

    QWidget* parentGrille = _contenu;
    if (!deuxPanneaux) {
        _panneauBlanc = new QWidget(_contenu);
        _panneauBlanc->setObjectName(QStringLiteral("panneauBlanc"));
        _panneauBlanc->setAttribute(Qt::WA_StyledBackground);
        // The #panneauBlanc selector keeps the white background and the round corners off the
        // child widgets, which a plain QWidget rule would also reach.
        _panneauBlanc->setStyleSheet(
            QStringLiteral("QWidget#panneauBlanc { background-color: white; "
                           "border-top-left-radius: 25px; "
                           "border-top-right-radius: 25px; }"));
        parentGrille = _panneauBlanc;
    }
    _grille = new QWidget(parentGrille);
    _grille->setObjectName(QStringLiteral("grilleTuiles"));
    for (int index = 0; index < nombreTuiles; ++index) {
        QPushButton* tuile = nouvelleTuile(index, _grille);
        QLabel* libelle = nullptr;
        // placerDeuxPanneaux() casts these labels to TexteTuile without checking, so this form
        // must create no other kind. The column uses plain labels that all receive one common
        // font.
        if (deuxPanneaux) {
            libelle = new TexteTuile(texteTuile(this, index),
                                     tailleTexteDeuxPanneaux(QSizeF(window()->size())), tuile);
        } else {
            libelle = new QLabel(texteTuile(this, index), tuile);
        }
        preparerLibelle(libelle);
        tuile->layout()->addWidget(libelle);
        tuile->setAccessibleName(libelle->text());
        connect(tuile, &QPushButton::clicked, this, [this, index] { ouvrirTuile(index); });
        _tuiles[static_cast<std::size_t>(index)] = tuile;
        _libelles[static_cast<std::size_t>(index)] = libelle;
    }
    CiblesVisite::medicaments().attacher(_tuiles[0]);

    _lien = new LienSolutionsAccueil(parentGrille);
    CiblesVisite::solutions().attacher(_lien);

    // Over the whole widget with two panels, so it stays in view; inside the content in the
    // column, so it scrolls with the picture.
    _actualites = new BoutonActualites(noir87, deuxPanneaux ? this : _contenu);
}

void AccueilEtroit::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Replaces the visible and the accessible texts but moves nothing: the geometry stays as the last
// placer() left it.
void AccueilEtroit::retranslate() {
    for (int index = 0; index < nombreTuiles; ++index) {
        QLabel* libelle = _libelles[static_cast<std::size_t>(index)];
        const QString texte = texteTuile(this, index);
        // setText() is not virtual: called through the QLabel pointer, it would go round whatever
        // TexteTuile does with its text.
        if (auto* ajuste = dynamic_cast<TexteTuile*>(libelle))
            ajuste->definirTexte(texte);
        else
            libelle->setText(texte);
        _tuiles[static_cast<std::size_t>(index)]->setAccessibleName(texte);
    }
}

// No layout manager holds the main blocks, so this has to run again after a change in the size of
// the widget or its window.
void AccueilEtroit::placer() {
    if (_deuxPanneaux)
        placerDeuxPanneaux();
    else
        placerColonne();
}

void AccueilEtroit::placerDeuxPanneaux() {
    const QSize fenetre = window()->size();
    const int largeur = width();
    const int hauteur = height();
    // The left panel takes 3 parts of 11: a width of 1100 gives 300 on the left and 800 for the
    // tiles.
    const int gauche = static_cast<int>(std::lround(largeur * 3.0 / 11.0));
    _panneauGauche->setGeometry(0, 0, gauche, hauteur);
    // The picture's box is a third of the window's height, but it is centred in the height of this
    // widget.
    const int hauteurBoite = static_cast<int>(std::lround(fenetre.height() / 3.0));
    placerImage(_image, _pixmapImage, QRect(0, (hauteur - hauteurBoite) / 2, gauche, hauteurBoite));

    const int largeurPanneau = largeur - gauche;
    _defilement->setGeometry(gauche, 0, largeurPanneau, hauteur);
    const double tailleTexte = tailleTexteDeuxPanneaux(QSizeF(fenetre));
    for (QLabel* libelle : _libelles)
        static_cast<TexteTuile*>(libelle)->definirTailleDepart(tailleTexte);

    // Lays out the right side for one width and returns the content's height, so that the caller
    // can tell whether a scrollbar will appear. It can be run again: each run overwrites all the
    // geometry of the one before.
    const auto disposer = [&](int largeurDisponible) {
        const Grille grille = grilleDeuxPanneaux(QSizeF(largeurDisponible, hauteur));
        for (int index = 0; index < nombreTuiles; ++index) {
            // Tiles fill a row before starting the next: with two columns, index 3 goes to column
            // 1 of row 1.
            const int colonne = index % grille.colonnes;
            const int rangee = index / grille.colonnes;
            const QRectF zone(grille.marge + colonne * (grille.largeurTuile + grille.espacement),
                              grille.marge + rangee * (grille.hauteurTuile + grille.espacement),
                              grille.largeurTuile, grille.hauteurTuile);
            // Positions stay in floating point until here, so rounding does not add up from one
            // tile to the next.
            _tuiles[static_cast<std::size_t>(index)]->setGeometry(zone.toRect());
        }
        // Rounded up, so that a fraction of a pixel never cuts the last row.
        const int hauteurGrille = static_cast<int>(std::ceil(grille.hauteurTotale()));
        _grille->setGeometry(0, 0, largeurDisponible, hauteurGrille);
        const int largeurLien = std::max(0, largeurDisponible - 2 * static_cast<int>(grille.marge));
        const int hauteurLien = hauteurPour(_lien, largeurLien);
        _lien->setGeometry(static_cast<int>(grille.marge), hauteurGrille, largeurLien, hauteurLien);
        const int total = hauteurGrille + hauteurLien + static_cast<int>(grille.marge);
        _contenu->resize(largeurDisponible, total);
        return total;
    };
    // The first pass assumes no scrollbar. When the content is too tall, the bar takes its width
    // from the view, and the second pass keeps the tiles from running under it.
    if (disposer(largeurPanneau) > hauteur)
        disposer(largeurPanneau - _defilement->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    _actualites->move(0, 0);
    _actualites->resize(_actualites->sizeHint());
    _actualites->raise();
}

// Places the picture band, the white panel and the tiles one under the other, in up to three
// passes.
void AccueilEtroit::placerColonne() {
    const QSize fenetre = window()->size();
    // Text size and gaps follow the window's shorter side, so turning the window round does not
    // change them. A side of 400 gives a text size of 28.
    const double coteCourt = std::min(fenetre.width(), fenetre.height());
    const int hauteur = height();
    _defilement->setGeometry(rect());
    const QFont police = Theme::police(_libelles[0]->font(), 0.07 * coteCourt);
    for (QLabel* libelle : _libelles)
        libelle->setFont(police);

    // The band and the white panel take largeur; the tiles and the banner are laid out for
    // largeurGrille, centred in it.
    const auto disposer = [&](int largeur, int largeurGrille) {
        // The band is sized on the window, not on this widget: a window 700 high gives 200.
        const int bande = static_cast<int>(std::lround(fenetre.height() / 3.5));
        placerImage(_image, _pixmapImage,
                    QRect(16, 16, std::max(0, largeur - 32), std::max(0, bande - 32)));
        const QSize bouton = _actualites->sizeHint();
        _actualites->setGeometry(largeur - bouton.width() - margeBouton, margeBouton,
                                 bouton.width(), bouton.height());
        _actualites->raise();

        // At least two thirds of the window, and at least all that the band leaves free. With
        // window and widget both 700 high, that is max(467, 500) = 500, so the white reaches the
        // bottom of the view.
        const int hauteurPanneau =
            std::max(static_cast<int>(std::lround(fenetre.height() * 2.0 / 3.0)), hauteur - bande);
        // Zero unless the panel is wider than the grid, as in the last pass below: 400 against 388
        // shifts the tiles and the banner by 6.
        const int decalage = (largeur - largeurGrille) / 2;
        const int largeurLien = std::max(0, largeurGrille - 30);
        // Measured before the grid, because the tiles share only what the banner and the 15 under
        // it leave.
        const int hauteurLien = hauteurPour(_lien, largeurLien);
        const Grille grille =
            grilleColonne(QSizeF(largeurGrille, hauteurPanneau - hauteurLien - 15), coteCourt);
        for (int index = 0; index < nombreTuiles; ++index) {
            const QRectF zone(grille.marge,
                              grille.marge + index * (grille.hauteurTuile + grille.espacement),
                              grille.largeurTuile, grille.hauteurTuile);
            _tuiles[static_cast<std::size_t>(index)]->setGeometry(zone.toRect());
        }
        const int hauteurGrille = static_cast<int>(std::ceil(grille.hauteurTotale()));
        _grille->setGeometry(decalage, 0, largeurGrille, hauteurGrille);
        _lien->setGeometry(decalage + 15, hauteurGrille, largeurLien, hauteurLien);
        // The tiles have a minimum height for their width and may need more than the planned
        // panel. The panel then grows, and the content becomes taller than the view.
        const int panneau = std::max(hauteurPanneau, hauteurGrille + hauteurLien + 15);
        _panneauBlanc->setGeometry(0, bande, largeur, panneau);
        const int total = bande + panneau;
        _contenu->resize(largeur, total);
        return total;
    };
    const int pleine = width();
    // The panel fills at least the height under the band, so the total is never less than hauteur:
    // the test passes when the two are equal, and no scrollbar is needed.
    if (disposer(pleine, pleine) <= hauteur)
        return;
    const int etroite = pleine - _defilement->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Narrower tiles are shorter: when they fit, no scrollbar shows after all, and the panel
    // keeps the whole width instead of leaving a strip where the scrollbar would be.
    if (disposer(etroite, etroite) <= hauteur)
        disposer(pleine, etroite);
}

// ---- Grid maths ----------------------------------------------------------------------

AccueilEtroit::Grille AccueilEtroit::grilleDeuxPanneaux(QSizeF disponible) {
    const double largeur = disponible.width();
    const double hauteur = disponible.height();
    Grille grille;
    grille.espacement = 20;
    grille.marge = 8;
    // One column only for a clearly tall area: at 800 wide the limit is 1040, so 1100 high gives
    // one column and 1000 gives two.
    grille.colonnes = hauteur > 1.3 * largeur ? 1 : 2;
    grille.rangees = nombreTuiles / grille.colonnes;
    // With 800 and two columns: (800 - 16 - 20) / 2 = 382. The floor at 0 also protects the clamp
    // below: a negative width would put its lower bound above its upper one, which is undefined.
    grille.largeurTuile =
        std::max(0.0, (largeur - 2 * grille.marge - (grille.colonnes - 1) * grille.espacement) /
                          grille.colonnes);
    // The height left for each row once margins, gaps and a further 90 are taken off: for 600 and
    // two rows, (600 - 16 - 20 - 90) / 2 = 237. It may be negative in a very low area; the clamp
    // then raises it.
    const double brute =
        (hauteur - 2 * grille.marge - (grille.rangees - 1) * grille.espacement - 90) /
        grille.rangees;
    // Between a flat 4.2:1 tile and an almost square 1.2:1 one.
    grille.hauteurTuile = std::clamp(brute, grille.largeurTuile / 4.2, grille.largeurTuile / 1.2);
    return grille;
}

AccueilEtroit::Grille AccueilEtroit::grilleColonne(QSizeF disponible, double coteCourt) {
    Grille grille;
    grille.colonnes = 1;
    grille.rangees = nombreTuiles;
    grille.marge = 15;
    grille.espacement = 0.03 * coteCourt;
    grille.largeurTuile = std::max(0.0, disponible.width() - 2 * grille.marge);
    // Three gaps separate the four tiles; this count has to follow nombreTuiles.
    const double hauteur =
        (disponible.height() - 2 * grille.marge - 3 * grille.espacement) / grille.rangees;
    // Width over height, held between 3 and 4.2. A tile 370 wide with 58.5 available would have a
    // ratio of 6.3; held at 4.2 it is 88 high, more than its share, and the page scrolls. With no
    // height left, 3.0 avoids dividing by zero or a negative number.
    const double ratio = hauteur > 0 ? std::clamp(grille.largeurTuile / hauteur, 3.0, 4.2) : 3.0;
    grille.hauteurTuile = grille.largeurTuile / ratio;
    return grille;
}

double AccueilEtroit::tailleTexteDeuxPanneaux(QSizeF fenetre) {
    const double court = std::min(fenetre.width(), fenetre.height());
    const double long_ = std::max(fenetre.width(), fenetre.height());
    // A large, nearly square window gets the smaller factor: 800 x 1000 has a ratio of 0.8 and
    // gives 32. A window of 800 x 1280 has 0.625 and gives 48.
    const double facteur = court > 600 && long_ > 0 && court / long_ > 0.7 ? 0.04 : 0.06;
    return court * facteur;
}

// ---- Actions -------------------------------------------------------------------------

void AccueilEtroit::ouvrirTuile(int index) {
    // Each click builds a new page; none is kept here for the next time.
    switch (index) {
    case 0:
        mise_en_page::ouvrirFiche(this, new MedicamentsPage, true);
        return;
    case 1:
        mise_en_page::ouvrirFiche(this, new PharmaciesPage, true);
        return;
    case 2:
        mise_en_page::ouvrirFiche(this, new InfrastructuresMedicalesPage, true);
        return;
    // This tile opens no page: it shares the default branch and shows a message for four seconds,
    // as an index without a case of its own would.
    case indexLaboratoires:
    default:
        BarreMessage::afficher(this, S::of(this).choisir(u"À venir", u"Coming soon", u"Demnächst"),
                               std::chrono::seconds(4));
        return;
    }
}

} // namespace accueil
