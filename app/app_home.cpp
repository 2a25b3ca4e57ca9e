/*
 * Builds the home in one of three layouts, the wide shell, two panels or one column, and places
 * the narrow ones by hand. Resize and show events go through actualiserDisposition, which rebuilds
 * the content when the layout changes and otherwise only calls placer. Beside this, a coroutine
 * started by the constructor waits for the first picture and a delay, offers the guided tour, then
 * looks for important news; later news lists trigger the same look. The coroutines and the tour
 * callbacks hold a QPointer to the home, because it may be destroyed while they wait.
 */
#include "app_home.h"

#include "actualites/actualites.h"
#include "actualites/actualites_page.h"
#include "actualites/bouton_actualites.h"
#include "actualites/entree_menu_actualites.h"
#include "bureau/elements_bureau/coque_large.h"
#include "generated/l10n.h"
#include "ordonnances/entree_espace_medecin.h"
#include "pages/infrastructures_medicales_page.h"
#include "pages/medicaments_page.h"
#include "pages/pharmacies_page.h"
#include "socle/barre_message.h"
#include "socle/icones.h"
#include "socle/navigateur.h"
#include "socle/premiere_image.h"
#include "socle/route_modale.h"
#include "socle/sans_attendre.h"
#include "socle/tiroir.h"
#include "solutions/lien_solutions_accueil.h"
#include "ui/drawer_menu.h"
#include "ui/entree_menu_langue.h"
#include "ui/entree_menu_sources.h"
#include "ui/fond_tiroir.h"
#include "ui/mise_en_page.h"
#include "visite/cibles_visite.h"
#include "visite/visite_guidee.h"

#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

Q_LOGGING_CATEGORY(lcAccueil, "sorvane.accueil")

namespace {

// The section tiles, first tile first.
struct DescriptionTuile {
    const char* nom;
    const char16_t* fr;
    const char16_t* en;
    const char16_t* de;
    QRgb couleur;
};

constexpr int nombreTuiles = 4;
constexpr int indexLaboratoires = 3;
// The position is the tile's identity: ouvrirTuile switches on it and construireEtroite attaches
// the medicines tour target to tile 0. Reordering the rows means changing both.
constexpr std::array<DescriptionTuile, nombreTuiles> descriptionsTuiles = {{
    {"tuile_medicaments", u"Médicaments", u"Medicines", u"Medikamente", 0xFF0494DA},
    {"tuile_pharmacies", u"Pharmacies", u"Pharmacies", u"Apotheken", 0xFF1B5E20},
    {"tuile_infrastructures", u"Infrastructures Médicales", u"Medical facilities",
     u"Medizinische Einrichtungen", 0xFF6F612F},
    {"tuile_laboratoires", u"Laboratoires et imagerie médicale",
     u"Laboratories and medical imaging", u"Labore und medizinische Bildgebung", 0xFF484F4F},
}};

const QColor fondDeuxPanneaux = QColor::fromRgba(0xFFFAFAFA);
const QColor fondColonne = QColor::fromRgba(0xFFD3D3D3);
// Black with alpha 0xDE, that is 222 of 255 or about 87 %.
const QColor noir87 = QColor::fromRgba(0xDE000000);

constexpr double largeurCorpsDeuxPanneaux = 600;
constexpr int margeBouton = 4;

// Shared by all homes and read only once the first picture is there, so a value set before that
// moment still counts.
std::chrono::milliseconds& attenteDemarrage() {
    static std::chrono::milliseconds attente = std::chrono::seconds(4);
    return attente;
}

// Empty until definirMontrerActualite fills it; _montrerMessage then falls back to
// montrerParDefaut.
AppHome::MontrerActualite& montrerActualite() {
    static AppHome::MontrerActualite montrer;
    return montrer;
}

QCoro::Task<void> montrerParDefaut(QPointer<QWidget> contexte) {
    return actualites_page::montrerActualiteImportante(std::move(contexte));
}

QString texteTuile(const QWidget* vue, int index) {
    const DescriptionTuile& tuile = descriptionsTuiles[static_cast<std::size_t>(index)];
    return S::of(vue).choisir(QStringView(tuile.fr), QStringView(tuile.en), QStringView(tuile.de));
}

// A plain child widget does not paint its palette background by itself, hence the auto-fill.
// Working on a copy of the palette leaves the other roles as they are.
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
    // darker(120) divides the colour's brightness by 1.2, which gives the pressed state without a
    // second colour in the table.
    bouton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: 12px; }"
                       "QPushButton:pressed { background-color: %2; }"
                       "QPushButton:focus { border: 2px solid rgba(255, 255, 255, 160); }")
            .arg(couleur.name(), couleur.darker(120).name()));
    auto* ombre = new QGraphicsDropShadowEffect(bouton);
    ombre->setBlurRadius(15);
    ombre->setOffset(0, 5);
    ombre->setColor(QColor(0, 0, 0, 90));
    bouton->setGraphicsEffect(ombre);
    auto* disposition = new QVBoxLayout(bouton);
    disposition->setContentsMargins(8, 8, 8, 8);
    return bouton;
}

// Serves both kinds of label. The label covers the tile, so it is made transparent for the mouse
// and presses reach the button beneath. Plain text keeps a translation from being read as rich
// text.
void preparerLibelle(QLabel* libelle) {
    libelle->setObjectName(QStringLiteral("libelleTuile"));
    libelle->setAlignment(Qt::AlignCenter);
    libelle->setWordWrap(true);
    libelle->setTextFormat(Qt::PlainText);
    libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tile's style sheet reaches its children: the colour is given the same way.
    libelle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
}

// The picture fitted (aspect kept) and centred in boite; the button takes the picture's place.
void placerImage(QPushButton* bouton, const QPixmap& image, const QRect& boite) {
    // Without a picture or a usable box there is no ratio to compute, and the icon size stays as
    // it was.
    if (image.isNull() || boite.width() <= 0 || boite.height() <= 0) {
        bouton->setGeometry(boite);
        return;
    }
    // A 400 x 200 picture in a 300 x 300 box becomes 300 x 150, placed 75 below the top of the
    // box. The click area is therefore the picture, not the box.
    const QSize taille = image.size().scaled(boite.size(), Qt::KeepAspectRatio);
    const QRect zone(boite.x() + (boite.width() - taille.width()) / 2,
                     boite.y() + (boite.height() - taille.height()) / 2, taille.width(),
                     taille.height());
    bouton->setIconSize(taille);
    bouton->setGeometry(zone);
}

// Wrapped content grows taller as it gets narrower, so the height is asked for the given width;
// sizeHint serves widgets without that dependency.
int hauteurPour(QWidget* widget, int largeur) {
    return widget->hasHeightForWidth() ? widget->heightForWidth(largeur)
                                       : widget->sizeHint().height();
}

// The tour may call the returned action long after it was made, so the home is held weakly and a
// call after its destruction does nothing.
VisiteGuidee::ActionMenu actionMenu(QPointer<AppHome> accueil, bool ouvrir) {
    return [accueil, ouvrir] {
        if (accueil.isNull())
            return;
        if (ouvrir)
            accueil->_ouvrirMenu();
        else
            accueil->_fermerMenu();
    };
}

// The top page of navigateur that is not a modal route (dialog, drawer).
QWidget* pageVisibleSous(const Navigateur* navigateur) {
    // Walks down from the top. With home, page, dialog on the stack it returns page; with modal
    // routes alone it returns null.
    for (int index = navigateur->profondeur() - 1; index >= 0; --index) {
        QWidget* page = navigateur->page(index);
        if (qobject_cast<RouteModale*>(page) == nullptr)
            return page;
    }
    return nullptr;
}

void journaliserErreur(const char* etape, const char* raison) {
    qCWarning(lcAccueil) << etape << raison;
}

} // namespace

// The parts of the narrow home; all of them live under corps, which is discarded whole.
struct AppHome::Etroite {
    QWidget* corps = nullptr;
    QWidget* panneauGauche = nullptr; // two panels only
    QWidget* panneauBlanc = nullptr;  // one column only
    QPushButton* image = nullptr;     // splash (two panels) or logo (one column): opens the drawer
    // Kept next to the icon because placerImage needs the original proportions at each placement.
    QPixmap pixmapImage;
    QScrollArea* defilement = nullptr;
    QWidget* contenu = nullptr;
    QWidget* grille = nullptr;
    std::array<QPushButton*, nombreTuiles> tuiles{};
    std::array<QLabel*, nombreTuiles> libelles{};
    LienSolutionsAccueil* lien = nullptr;
    BoutonActualites* actualites = nullptr;
};

AppHome::AppHome(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppHome"));
    // From the start of the home to its end: a new news list may bring an important item.
    Actualites::liste().ecouter(this, [this] { _messageImportant(); });
    actualiserDisposition();
    // The coroutine gets a QPointer instead of relying on this, since the home may be gone before
    // its waits end.
    socle::sansAttendre(_apresPremiereImage(QPointer<AppHome>(this)), "Après la première image");
}

// Defined here because Etroite is a complete type only in this file, which destroying _etroite
// requires.
AppHome::~AppHome() = default;

void AppHome::definirMontrerActualite(MontrerActualite montrer) {
    montrerActualite() = std::move(montrer);
}

void AppHome::definirAttenteDemarrage(std::chrono::milliseconds attente) {
    attenteDemarrage() = attente;
}

// ---- Layout choice -------------------------------------------------------------------

AppHome::Disposition AppHome::dispositionVoulue() const {
    // The shell depends on the window's class and is tested first; the choice between the narrow
    // layouts depends on the home's own width: 599 gives one column, 600 two panels.
    if (mise_en_page::largeurFenetre(this) == Largeur::grande)
        return Disposition::coque;
    return width() >= largeurCorpsDeuxPanneaux ? Disposition::deuxPanneaux : Disposition::colonne;
}

// Can be called at any time. With the layout unchanged it only places the widgets; otherwise it
// discards the old content, builds the new one and places it.
void AppHome::actualiserDisposition() {
    const Disposition voulue = dispositionVoulue();
    if (_construite && voulue == _disposition) {
        placer();
        return;
    }
    // The drawer belongs to the narrow home: it goes when the wide shell takes over.
    if (voulue == Disposition::coque)
        _fermerMenu();
    // The switch may happen inside an event of a widget in the old content, so deletion waits for
    // the event loop. Hiding and detaching take it out of the home at once.
    if (QWidget* ancien = _contenu) {
        ancien->hide();
        ancien->setParent(nullptr);
        ancien->deleteLater();
    }
    // Etroite holds plain pointers into the content just discarded, so it must go before placer or
    // retranslate could follow them.
    _etroite.reset();
    _disposition = voulue;
    _construite = true;
    if (voulue == Disposition::coque) {
        auto* coque = new CoqueLarge(this);
        coque->setGeometry(rect());
        _contenu = coque;
    } else {
        construireEtroite(voulue);
        _contenu = _etroite->corps;
    }
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    _contenu->show();
    placer();
}

void AppHome::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    actualiserDisposition();
}

void AppHome::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // The window may have changed class while the home was covered.
    actualiserDisposition();
}

void AppHome::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Rewrites the tile labels and their accessible names. The wide shell has no Etroite, so nothing
// is done here for it.
void AppHome::retranslate() {
    if (!_etroite)
        return;
    for (int index = 0; index < nombreTuiles; ++index) {
        QLabel* libelle = _etroite->libelles[static_cast<std::size_t>(index)];
        const QString texte = texteTuile(this, index);
        // Two-panel labels must fit their font again, as a translation can be longer; the column's
        // plain labels share a size set by placerColonne.
        if (auto* ajuste = dynamic_cast<_TexteTuile*>(libelle))
            ajuste->definirTexte(texte);
        else
            libelle->setText(texte);
        _etroite->tuiles[static_cast<std::size_t>(index)]->setAccessibleName(texte);
    }
}

// ---- Narrow home ---------------------------------------------------------------------

void AppHome::construireEtroite(Disposition disposition) {
    const bool deuxPanneaux = disposition == Disposition::deuxPanneaux;
    // Filled locally and handed to _etroite at the end: a resize or language change arriving
    // during construction finds _etroite null and returns instead of using half-built parts.
    auto etroite = std::make_unique<Etroite>();
    Etroite& e = *etroite;
    e.corps = new QWidget(this);
    e.corps->setObjectName(deuxPanneaux ? QStringLiteral("accueilDeuxPanneaux")
                                        : QStringLiteral("accueilColonne"));
    colorerFond(e.corps, deuxPanneaux ? fondDeuxPanneaux : fondColonne);

    if (deuxPanneaux) {
        e.panneauGauche = new QWidget(e.corps);
        e.panneauGauche->setObjectName(QStringLiteral("panneauGauche"));
        QLinearGradient degrade(0, 0, 0, 1);
        // Object mode runs the coordinates from 0 to 1 over the widget, so the gradient stretches
        // with the panel and needs no update on resize.
        degrade.setCoordinateMode(QGradient::ObjectMode);
        degrade.setColorAt(0, QColor::fromRgba(0xFF98E8F5));
        degrade.setColorAt(1, QColor::fromRgba(0xE6FAFAFA));
        colorerFond(e.panneauGauche, QBrush(degrade));
    }

    e.defilement = new QScrollArea(e.corps);
    e.defilement->setObjectName(QStringLiteral("defilementAccueil"));
    e.defilement->setFrameShape(QFrame::NoFrame);
    e.defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // placer computes the content's size itself; a resizable widget would be forced to the
    // viewport's size by the scroll area.
    e.defilement->setWidgetResizable(false);
    e.defilement->viewport()->setAutoFillBackground(false);
    e.contenu = new QWidget;
    e.contenu->setObjectName(QStringLiteral("contenuAccueil"));
    colorerFond(e.contenu, deuxPanneaux ? fondDeuxPanneaux : fondColonne);
    e.defilement->setWidget(e.contenu);

    // In two panels the picture stands outside the scroll area and stays put; in one column it
    // scrolls away with the content.
    QWidget* parentImage = deuxPanneaux ? e.panneauGauche : e.contenu;
    e.image = new QPushButton(parentImage);
    e.image->setObjectName(QStringLiteral("imageMenu"));
    e.image->setCursor(Qt::PointingHandCursor);
    e.image->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    e.pixmapImage = QPixmap(deuxPanneaux ? QStringLiteral(":/images/splash.png")
                                         : QStringLiteral(":/images/sorvane_logo_color.png"));
    e.image->setIcon(QIcon(e.pixmapImage));
    connect(e.image, &QPushButton::clicked, this, &AppHome::_ouvrirMenu);
    CiblesVisite::menu().attacher(e.image);

    QWidget* parentGrille = e.contenu;
    if (!deuxPanneaux) {
        e.panneauBlanc = new QWidget(e.contenu);
        e.panneauBlanc->setObjectName(QStringLiteral("panneauBlanc"));
        e.panneauBlanc->setAttribute(Qt::WA_StyledBackground);
        // The selector names the panel, so the white background and the corners do not cascade to
        // the tiles inside. The column's grey shows behind the rounded corners.
        e.panneauBlanc->setStyleSheet(
            QStringLiteral("QWidget#panneauBlanc { background-color: white; "
                           "border-top-left-radius: 25px; "
                           "border-top-right-radius: 25px; }"));
        parentGrille = e.panneauBlanc;
    }
    e.grille = new QWidget(parentGrille);
    e.grille->setObjectName(QStringLiteral("grilleTuiles"));
    for (int index = 0; index < nombreTuiles; ++index) {
        QPushButton* tuile = nouvelleTuile(index, e.grille);
        QLabel* libelle = nullptr;
        // Two-panel tiles vary a lot in size, so each label shrinks its own text; in one column a
        // common font size is enough.
        if (deuxPanneaux) {
            libelle = new _TexteTuile(texteTuile(this, index),
                                      tailleTexteDeuxPanneaux(QSizeF(window()->size())), tuile);
        } else {
            libelle = new QLabel(texteTuile(this, index), tuile);
        }
        preparerLibelle(libelle);
        tuile->layout()->addWidget(libelle);
        tuile->setAccessibleName(libelle->text());
        connect(tuile, &QPushButton::clicked, this, [this, index] { ouvrirTuile(index); });
        e.tuiles[static_cast<std::size_t>(index)] = tuile;
        e.libelles[static_cast<std::size_t>(index)] = libelle;
    }
    CiblesVisite::medicaments().attacher(e.tuiles[0]);

    e.lien = new LienSolutionsAccueil(parentGrille);
    CiblesVisite::solutions().attacher(e.lien);

    // The parent decides the behaviour: on corps the button floats over the scroll area, on
    // contenu it scrolls with the page.
    e.actualites = new BoutonActualites(noir87, deuxPanneaux ? e.corps : e.contenu);
    _etroite = std::move(etroite);
}

// Works from current sizes only and builds nothing, so it can run on each resize. The shell just
// fills the home and lays out its own inside.
void AppHome::placer() {
    if (_disposition == Disposition::coque) {
        if (_contenu)
            _contenu->setGeometry(rect());
        return;
    }
    if (!_etroite)
        return;
    _etroite->corps->setGeometry(rect());
    if (_disposition == Disposition::deuxPanneaux)
        placerDeuxPanneaux();
    else
        placerColonne();
}

void AppHome::placerDeuxPanneaux() {
    Etroite& e = *_etroite;
    const QSize fenetre = window()->size();
    const int largeur = width();
    const int hauteur = height();
    // The left panel takes 3/11 of the width: a home 1100 wide gives 300 to the picture and 800 to
    // the tiles.
    const int gauche = static_cast<int>(std::lround(largeur * 3.0 / 11.0));
    e.panneauGauche->setGeometry(0, 0, gauche, hauteur);
    // The box is a third of the window's height, not of the home's, and is centred in the home:
    // 300 high for a window of 900.
    const int hauteurBoite = static_cast<int>(std::lround(fenetre.height() / 3.0));
    placerImage(e.image, e.pixmapImage,
                QRect(0, (hauteur - hauteurBoite) / 2, gauche, hauteurBoite));

    const int largeurPanneau = largeur - gauche;
    e.defilement->setGeometry(gauche, 0, largeurPanneau, hauteur);
    const double tailleTexte = tailleTexteDeuxPanneaux(QSizeF(fenetre));
    // The cast holds because construireEtroite makes each label a _TexteTuile in this layout; in
    // one column they are plain labels.
    for (QLabel* libelle : e.libelles)
        static_cast<_TexteTuile*>(libelle)->definirTailleDepart(tailleTexte);

    // Places the grid, the link and the content for one width and returns the total height, so
    // that it can run a second time with another width.
    const auto disposer = [&](int largeurDisponible) {
        const Grille grille = grilleDeuxPanneaux(QSizeF(largeurDisponible, hauteur));
        for (int index = 0; index < nombreTuiles; ++index) {
            // Fills row by row: with two columns, tile 3 lands in column 1, row 1.
            const int colonne = index % grille.colonnes;
            const int rangee = index / grille.colonnes;
            const QRectF zone(grille.marge + colonne * (grille.largeurTuile + grille.espacement),
                              grille.marge + rangee * (grille.hauteurTuile + grille.espacement),
                              grille.largeurTuile, grille.hauteurTuile);
            e.tuiles[static_cast<std::size_t>(index)]->setGeometry(zone.toRect());
        }
        const int hauteurGrille = static_cast<int>(std::ceil(grille.hauteurTotale()));
        e.grille->setGeometry(0, 0, largeurDisponible, hauteurGrille);
        // The link's height depends on its width, so the width is fixed first; max keeps it from
        // going negative in a very narrow panel.
        const int largeurLien = std::max(0, largeurDisponible - 2 * static_cast<int>(grille.marge));
        const int hauteurLien = hauteurPour(e.lien, largeurLien);
        e.lien->setGeometry(static_cast<int>(grille.marge), hauteurGrille, largeurLien,
                            hauteurLien);
        const int total = hauteurGrille + hauteurLien + static_cast<int>(grille.marge);
        e.contenu->resize(largeurDisponible, total);
        return total;
    };
    // The first pass assumes no scroll bar. When the result is taller than the home the bar
    // appears and takes width, so a second pass lays everything out in what remains; otherwise the
    // bar would cover the right edge.
    if (disposer(largeurPanneau) > hauteur)
        disposer(largeurPanneau - e.defilement->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    e.actualites->move(0, 0);
    e.actualites->resize(e.actualites->sizeHint());
    // The button overlaps the left panel and has to stay on top to receive its clicks.
    e.actualites->raise();
}

void AppHome::placerColonne() {
    Etroite& e = *_etroite;
    const QSize fenetre = window()->size();
    const double coteCourt = std::min(fenetre.width(), fenetre.height());
    const int hauteur = height();
    e.defilement->setGeometry(rect());
    // Starts from a label's own font so that the bold set by preparerLibelle survives. The size is
    // 7 % of the window's short side, 28 points for 400, and at least 1 because Qt refuses a point
    // size of zero.
    QFont police = e.libelles[0]->font();
    police.setPointSizeF(std::max(1.0, 0.07 * coteCourt));
    for (QLabel* libelle : e.libelles)
        libelle->setFont(police);

    // Same two-pass scheme as in placerDeuxPanneaux, with the picture band above the white panel.
    const auto disposer = [&](int largeur) {
        // With a window 700 high the band is 200 high, and the picture's box inside it 168 after
        // 16 of margin on each side.
        const int bande = static_cast<int>(std::lround(fenetre.height() / 3.5));
        placerImage(e.image, e.pixmapImage,
                    QRect(16, 16, std::max(0, largeur - 32), std::max(0, bande - 32)));
        const QSize bouton = e.actualites->sizeHint();
        e.actualites->setGeometry(largeur - bouton.width() - margeBouton, margeBouton,
                                  bouton.width(), bouton.height());
        e.actualites->raise();

        // At least two thirds of the window, and enough to reach the bottom of the home: with
        // window and home 700 high and a band of 200, the larger of 467 and 500, so 500.
        const int hauteurPanneau =
            std::max(static_cast<int>(std::lround(fenetre.height() * 2.0 / 3.0)), hauteur - bande);
        const int largeurLien = std::max(0, largeur - 30);
        const int hauteurLien = hauteurPour(e.lien, largeurLien);
        // The tiles get what the link and its 15 of margin leave: for a panel of 500 and a link of
        // 40, the grid has 445.
        const Grille grille =
            grilleColonne(QSizeF(largeur, hauteurPanneau - hauteurLien - 15), coteCourt);
        for (int index = 0; index < nombreTuiles; ++index) {
            const QRectF zone(grille.marge,
                              grille.marge + index * (grille.hauteurTuile + grille.espacement),
                              grille.largeurTuile, grille.hauteurTuile);
            e.tuiles[static_cast<std::size_t>(index)]->setGeometry(zone.toRect());
        }
        const int hauteurGrille = static_cast<int>(std::ceil(grille.hauteurTotale()));
        e.grille->setGeometry(0, 0, largeur, hauteurGrille);
        e.lien->setGeometry(15, hauteurGrille, largeurLien, hauteurLien);
        // The tile ratio has limits, so the grid can need more than it was offered; the panel then
        // grows and the page scrolls instead of cutting the last tile.
        const int panneau = std::max(hauteurPanneau, hauteurGrille + hauteurLien + 15);
        e.panneauBlanc->setGeometry(0, bande, largeur, panneau);
        const int total = bande + panneau;
        e.contenu->resize(largeur, total);
        return total;
    };
    if (disposer(width()) > hauteur)
        disposer(width() - e.defilement->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// ---- Grid maths ----------------------------------------------------------------------

AppHome::Grille AppHome::grilleDeuxPanneaux(QSizeF disponible) {
    const double largeur = disponible.width();
    const double hauteur = disponible.height();
    Grille grille;
    grille.espacement = 20;
    grille.marge = 8;
    // A tall, narrow area gets one column: at 500 wide the limit is 650, so a height of 700 gives
    // one column and 600 gives two.
    grille.colonnes = hauteur > 1.3 * largeur ? 1 : 2;
    grille.rangees = nombreTuiles / grille.colonnes;
    // Floored at zero for very small panels, which also keeps the lower limit of the later clamp
    // from exceeding the upper one.
    grille.largeurTuile =
        std::max(0.0, (largeur - 2 * grille.marge - (grille.colonnes - 1) * grille.espacement) /
                          grille.colonnes);
    // At 800 x 700 there are two columns and two rows: tiles are 382 wide and (700 - 16 - 20 - 90)
    // / 2 = 287 high, inside the limits of about 91 and 318. A negative result is lifted to the
    // lower limit.
    const double brute =
        (hauteur - 2 * grille.marge - (grille.rangees - 1) * grille.espacement - 90) /
        grille.rangees;
    // Between a flat 4.2:1 tile and an almost square 1.2:1 one.
    grille.hauteurTuile = std::clamp(brute, grille.largeurTuile / 4.2, grille.largeurTuile / 1.2);
    return grille;
}

// One tile per row, with the gap at 3 % of the window's short side.
AppHome::Grille AppHome::grilleColonne(QSizeF disponible, double coteCourt) {
    Grille grille;
    grille.colonnes = 1;
    grille.rangees = nombreTuiles;
    grille.marge = 15;
    grille.espacement = 0.03 * coteCourt;
    grille.largeurTuile = std::max(0.0, disponible.width() - 2 * grille.marge);
    const double hauteur =
        (disponible.height() - 2 * grille.marge - 3 * grille.espacement) / grille.rangees;
    // The ratio is width over height. A width of 370 with 94.75 of room gives 3.9 and is kept; 60
    // of room gives 6.2, cut to 4.2, so the tile is 88 high and the grid exceeds its offer. No
    // room at all takes the tallest shape, 3.0, and avoids a division by zero.
    const double ratio = hauteur > 0 ? std::clamp(grille.largeurTuile / hauteur, 3.0, 4.2) : 3.0;
    grille.hauteurTuile = grille.largeurTuile / ratio;
    return grille;
}

double AppHome::tailleTexteDeuxPanneaux(QSizeF fenetre) {
    const double court = std::min(fenetre.width(), fenetre.height());
    const double long_ = std::max(fenetre.width(), fenetre.height());
    // Large windows close to square use the smaller factor: 1000 x 800 gives 800 x 0.04 = 32,
    // while 1200 x 700 has a ratio of 0.58 and gives 700 x 0.06 = 42. This is only the starting
    // size that _TexteTuile may shrink.
    const double facteur = court > 600 && long_ > 0 && court / long_ > 0.7 ? 0.04 : 0.06;
    return court * facteur;
}

// ---- Actions -------------------------------------------------------------------------

void AppHome::ouvrirTuile(int index) {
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
    // The laboratories tile has no page and shares the short message with any unknown index.
    case indexLaboratoires:
    default:
        BarreMessage::afficher(this, S::of(this).choisir(u"À venir", u"Coming soon", u"Demnächst"),
                               std::chrono::seconds(4));
        return;
    }
}

// Builds new entries at each opening, so texts, tour target and width match the moment. The width
// is three quarters of the window: 750 for 1000.
FondTiroir* AppHome::fondTiroir() {
    auto* visite =
        drawer_menu::entree(Icones::material(u"tour"), QStringLiteral("Visite guidée"),
                            QStringLiteral("Guided tour"), QStringLiteral("Kurze Einführung"));
    visite->setObjectName(QStringLiteral("entreeVisite"));
    // The drawer is told to close first; _revoirVisite then waits a little before it starts the
    // tour.
    connect(visite, &QPushButton::clicked, this, [this] {
        _fermerMenu();
        socle::sansAttendre(_revoirVisite(QPointer<AppHome>(this)), "Visite guidée revue");
    });
    auto* langue = new EntreeMenuLangue;
    CiblesVisite::langue().attacher(langue);
    const QList<QWidget*> entrees = {
        drawer_menu::enTete(),          new EntreeMenuActualites,      visite,
        drawer_menu::entreeSolutions(), new EntreeEspaceMedecin(true), drawer_menu::entreeMail(),
        drawer_menu::entreeSiteWeb(),   new EntreeMenuSources,         langue,
        drawer_menu::entreeAPropos(),
    };
    return new FondTiroir(0.75 * window()->width(), entrees);
}

void AppHome::_ouvrirMenu() {
    // The tour can also call this through actionMenu, so the layout is checked here and not only
    // by the presence of the picture button.
    if (_disposition == Disposition::coque || !_etroite)
        return;
    // One drawer at a time: a second tap is ignored while one is open, but a drawer already on its
    // way out does not block a new one.
    if (!_tiroir.isNull() && !_tiroir->enSortie())
        return;
    // Only over the home itself, never on top of a page that covers it (a dialog or
    // overlay route above the home does not count: the drawer then opens above it).
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr || pageVisibleSous(navigateur) != navigateur->pageContenant(this))
        return;
    FondTiroir* fond = fondTiroir();
    socle::sansAttendre(Tiroir::ouvrir(this, fond, fond->largeur()), "Menu latéral");
    // Remembered for the check above and for _fermerMenu. The pointer is weak, so it becomes null
    // by itself once the drawer is destroyed.
    _tiroir = Tiroir::ouvert(this);
}

// Does nothing without an open drawer or when it is already leaving, so callers need not check
// first.
void AppHome::_fermerMenu() {
    if (!_tiroir.isNull() && !_tiroir->enSortie())
        _tiroir->fermer();
}

// ---- After the first frame, important news -------------------------------------------

QCoro::Task<void> AppHome::_apresPremiereImage(QPointer<AppHome> accueil) {
    // The order matters: picture, delay, tour, then news, so the tour has its turn before a
    // message can appear. After each wait that precedes a use of the home, the pointer is tested
    // again.
    co_await PremiereImage::instance().attendre();
    const std::chrono::milliseconds attente = attenteDemarrage();
    co_await QCoro::sleepFor(attente);
    if (accueil.isNull())
        co_return;
    QPointer<QWidget> contexte = accueil.data();
    VisiteGuidee::ActionMenu fermer = actionMenu(accueil, false);
    VisiteGuidee::ActionMenu ouvrir = actionMenu(accueil, true);
    // A failing tour is only logged, so the news check below still takes place.
    try {
        co_await VisiteGuidee::demarrerSiNouvelle(contexte, fermer, ouvrir);
    } catch (const std::exception& erreur) {
        journaliserErreur("Start-up tour check failed:", erreur.what());
    }
    if (!accueil.isNull())
        accueil->_messageImportant();
}

void AppHome::_messageImportant() {
    // A quick filter that avoids starting a coroutine for nothing. It does not reserve the
    // display: two lists in a row may both pass, and _montrerMessage settles which one goes on.
    if (_messageEnCours || VisiteGuidee::bloqueMessages() || !Actualites::importantAAfficher())
        return;
    socle::sansAttendre(_montrerMessage(QPointer<AppHome>(this)), "Actualité importante");
}

QCoro::Task<void> AppHome::_montrerMessage(QPointer<AppHome> accueil) {
    // After the next frame; the list may have changed meanwhile, so everything is checked again.
    const std::chrono::milliseconds image(0);
    // A zero delay still returns to the event loop, so the publication or tour code that led here
    // finishes first.
    co_await QCoro::sleepFor(image);
    if (accueil.isNull() || accueil->_messageEnCours || VisiteGuidee::bloqueMessages() ||
        !Navigateur::estCourante(accueil))
        co_return;
    // No suspension lies between the test and this line, so of two waiting coroutines the second
    // finds the flag set and leaves.
    accueil->_messageEnCours = true;
    QPointer<QWidget> contexte = accueil.data();
    // A copy, held by the coroutine: replacing the function during the display does not disturb
    // the call in progress.
    const MontrerActualite montrer =
        montrerActualite() ? montrerActualite() : MontrerActualite(&montrerParDefaut);
    try {
        co_await montrer(contexte);
    } catch (const std::exception& erreur) {
        journaliserErreur("Important news item not shown:", erreur.what());
    }
    // Reached after success and after a logged exception alike; otherwise one failure would block
    // later messages for the life of this home.
    if (!accueil.isNull())
        accueil->_messageEnCours = false;
}

// Same scheme as the start-up tour, but it calls revoir instead of demarrerSiNouvelle and no news
// check follows.
QCoro::Task<void> AppHome::_revoirVisite(QPointer<AppHome> accueil) {
    const std::chrono::milliseconds attente(350);
    co_await QCoro::sleepFor(attente);
    if (accueil.isNull())
        co_return;
    QPointer<QWidget> contexte = accueil.data();
    VisiteGuidee::ActionMenu fermer = actionMenu(accueil, false);
    VisiteGuidee::ActionMenu ouvrir = actionMenu(accueil, true);
    try {
        co_await VisiteGuidee::revoir(contexte, fermer, ouvrir);
    } catch (const std::exception& erreur) {
        journaliserErreur("Guided tour replay failed:", erreur.what());
    }
}

// ---- Self-fitting tile label ---------------------------------------------------------

AppHome::_TexteTuile::_TexteTuile(const QString& texte, double taille, QWidget* parent)
    : QLabel(texte, parent), _depart(taille), _retenue(taille) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // The label takes whatever room the tile offers. If its size hint counted, each font change
    // would alter the layout and start another fitting.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void AppHome::_TexteTuile::definirTexte(const QString& texte) {
    setText(texte);
    ajuster();
}

// Called at each placement, so an unchanged size returns early and saves the measuring.
void AppHome::_TexteTuile::definirTailleDepart(double taille) {
    if (taille == _depart)
        return;
    _depart = taille;
    ajuster();
}

void AppHome::_TexteTuile::resizeEvent(QResizeEvent* evenement) {
    QLabel::resizeEvent(evenement);
    ajuster();
}

// Starts from _depart each time, not from the size now in use, so the text grows back when the
// tile gets larger or the text shorter.
void AppHome::_TexteTuile::ajuster() {
    const QSizeF disponible = contentsRect().size();
    if (disponible.width() <= 0 || disponible.height() <= 0)
        return;
    const QString texte = text();
    const QFont police = font();
    const double taille = tailleAjustee(
        _depart, [&](double essai) { return tient(texte, essai, disponible, police); });
    _retenue = taille;
    // Setting the font asks for a new layout, so it is skipped when the size is practically the
    // same.
    if (taille > 0 && !qFuzzyCompare(police.pointSizeF(), taille)) {
        QFont nouvelle = police;
        nouvelle.setPointSizeF(taille);
        setFont(nouvelle);
    }
}

// Multiplies by facteur until the text fits or the size is no longer above tailleMin. That last
// size is returned untested and can lie slightly below tailleMin, as can a small depart. The loop
// needs a facteur below 1 to end.
double AppHome::_TexteTuile::tailleAjustee(double depart,
                                           const std::function<bool(double)>& tient) {
    double taille = depart;
    while (taille > tailleMin) {
        if (tient(taille))
            break;
        taille *= facteur;
    }
    return taille;
}

// Two tests: the widest word must fit on a line, since wrapping breaks only between words, and the
// wrapped text must fit in height. An empty text has no words and passes the first.
bool AppHome::_TexteTuile::tient(const QString& texte, double taille, QSizeF disponible,
                                 const QFont& police) {
    if (taille <= 0)
        return false;
    QFont essai = police;
    essai.setPointSizeF(taille);
    const QFontMetricsF mesures(essai);
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    const QStringList mots = texte.split(blancs, Qt::SkipEmptyParts);
    for (const QString& mot : mots) {
        if (mesures.horizontalAdvance(mot) > disponible.width())
            return false;
    }
    // With unlimited height only the word widths matter.
    if (std::isinf(disponible.height()))
        return true;
    // The very tall rectangle lets the text wrap at the available width without a height limit, so
    // the result is the height it really needs.
    const QRectF bloc = mesures.boundingRect(QRectF(0, 0, disponible.width(), 1e6),
                                             Qt::AlignHCenter | Qt::TextWordWrap, texte);
    return bloc.height() <= disponible.height();
}
