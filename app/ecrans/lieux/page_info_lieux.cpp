/*
 * Lays out a scrolling page whose header lies over the body instead of inside it. The constructor
 * builds the body first, then the header in the scroll area's viewport, and at the end fills in
 * the texts, decides whether the drawer button shows and places the header. From then on each
 * scroll step or viewport resize goes through placerEnTete, which sets the header's height; the
 * header derives its title size, picture offset and fading from that height alone, so no separate
 * scroll state is kept. Section labels are created empty and get their words from retranslate, at
 * construction and again on a language change.
 */
#include "ecrans/lieux/page_info_lieux.h"

#include "donnees/commun/constantes.h"
#include "donnees/generated/l10n.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/fond_tiroir.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// These values are written as alpha, red, green, blue. fromRgba is needed to keep the alpha byte:
// building a QColor straight from the number would make the translucent ones opaque.
const QColor bleuGrisFonce = QColor::fromRgba(0xFF37474F);
const QColor grisPetitTexte = QColor::fromRgba(0x8A000000);
// The light theme's divider colour.
const QColor couleurSeparateur = QColor::fromRgba(0x1F000000);
const QColor ombreEnTete = QColor::fromRgba(0x66000000);
const QColor voileSurvol = QColor::fromRgba(0x0A000000);
const QColor voileAppui = QColor::fromRgba(0x1F000000);

// Title size at the pinned height; the expanded header multiplies it by agrandissementTitre,
// giving 30.
constexpr int tailleTitreEnTete = 20;
constexpr qreal agrandissementTitre = 1.5;
// The picture moves at this fraction of the page's speed while the header shrinks.
constexpr qreal facteurParallaxe = 0.5;
constexpr qreal rayonFeuille = 25;
constexpr int tailleIcone = 24;

// An icon of the contact block: the glyph drawn in couleur, at the screen's density.
QLabel* icone(const Icones::Glyphe& glyphe, const QColor& couleur, const QString& nom) {
    // The label is created without a parent: the layout the caller puts it in hands it to the
    // widget that owns that layout.
    auto* etiquette = new QLabel;
    etiquette->setObjectName(nom);
    etiquette->setAlignment(Qt::AlignCenter);
    etiquette->setPixmap(
        Icones::pixmap(glyphe, tailleIcone, couleur, etiquette->devicePixelRatioF()));
    return etiquette;
}

// A thin horizontal line in the divider colour.
class Separateur final : public QWidget {
public:
    explicit Separateur(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("separateur"));
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.fillRect(rect(), couleurSeparateur);
    }
};

// White, with rounded top corners.
class FeuilleBlanche final : public QWidget {
public:
    explicit FeuilleBlanche(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("feuille"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // The area outside the two rounded corners is left unpainted, so the background behind the
        // sheet shows there.
        const QRectF zone = rect();
        QPainterPath forme;
        forme.moveTo(zone.left(), zone.bottom() + 1);
        forme.lineTo(zone.left(), zone.top() + rayonFeuille);
        // Each corner is a quarter of a circle inscribed in a square of 50 pixels. Qt measures
        // angles anticlockwise from the right, so starting at 180 with a sweep of -90 goes
        // clockwise from the left edge to the top edge.
        forme.arcTo(QRectF(zone.left(), zone.top(), 2 * rayonFeuille, 2 * rayonFeuille), 180, -90);
        forme.lineTo(zone.right() + 1 - rayonFeuille, zone.top());
        forme.arcTo(QRectF(zone.right() + 1 - 2 * rayonFeuille, zone.top(), 2 * rayonFeuille,
                           2 * rayonFeuille),
                    90, -90);
        forme.lineTo(zone.right() + 1, zone.bottom() + 1);
        forme.closeSubpath();
        peintre.fillPath(forme, Qt::white);
    }
};

QLabel* texte(const QString& contenu, qreal taille, QFont::Weight graisse, const QColor& couleur,
              const QString& nom) {
    QLabel* etiquette = elements_bureau::etiquette(contenu, taille, graisse, couleur);
    etiquette->setObjectName(nom);
    // Inside a button (the contact block) a label would take the button's text colour.
    etiquette->setForegroundRole(QPalette::WindowText);
    return etiquette;
}

} // namespace

namespace info_lieux {

// The header: light grey, the picture centred and fitted inside, moving more slowly than
// the page and fading out as the header reaches its pinned height, a dark shade at its
// top, and the title centred near the bottom, 1.5 times larger while expanded.
class EnTeteInfo final : public QWidget {
public:
    // An echelle of zero or less is replaced by 1, because paintEvent divides the picture's size
    // by it.
    EnTeteInfo(const Habillage& habillage, QWidget* parent)
        : QWidget(parent), _echelle(habillage.echelle > 0 ? habillage.echelle : 1),
          _titre(new QLabel(this)) {
        setObjectName(QStringLiteral("enTeteInfo"));
        QPixmap image(habillage.image);
        if (!image.isNull() && habillage.teinte) {
            QPainter teinture(&image);
            // SourceIn keeps the picture's own transparency and replaces its colours, so the fill
            // leaves the shape in one flat tint. The painter ends with this block, before the
            // picture is stored.
            teinture.setCompositionMode(QPainter::CompositionMode_SourceIn);
            teinture.fillRect(image.rect(), *habillage.teinte);
        }
        _image = image;
        _titre->setObjectName(QStringLiteral("titreEnTete"));
        _titre->setTextFormat(Qt::PlainText);
        _titre->setAlignment(Qt::AlignCenter);
        _titre->setText(PageInfoLieux::titreEnTete());
        QPalette palette = _titre->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        _titre->setPalette(palette);
        // Mouse events over the title reach the page below it (wheel included).
        _titre->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // 0 while fully expanded, 1 at the pinned height.
    qreal repli() const {
        // Held as a qreal so that the divisions by it are not integer divisions; it is 200 with
        // the present heights.
        const qreal course = PageInfoLieux::hauteurEnTeteMax - PageInfoLieux::hauteurEnTeteMin;
        // At a height of 156 this gives 1 - 100 / 200 = 0.5. The clamp covers sizes outside the
        // two limits, such as the one the widget has before placerEnTete first runs.
        return std::clamp(1 - (height() - PageInfoLieux::hauteurEnTeteMin) / course, 0.0, 1.0);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Goes in a straight line from 1.5 down to 1 as the header shrinks: halfway, 1.5 - 0.5 *
        // 0.5 = 1.25, so the title is set at size 25.
        const qreal agrandissement = agrandissementTitre + (1 - agrandissementTitre) * repli();
        _titre->setFont(
            elements_bureau::police(_titre, tailleTitreEnTete * agrandissement, QFont::Medium));
        // Read after setFont, since the height of the title depends on the size just chosen.
        const int hauteurTitre = _titre->sizeHint().height();
        // 72 pixels are kept free on both sides. The left margin clears the drawer button, which
        // ends at 52, and the equal right margin keeps the title centred. In a header narrower
        // than 144 pixels the title's width becomes 0 rather than negative.
        const int marge = PageInfoLieux::hauteurEnTeteMin + 16;
        _titre->setGeometry(marge, height() - 16 - hauteurTitre, std::max(0, width() - 2 * marge),
                            hauteurTitre);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.fillRect(rect(), Theme::grisClair);
        if (_image.isNull())
            return;
        // The picture fades out over the last toolbar's height of the way.
        const qreal course = PageInfoLieux::hauteurEnTeteMax - PageInfoLieux::hauteurEnTeteMin;
        // With the present heights this is 1 - 56 / 200 = 0.72: the picture stays opaque until the
        // header is down to 112 pixels, is at half opacity at 84 and is gone at 56.
        const qreal debutFondu = std::max(0.0, 1 - PageInfoLieux::hauteurEnTeteMin / course);
        const qreal opacite = 1 - std::clamp((repli() - debutFondu) / (1 - debutFondu), 0.0, 1.0);
        if (opacite <= 0)
            return;
        // The picture's area keeps the full expanded height and slides up by half of what the
        // header has lost: at a height of 156 it starts at -50. The widget's own edges cut off the
        // rest.
        const qreal haut = -(PageInfoLieux::hauteurEnTeteMax - height()) * facteurParallaxe;
        const QRectF zone(0, haut, width(), PageInfoLieux::hauteurEnTeteMax);
        // A picture 600 pixels wide with an echelle of 3 is drawn 200 wide. The scaling below only
        // ever shrinks it, when one side exceeds the area, and keeps its proportions.
        QSizeF taille = QSizeF(_image.size()) / _echelle;
        if (taille.width() > zone.width() || taille.height() > zone.height())
            taille.scale(zone.size(), Qt::KeepAspectRatio);
        const QRectF cible(zone.center() - QPointF(taille.width() / 2, taille.height() / 2),
                           taille);
        // Stays in force for the shade painted afterwards, so picture and shade fade together.
        peintre.setOpacity(opacite);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        peintre.drawPixmap(cible, _image, QRectF(_image.rect()));
        // The shade covers the top 30 % of the picture's area, about 77 pixels, and is transparent
        // below. It is anchored to that area, not to the header, so it slides up with the picture.
        QLinearGradient ombre(zone.topLeft(),
                              QPointF(zone.left(), zone.top() + 0.3 * zone.height()));
        ombre.setColorAt(0, ombreEnTete);
        ombre.setColorAt(1, Qt::transparent);
        peintre.fillRect(zone, ombre);
    }

private:
    // Already tinted. When it is null the header paints its grey background and nothing else.
    QPixmap _image;
    qreal _echelle;
    // Child of the header, which deletes it.
    QLabel* _titre;
};

// The last line is the small grey one, so a single line takes that style and an empty list leaves
// the icon alone. The page passes two: the address at size 14, then the maker's name at 12. The
// item handles no mouse event itself, which lets presses go on to the button around it.
InfoItem::InfoItem(const Icones::Glyphe& glyphe, const QColor& couleur, const QStringList& lignes,
                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("InfoItem"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 16, 16, 16);
    rangee->setSpacing(16);
    auto* colonne = new QVBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(2);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const bool derniere = i == lignes.size() - 1;
        colonne->addWidget(texte(lignes[i], derniere ? 12 : 14, QFont::Normal,
                                 derniere ? grisPetitTexte : Theme::presqueNoir,
                                 QStringLiteral("ligneInfo")));
    }
    // The stretch gives the texts all the spare width, which pushes the icon to the right end.
    rangee->addLayout(colonne, 1);
    rangee->addWidget(icone(glyphe, couleur, QStringLiteral("iconeInfo")), 0, Qt::AlignVCenter);
}

// The items may come without a parent: the layout makes them children of the button, which then
// deletes them.
ContactCategory::ContactCategory(const Icones::Glyphe& glyphe, const QColor& couleur,
                                 const QList<InfoItem*>& elements, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("ContactCategory"));
    setCursor(Qt::PointingHandCursor);
    // Asks Qt to repaint when the pointer enters or leaves; paintEvent relies on it for the hover
    // tint.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* rangee = new QHBoxLayout(this);
    // The bottom pixel is the divider.
    rangee->setContentsMargins(0, 0, 0, 1);
    rangee->setSpacing(0);
    auto* colonneIcone = new QVBoxLayout;
    colonneIcone->setContentsMargins(0, 24, 0, 24);
    QLabel* symbole = icone(glyphe, couleur, QStringLiteral("iconeCategorie"));
    // The 24 pixel icon is centred in this width, leaving 24 pixels on either side.
    symbole->setFixedWidth(72);
    colonneIcone->addWidget(symbole, 0, Qt::AlignTop);
    // Takes up the spare height when the items are taller than the icon, which stays at the top.
    colonneIcone->addStretch(1);
    rangee->addLayout(colonneIcone);
    auto* colonneElements = new QVBoxLayout;
    colonneElements->setContentsMargins(0, 0, 0, 0);
    colonneElements->setSpacing(0);
    for (InfoItem* element : elements)
        colonneElements->addWidget(element);
    rangee->addLayout(colonneElements, 1);
}

// Replaces the drawing of the button entirely. The pressed tint wins over the hover tint, which
// also marks keyboard focus. Child widgets are painted after their parent, so the tint lies under
// the texts and icons.
void ContactCategory::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (isDown())
        peintre.fillRect(rect(), voileAppui);
    else if (underMouse() || hasFocus())
        peintre.fillRect(rect(), voileSurvol);
    // Painted last, over the tint, on the pixel row that the layout's bottom margin keeps free.
    peintre.fillRect(QRect(0, height() - 1, width(), 1), couleurSeparateur);
}

} // namespace info_lieux

int PageInfoLieux::hauteurEnTete(int defilement) {
    // A scroll of 0 gives 256, 100 gives 156, and 200 or more gives 56. A negative value also
    // gives 256.
    return std::clamp(hauteurEnTeteMax - defilement, hauteurEnTeteMin, hauteurEnTeteMax);
}

QString PageInfoLieux::titreEnTete() {
    return QStringLiteral("The Plumwick Group");
}

PageInfoLieux::PageInfoLieux(info_lieux::Habillage habillage, QWidget* parent)
    : QWidget(parent), _habillage(std::move(habillage)), _defilement(new QScrollArea(this)),
      _enTete(nullptr), _boutonTiroir(nullptr) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::grisClair);
    // Set on the page, so its child widgets inherit it. Without a colour of its own, the page
    // keeps the highlight it already had.
    if (_habillage.primaire) {
        palette.setColor(QPalette::Highlight, *_habillage.primaire);
        palette.setColor(QPalette::HighlightedText, Qt::white);
    }
    setPalette(palette);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_defilement);

    // The body scrolls under the header: its first hauteurEnTeteMax pixels are the room
    // the expanded header covers.
    _defilement->setObjectName(QStringLiteral("defilementInfo"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* corps = new QWidget;
    corps->setObjectName(QStringLiteral("corpsInfo"));
    auto* colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addSpacing(hauteurEnTeteMax);
    // The stretch makes the sheet fill the viewport down to the bottom when the texts are short.
    colonne->addWidget(construireFeuille(), 1);
    _defilement->setWidget(corps);

    // The header stands over the body, in the viewport, beside the scroll bar.
    _enTete = new info_lieux::EnTeteInfo(_habillage, _defilement->viewport());
    _boutonTiroir = new QToolButton(_enTete);
    _boutonTiroir->setObjectName(QStringLiteral("boutonTiroir"));
    _boutonTiroir->setAutoRaise(true);
    _boutonTiroir->setIcon(Icones::icone(Icones::material(u"menu"), Qt::black));
    _boutonTiroir->setIconSize(QSize(tailleIcone, tailleIcone));
    // 4 + 48 + 4 is the pinned height of 56, so the button still fits, centred vertically, once
    // the header has shrunk.
    _boutonTiroir->setGeometry(4, 4, 48, 48);
    _boutonTiroir->setCursor(Qt::PointingHandCursor);
    connect(_boutonTiroir, &QToolButton::clicked, this, &PageInfoLieux::ouvrirTiroir);
    _enTete->raise();
    // This connection and the event filter come after the header is created, because placerEnTete
    // uses _enTete without testing it.
    connect(_defilement->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PageInfoLieux::placerEnTete);
    _defilement->viewport()->installEventFilter(this);

    retranslate();
    actualiserTiroir();
    placerEnTete();
}

// Returns the sheet without a parent; the body's layout takes it over. It also fills _textes, so
// it has to run before retranslate and only once, or the list would hold the sections twice.
QWidget* PageInfoLieux::construireFeuille() {
    auto* feuille = new FeuilleBlanche;
    auto* colonne = new QVBoxLayout(feuille);
    colonne->setContentsMargins(0, 8, 0, 0);
    colonne->setSpacing(0);
    for (const info_lieux::Section& section : _habillage.sections) {
        auto* bloc = new QWidget(feuille);
        bloc->setObjectName(QStringLiteral("section"));
        auto* lignes = new QVBoxLayout(bloc);
        lignes->setContentsMargins(20, 20, 20, 20);
        lignes->setSpacing(10);
        QLabel* titre = texte({}, 22, QFont::Bold, bleuGrisFonce, QStringLiteral("titreSection"));
        QLabel* paragraphe =
            texte({}, 18, QFont::Normal, Theme::presqueNoir, QStringLiteral("paragrapheSection"));
        lignes->addWidget(titre);
        lignes->addWidget(paragraphe);
        colonne->addWidget(bloc);
        colonne->addWidget(new Separateur(feuille));
        // The labels belong to the sheet and the list merely points to them. The section is kept
        // beside them so that retranslate can choose among its languages again.
        _textes.append({titre, paragraphe, section});
    }

    const QColor primaire = _habillage.primaire.value_or(Theme::primaire);
    auto* contact = new info_lieux::ContactCategory(
        Icones::material(u"contact_mail"), primaire,
        {new info_lieux::InfoItem(Icones::material(u"email"), primaire,
                                  {constantes::adresseContact, titreEnTete()})},
        feuille);
    // The lambda captures nothing, so the mail task does not depend on the page staying alive.
    connect(contact, &QAbstractButton::clicked, this,
            [] { socle::sansAttendre(drawer_menu::_writeEmailL(), "E-mail de contact"); });
    colonne->addWidget(contact);
    // Keeps the sections and the contact block at the top when the sheet is stretched beyond their
    // height.
    colonne->addStretch(1);
    return feuille;
}

// Whether the page stands in a detail pane depends on its parents, so the button is checked again
// when the page is moved.
bool PageInfoLieux::event(QEvent* evenement) {
    if (evenement->type() == QEvent::ParentChange)
        actualiserTiroir();
    return QWidget::event(evenement);
}

void PageInfoLieux::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Qt sends ParentChange only to the widget that was moved, not to its descendants. Checking again
// here catches a page whose container was placed in a pane, or taken out of one, in the meantime.
void PageInfoLieux::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    actualiserTiroir();
}

// A resize can change the viewport's width without moving the scroll bar, in which case
// valueChanged is not emitted. The event is passed on, so the viewport still handles it.
bool PageInfoLieux::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _defilement->viewport() && evenement->type() == QEvent::Resize)
        placerEnTete();
    return QWidget::eventFilter(objet, evenement);
}

void PageInfoLieux::retranslate() {
    const S& s = S::of(this);
    // as_const keeps the loop from detaching the list, which would copy its entries if they were
    // shared.
    for (const TexteSection& affiche : std::as_const(_textes)) {
        const info_lieux::Section& section = affiche.section;
        affiche.titre->setText(s.choisir(section.titre.fr, section.titre.en, section.titre.de));
        affiche.paragraphe->setText(
            s.choisir(section.paragraphe.fr, section.paragraphe.en, section.paragraphe.de));
    }
}

void PageInfoLieux::actualiserTiroir() {
    // Inside a detail pane the wide shell's menu stands in for the drawer.
    _boutonTiroir->setVisible(!DansPanneau::of(this));
}

void PageInfoLieux::ouvrirTiroir() {
    FondTiroir* fond = drawer_menu::medDrawer(this);
    // The width comes from the panel itself, so the drawer and its content agree.
    socle::sansAttendre(Tiroir::ouvrir(this, fond, fond->largeur()), "Menu latéral");
}

void PageInfoLieux::placerEnTete() {
    const QWidget* vue = _defilement->viewport();
    // The viewport's width leaves the scroll bar uncovered. A new height triggers the header's
    // resizeEvent, which lays out the title, and a repaint; past the pinned height the geometry no
    // longer changes, so neither happens.
    _enTete->setGeometry(0, 0, vue->width(),
                         hauteurEnTete(_defilement->verticalScrollBar()->value()));
}
