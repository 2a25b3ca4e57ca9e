/*
 * Builds a scrolling page of cards for one facility, under a header that lies over the scroll area
 * instead of inside it. The constructor stacks the cards below a top margin as tall as the open
 * header; scrolling then resizes the header through placerEnTete(), and the header lays out its
 * own title for the new height. Captions are recorded in _textes with their three wordings, and
 * retranslate() writes them, along with the header's title and the translated values, at the end
 * of construction and on each language change. An event filter on the viewport keeps the content
 * tall enough to scroll.
 */
#include "ecrans/infrastructures/details_infrastructure.h"

#include "donnees/commun/carte.h"
#include "donnees/commun/constantes.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/functions_helper.h"
#include "ecrans/commun/general_widgets.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/fond_tiroir.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QColor grisIcone = QColor::fromRgba(0xFF616161);
// The stored coordinates of a facility whose position is not known.
constexpr QStringView sansCoordonnees = u"Pas d'information disponible";

QFont police(const QWidget* widget, int taillePixels, QFont::Weight graisse = QFont::Normal) {
    return Theme::police(widget->font(), taillePixels, graisse);
}

// A label of plain text: a data text never reads as markup.
QLabel* etiquette(int taillePixels, QFont::Weight graisse, const QColor& couleur,
                  const QString& texte = {}) {
    // Created without a parent: the layout it joins later gives it one, and with it an owner.
    auto* resultat = new QLabel(texte);
    resultat->setTextFormat(Qt::PlainText);
    resultat->setWordWrap(true);
    resultat->setFont(police(resultat, taillePixels, graisse));
    Theme::colorer(resultat, couleur);
    return resultat;
}

// The white box of a card: thin light-grey border, rounded corners.
// The look of the contact cards (general_widgets): the box is drawn inset by `marge`.
class Carte final : public QWidget {
public:
    Carte() {
        auto* disposition = new QVBoxLayout(this);
        // The margins count from the drawn border, not from the widget's edge: on the left, 4
        // pixels of inset plus 12 of padding put the text at 16.
        disposition->setContentsMargins(marge + 12, marge + 10, marge + 12, marge + 12);
        disposition->setSpacing(6);
    }
    // The cast holds because the constructor installs a QVBoxLayout; giving the card another kind
    // of layout would break it.
    QVBoxLayout* disposition() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(QPen(Theme::grisBordureClair, 1));
        peintre.setBrush(Qt::white);
        // The half pixel centres the one-pixel pen on a pixel row, which keeps the antialiased
        // border sharp: in a card 100 wide, the sides lie at 4.5 and 95.5.
        peintre.drawRoundedRect(
            QRectF(rect()).adjusted(marge + 0.5, marge + 0.5, -marge - 0.5, -marge - 0.5), 8, 8);
    }

private:
    static constexpr int marge = 4;
};

} // namespace

// The header: the logo fitted in the middle under a dark shade, the centred title, and the
// drawer button at the leading edge. Its height follows the scroll position.
class DetailsInfrastructure::EnTete final : public QWidget {
public:
    explicit EnTete(QWidget* parent)
        : QWidget(parent), _logo(u":/images/sorvane_logo_color.png"_s) {
        setAutoFillBackground(false);
        // The title and the button have no layout; disposer() places both by hand, since their
        // positions depend on the header's height.
        _titre = new QLabel(this);
        _titre->setObjectName(u"titre"_s);
        _titre->setAlignment(Qt::AlignCenter);
        Theme::colorer(_titre, Qt::black);
        _menu = new QToolButton(this);
        _menu->setObjectName(u"boutonTiroir"_s);
        _menu->setAutoRaise(true);
        _menu->setCursor(Qt::PointingHandCursor);
        _menu->setIcon(Icones::icone(Icones::material(u"menu"), Qt::black));
        _menu->setIconSize(QSize(24, 24));
        _menu->setFixedSize(48, 48);
    }

    QLabel* titre() const { return _titre; }
    QToolButton* menu() const { return _menu; }

    void definirTitre(const QString& texte) {
        // The whole title is kept here because each layout shortens it afresh; starting from the
        // label's text would keep an earlier cut after the header has widened.
        _texte = texte;
        // The label may show it shortened; its name is the whole title.
        _titre->setAccessibleName(texte);
        disposer();
    }

    // Lays the title and the button out for the current height; the title is 1.5 times
    // larger when the header is fully open, and shrinks with it.
    void disposer() {
        // Runs from 0 for the closed bar to 1 for the open header. The cast comes before the
        // division, which would otherwise be done in integers and lose the steps between.
        const qreal ouverture =
            qreal(height() - hauteurEnTeteMin) / (hauteurEnTeteMax - hauteurEnTeteMin);
        // Halfway open, the size is 20 * 1.25 = 25 pixels; the limits are 20 and 30. The clamp
        // also covers the height the widget has before placerEnTete() first sizes it.
        const int taille = qRound(20 * (1.0 + 0.5 * std::clamp(ouverture, 0.0, 1.0)));
        _titre->setFont(police(_titre, taille, QFont::Medium));
        // The drawer button stays in the top bar; the title sits at the bottom of the
        // header and reaches the bar as the header shrinks.
        const int marge = _menu->isHidden() ? 16 : 56;
        _menu->move(4, (hauteurEnTeteMin - _menu->height()) / 2);
        // The margin applies to both sides so that the title stays centred on the page. With the
        // button it is 4 + 48 + 4 = 56, which leaves 288 pixels for the title in a width of 400.
        const QRect zone(marge, height() - hauteurEnTeteMin, width() - 2 * marge, hauteurEnTeteMin);
        _titre->setGeometry(zone);
        // Measured after the new font is set, because the cut depends on the size of the letters.
        _titre->setText(_titre->fontMetrics().elidedText(_texte, Qt::ElideRight, zone.width()));
    }

protected:
    void resizeEvent(QResizeEvent*) override { disposer(); }

    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        // Painted at full opacity before the fade begins, so the closed bar is plain white.
        peintre.fillRect(rect(), Qt::white);
        // The picture and its shade fade out as the header shrinks to its bar.
        peintre.setOpacity(std::clamp(
            qreal(height() - hauteurEnTeteMin) / (hauteurEnTeteMax - hauteurEnTeteMin), 0.0, 1.0));
        if (!_logo.isNull()) {
            // The logo keeps its proportions and is never cropped: a 200 by 100 picture in a 400
            // by 120 header becomes 240 by 120, with 80 pixels free on each side.
            const QSize taille = _logo.size().scaled(size(), Qt::KeepAspectRatio);
            const QRect cible(
                QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
            peintre.drawPixmap(cible, _logo);
        }
        // A dark shade at the top, so that the system's bar stays readable over the picture.
        QLinearGradient ombre(0, 0, 0, std::min(height(), 80));
        // The shade goes from an alpha of 110 to nothing over 80 pixels, or over the whole header
        // when it is lower than that. The painter's opacity weakens it further as the header
        // closes.
        ombre.setColorAt(0, QColor(0, 0, 0, 110));
        ombre.setColorAt(1, QColor(0, 0, 0, 0));
        peintre.fillRect(QRect(0, 0, width(), std::min(height(), 80)), ombre);
        // The opacity is 0 when the header is closed, which is just when the line below is drawn;
        // without this reset it would be invisible.
        peintre.setOpacity(1.0);
        // A thin line under the pinned bar.
        if (height() <= hauteurEnTeteMin) {
            peintre.setPen(Theme::grisBordureClair);
            peintre.drawLine(0, height() - 1, width(), height() - 1);
        }
    }

private:
    QPixmap _logo;
    QLabel* _titre;
    QToolButton* _menu;
    QString _texte;
};

DetailsInfrastructure::DetailsInfrastructure(Infrastructure infrastructure, QWidget* parent)
    : QWidget(parent), _infrastructure(std::move(infrastructure)) {
    setObjectName(u"DetailsInfrastructure"_s);
    setAutoFillBackground(true);

    _defilement = new QScrollArea(this);
    _defilement->setObjectName(u"defilement"_s);
    // Lets the content take the viewport's width and grow to its height, which the stretch above
    // the footer depends on.
    _defilement->setWidgetResizable(true);
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _contenu = new QWidget;
    _contenu->setObjectName(u"contenu"_s);
    auto* colonne = new QVBoxLayout(_contenu);
    // The top margin reserves the room of the open header, so that the first card starts 4 pixels
    // below it when the page is not scrolled.
    colonne->setContentsMargins(4, hauteurEnTeteMax + 4, 4, 4);
    colonne->setSpacing(0);

    // The contact cards of the narrow details pages; a card with nothing to show is an
    // empty item.
    const Infrastructure& i = _infrastructure;
    colonne->addWidget(carteNom());
    colonne->addWidget(
        carteGenerale(u"Emplacement\u00a0:"_s, u"Location:"_s, u"Lage:"_s, i.emplacement()));
    colonne->addWidget(general_widgets::createOneCardTel(i.contact()));
    colonne->addWidget(general_widgets::createOneCardEMail(i.eMail()));
    colonne->addWidget(general_widgets::createOneCardWebsite(i.siteWeb()));
    colonne->addWidget(carteGenerale(u"Heures d'ouverture\u00a0:"_s, u"Opening hours:"_s,
                                     u"Öffnungszeiten:"_s, i.heures()));
    colonne->addWidget(
        carteGenerale(u"Service(s)\u00a0:"_s, u"Service(s):"_s, u"Leistung(en):"_s, i.services()));
    colonne->addWidget(carteGenerale(u"Responsable\u00a0:"_s, u"Person in charge:"_s,
                                     u"Verantwortlich:"_s, i.responsable()));
    colonne->addWidget(carteCoordonnees());
    // The footer stands at the bottom of the space the cards leave.
    colonne->addStretch(1);
    colonne->addWidget(piedDePage());
    _defilement->setWidget(_contenu);
    // Installed once _contenu exists, since the filter sets that widget's minimum height.
    _defilement->viewport()->installEventFilter(this);

    // A child of the page and not of the scrolled content, so scrolling changes its height but
    // does not carry it away.
    _enTete = new EnTete(this);
    _enTete->setObjectName(u"enTete"_s);
    connect(_enTete->menu(), &QToolButton::clicked, this, &DetailsInfrastructure::ouvrirTiroir);
    connect(_defilement->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DetailsInfrastructure::placerEnTete);

    // Must come last: it writes to the header, _region, _valeurCoordonnees and _boutonCarte, which
    // the steps above create.
    retranslate();
}

int DetailsInfrastructure::hauteurEnTete() const {
    return _enTete->height();
}

// Only records the label and its wordings; the text is written when retranslate() runs. A label
// registered after construction would therefore wait for the next language change.
QLabel* DetailsInfrastructure::texteTraduit(QString fr, QString en, QString de, QLabel* l) {
    _textes.append({l, std::move(fr), std::move(en), std::move(de)});
    return l;
}

QWidget* DetailsInfrastructure::carteGenerale(QString fr, QString en, QString de,
                                              const QString& valeur) {
    // The card is built with the French caption, and fr is moved into the record only afterwards.
    // The caption is found by its object name; if no label has that name, nothing is recorded and
    // the caption stays as built.
    QWidget* carte = general_widgets::createOneDetailsLineGeneral(fr, valeur);
    // The card's caption follows the language with the page's texts.
    if (auto* legende = carte->findChild<QLabel*>(u"legende"_s))
        texteTraduit(std::move(fr), std::move(en), std::move(de), legende);
    return carte;
}

QWidget* DetailsInfrastructure::carteNom() {
    auto* carte = new Carte;
    carte->setObjectName(u"carteNom"_s);
    QLabel* legende = etiquette(18, QFont::Bold, Qt::black);
    legende->setObjectName(u"legende"_s);
    texteTraduit(u"Nom\u00a0:"_s, u"Name:"_s, u"Name:"_s, legende);
    carte->disposition()->addWidget(legende);
    QLabel* nom = etiquette(20, QFont::Bold, Theme::indigo, _infrastructure.nom());
    nom->setObjectName(u"nom"_s);
    nom->setTextInteractionFlags(Qt::TextSelectableByMouse);
    carte->disposition()->addWidget(nom);
    auto* ligne = new QHBoxLayout;
    // Left empty here because the region is translated for display in retranslate(); the town is
    // shown as stored and needs no update.
    _region = etiquette(16, QFont::Normal, Qt::black);
    _region->setObjectName(u"region"_s);
    QLabel* ville = etiquette(16, QFont::Normal, Qt::black, _infrastructure.ville());
    ville->setObjectName(u"ville"_s);
    ville->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ligne->addWidget(_region, 1);
    ligne->addWidget(ville, 1);
    carte->disposition()->addLayout(ligne);
    return carte;
}

QWidget* DetailsInfrastructure::carteCoordonnees() {
    auto* carte = new Carte;
    carte->setObjectName(u"carteCoordonnees"_s);
    QLabel* legende = etiquette(18, QFont::Bold, Qt::black);
    legende->setObjectName(u"legende"_s);
    texteTraduit(u"Coordonnées\u00a0:"_s, u"Coordinates:"_s, u"Koordinaten:"_s, legende);
    carte->disposition()->addWidget(legende);

    auto* ligne = new QHBoxLayout;
    // Its text comes from retranslate(), while a click copies the stored value.
    _valeurCoordonnees = new QPushButton;
    _valeurCoordonnees->setObjectName(u"valeurCoordonnees"_s);
    _valeurCoordonnees->setFlat(true);
    _valeurCoordonnees->setCursor(Qt::PointingHandCursor);
    _valeurCoordonnees->setFont(police(_valeurCoordonnees, 16));
    _valeurCoordonnees->setStyleSheet(
        u"QPushButton { color: %1; text-align: left; border: none; padding: 4px; }"_s.arg(
            Theme::bleuFonce.name()));
    connect(_valeurCoordonnees, &QPushButton::clicked, this,
            &DetailsInfrastructure::copierCoordonnees);

    _boutonCarte = new QPushButton;
    _boutonCarte->setObjectName(u"boutonCarte"_s);
    _boutonCarte->setCursor(Qt::PointingHandCursor);
    _boutonCarte->setIcon(Icones::icone(Icones::material(u"map"), Theme::bleuFonce));
    // Compared with the stored sentence, not with its translation, so the result does not depend
    // on the language in use.
    _boutonCarte->setEnabled(_infrastructure.coordonnees() != sansCoordonnees);
    // With the page as context, the connection ends when the page is destroyed, so the captured
    // pointer is not used after that.
    connect(_boutonCarte, &QPushButton::clicked, this, [this] {
        socle::sansAttendre(carte::ouvrirCarteDansNavigateur(_infrastructure.coordonnees()),
                            "Ouverture de la carte");
    });
    // The row is shared 4 to 3: of 350 free pixels, the coordinates get 200 and the map button
    // 150, as far as their minimum sizes allow.
    ligne->addWidget(_valeurCoordonnees, 4);
    ligne->addWidget(_boutonCarte, 3);
    carte->disposition()->addLayout(ligne);
    return carte;
}

QWidget* DetailsInfrastructure::piedDePage() {
    auto* pied = new QPushButton;
    pied->setObjectName(u"piedMail"_s);
    pied->setCursor(Qt::PointingHandCursor);
    // The selector names the object name set above; the two must change together or the footer
    // loses its style.
    pied->setStyleSheet(u"QPushButton#piedMail { background-color: %1; border: 1px solid %2; "
                        "border-radius: 4px; }"_s.arg(Theme::grisClair.name(),
                                                      Theme::grisBordureClair.darker(115).name()));
    auto* disposition = new QHBoxLayout(pied);
    disposition->setContentsMargins(12, 8, 12, 8);
    auto* avant = new QLabel;
    Icones::montrer(avant, Icones::material(u"contact_mail"), 24, grisIcone);
    auto* texte = etiquette(14, QFont::Normal, Qt::black,
                            u"Powered by the Plumwick Group \n"_s + constantes::adresseContact);
    texte->setObjectName(u"textePied"_s);
    texte->setAlignment(Qt::AlignCenter);
    // Lets clicks on the text go through to the button that holds it.
    texte->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* apres = new QLabel;
    Icones::montrer(apres, Icones::material(u"email"), 24, grisIcone);
    disposition->addWidget(avant);
    disposition->addWidget(texte, 1);
    disposition->addWidget(apres);
    // A button's size hint counts its own text and icon, not the labels laid out inside it. The
    // height is therefore taken from the text plus the 8-pixel margins above and below: 40 gives
    // 56.
    pied->setMinimumHeight(texte->sizeHint().height() + 16);
    // Inset like the cards' boxes.
    auto* bordure = new QWidget;
    auto* marges = new QVBoxLayout(bordure);
    marges->setContentsMargins(4, 4, 4, 4);
    marges->addWidget(pied);
    connect(pied, &QPushButton::clicked, this, [] {
        socle::sansAttendre(functions_helper::writeOneEmail(constantes::adresseContact),
                            "E-mail à l'éditeur");
    });
    return bordure;
}

// Rewrites the texts in place, without rebuilding any card, so the scroll area and its content
// widget are kept. The region and the coordinates are translated only for display; _infrastructure
// keeps the stored values, which the copy and map actions read.
void DetailsInfrastructure::retranslate() {
    const S& s = S::of(this);
    _enTete->definirTitre(
        s.choisir(u"Détails de l'infrastructure", u"Facility details", u"Details der Einrichtung"));
    for (const Texte& texte : std::as_const(_textes))
        if (texte.etiquette)
            texte.etiquette->setText(s.choisir(texte.fr, texte.en, texte.de));
    _region->setText(traduction::regionAffichee(_infrastructure.region()));
    _valeurCoordonnees->setText(traduction::valeurAffichee(_infrastructure.coordonnees()));
    _boutonCarte->setText(
        s.choisir(u"Ouvrir dans Google Maps", u"Open in Google Maps", u"In Google Maps öffnen"));
}

// Each pixel scrolled takes one off the header until it reaches its minimum. The cards move up at
// the same pace, so the first one keeps its 4-pixel gap under the header and slides beneath the
// bar only once the header has stopped shrinking.
void DetailsInfrastructure::placerEnTete() {
    const int defile = _defilement->verticalScrollBar()->value();
    const int hauteur = std::max(hauteurEnTeteMin, hauteurEnTeteMax - defile);
    _enTete->setGeometry(0, 0, width(), hauteur);
    // The header overlaps the scroll area, its sibling, and must stay above it to be seen and
    // clicked.
    _enTete->raise();
}

void DetailsInfrastructure::ouvrirTiroir() {
    FondTiroir* fond = drawer_menu::medDrawer(this);
    socle::sansAttendre(Tiroir::ouvrir(this, fond, fond->largeur()), "Menu latéral");
}

void DetailsInfrastructure::copierCoordonnees() {
    // The text as stored, not the translation shown.
    QGuiApplication::clipboard()->setText(_infrastructure.coordonnees());
    const S& s = S::of(this);
    BarreMessage::afficher(this,
                           s.choisir(u"Les coordonnées ont été copiées", u"Coordinates copied",
                                     u"Koordinaten kopiert"),
                           700ms, std::nullopt, BarreMessage::Forme::flottante);
}

void DetailsInfrastructure::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void DetailsInfrastructure::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    // The scroll area covers the whole page, the header's strip included. It is sized first
    // because this can change the scroll value that placerEnTete() reads; the call is needed in
    // any case to give the header the new width.
    _defilement->setGeometry(rect());
    placerEnTete();
}

// The pane is looked up at each show and not in the constructor, because the page can be given its
// place among the other widgets after it is built.
void DetailsInfrastructure::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // Inside a wide browser's pane the page has no drawer.
    _enTete->menu()->setVisible(!DansPanneau::of(this));
    // Showing or hiding the button switches the title's margin between 56 and 16 without resizing
    // the header, so no resize event would redo the layout.
    _enTete->disposer();
    placerEnTete();
}

// The minimum height adds to the viewport exactly what the header can lose. If that difference is
// 100 and the viewport is 600 high, the content is at least 700 and scrolls by at least 100,
// enough to bring the header down to its bar even when the cards are few.
bool DetailsInfrastructure::eventFilter(QObject* objet, QEvent* evenement) {
    // The page always scrolls far enough for the header to shrink to its bar, and the
    // footer then stands at the bottom of the window.
    if (objet == _defilement->viewport() && evenement->type() == QEvent::Resize)
        _contenu->setMinimumHeight(_defilement->viewport()->height() + hauteurEnTeteMax -
                                   hauteurEnTeteMin);
    // The event is only observed: it goes on to the base class, so the scroll area still handles
    // its own resize.
    return QWidget::eventFilter(objet, evenement);
}
