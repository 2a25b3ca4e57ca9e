/*
 * Builds the page of one pharmacy once, in the constructor, and afterwards adapts it to language,
 * parent and size. The record is moved in and not changed later, so retranslate() can derive the
 * shown values from it again, together with the three-language labels that ajouterRangee() has
 * stored in _rangees. That is why the rows must exist before the first retranslate(). Geometry and
 * the painting of the name band go through eventFilter(), and clicks on the map button or the
 * footer start coroutines that nothing here waits for.
 */
#include "ecrans/pharmacies/details_pharmacie.h"

#include "donnees/commun/carte.h"
#include "donnees/commun/constantes.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/functions_helper.h"
#include "ecrans/commun/general_widgets.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor vertPage = QColor::fromRgba(0xFF81C784);
constexpr int margeCarte = 12;
constexpr qreal rayonCarte = 12;

// The marker of the coordinates the map cannot be opened for.
const QString sansCoordonnees = QStringLiteral("Pas d'information disponible");

// A plain child widget does not paint its palette background unless autoFillBackground is on, so
// the colour alone would have no effect. The palette is copied, changed and set back because
// palette() gives read access only.
void peindreFond(QWidget* widget, const QColor& couleur) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, couleur);
    widget->setPalette(palette);
}

// The card: white, rounded, its header and footer bands drawn by their own widgets inside
// the rounded clip.
class CarteDetail final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Leaves the four corners outside the rounded shape unpainted, so the green of the page shows
    // there. Qt does not clip children to this shape: the header and footer bands therefore round
    // their own outer corners, with the same rayonCarte, or they would cover the card's corners
    // with square ones.
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Qt::white);
        peintre.drawRoundedRect(QRectF(rect()), rayonCarte, rayonCarte);
    }
};

// The footer band: a teal band, a contact-mail icon, two white lines, an e-mail icon; a
// tap anywhere on it writes to the maker.
class BandeMail final : public QAbstractButton {
public:
    explicit BandeMail(QWidget* parent = nullptr) : QAbstractButton(parent), _texte(new QLabel) {
        setObjectName(QStringLiteral("bandeMail"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(16, 12, 16, 12);
        ligne->setSpacing(12);
        // Icons and text let mouse events through to the button, so a press on them counts as a
        // press on the band.
        const auto symbole = [this](QStringView nom) {
            auto* icone = new QLabel(this);
            Icones::montrer(icone, Icones::material(nom), 24, Qt::white);
            icone->setAttribute(Qt::WA_TransparentForMouseEvents);
            return icone;
        };
        ligne->addWidget(symbole(u"contact_mail"));
        _texte->setParent(this);
        _texte->setObjectName(QStringLiteral("texteMail"));
        _texte->setTextFormat(Qt::PlainText);
        _texte->setAlignment(Qt::AlignCenter);
        _texte->setWordWrap(true);
        _texte->setFont(elements_bureau::police(_texte, 14));
        Theme::colorer(_texte, Qt::white);
        _texte->setAttribute(Qt::WA_TransparentForMouseEvents);
        _texte->setText(QStringLiteral("Powered by the Plumwick Group \n") +
                        constantes::adresseContact);
        // The visible words live in a child label and the button's own text stays empty, so
        // assistive tools need the name set here.
        setAccessibleName(_texte->text());
        ligne->addWidget(_texte, 1);
        ligne->addWidget(symbole(u"email"));
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(isDown() ? Theme::sarcelle.darker(115) : Theme::sarcelle);
        // Lower corners rounded as the card's.
        QPainterPath forme;
        // The shape is a fully rounded rectangle joined with a plain one over its upper half. For
        // a band 60 high, the plain part covers 0 to 30 and squares the top corners, while the
        // lower corners keep their radius of 12.
        const QRectF zone = rect();
        forme.addRoundedRect(zone, rayonCarte, rayonCarte);
        forme.addRect(zone.adjusted(0, 0, 0, -zone.height() / 2));
        // With the default odd-even rule, the area both rectangles cover would count as outside
        // and stay unpainted; the winding rule fills it.
        forme.setFillRule(Qt::WindingFill);
        peintre.drawPath(forme);
        if (hasFocus()) {
            peintre.setPen(QPen(Qt::white, 2));
            peintre.setBrush(Qt::NoBrush);
            peintre.drawRect(zone.adjusted(2, 2, -2, -2));
        }
    }

private:
    QLabel* _texte;
};

} // namespace

DetailPharmacie::DetailPharmacie(Pharmacie pharmacie, QWidget* parent)
    : QWidget(parent), _pharmacie(std::move(pharmacie)), _titre(new QLabel),
      _retour(new QToolButton), _defilement(new QScrollArea), _carte(new CarteDetail),
      _nom(new QLabel) {
    setObjectName(QStringLiteral("DetailPharmacie"));
    peindreFond(this, vertPage);

    // Title bar: back (unless in a side panel) and the title.
    auto* tete = new QWidget(this);
    tete->setObjectName(QStringLiteral("teteDetail"));
    peindreFond(tete, Theme::primaire);
    tete->setFixedHeight(56);
    auto* ligneTete = new QHBoxLayout(tete);
    ligneTete->setContentsMargins(4, 0, 16, 0);
    ligneTete->setSpacing(8);
    _retour->setParent(tete);
    _retour->setObjectName(QStringLiteral("retour"));
    _retour->setAutoRaise(true);
    _retour->setIcon(Icones::icone(Icones::material(u"arrow_back"), Theme::presqueNoir));
    _retour->setIconSize(QSize(24, 24));
    _retour->setFixedSize(48, 48);
    connect(_retour, &QToolButton::clicked, this, &DetailPharmacie::revenir);
    ligneTete->addWidget(_retour);
    ligneTete->addSpacing(12);
    _titre->setParent(tete);
    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setFont(elements_bureau::police(_titre, 20, QFont::Medium));
    Theme::colorer(_titre, Theme::presqueNoir);
    ligneTete->addWidget(_titre, 1);

    // Body: the card, at least as high as the space under the title bar.
    _defilement->setParent(this);
    _defilement->setObjectName(QStringLiteral("defilementDetail"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette paletteFond = _defilement->palette();
    paletteFond.setColor(QPalette::Window, vertPage);
    _defilement->setPalette(paletteFond);
    auto* corps = new QWidget;
    corps->setObjectName(QStringLiteral("corpsDetail"));
    peindreFond(corps, vertPage);
    auto* centrage = new QVBoxLayout(corps);
    centrage->setContentsMargins(margeCarte, margeCarte, margeCarte, margeCarte);
    _carte->setParent(corps);
    _carte->setObjectName(QStringLiteral("carteDetail"));
    centrage->addWidget(_carte);
    centrage->addStretch(1);
    _defilement->setWidget(corps);
    // The visible height is that of the viewport, and its own resize events tell when it changes;
    // eventFilter() turns them into the card's minimum height.
    _defilement->viewport()->installEventFilter(this);

    auto* colonneCarte = new QVBoxLayout(_carte);
    colonneCarte->setContentsMargins(0, 0, 0, 0);
    colonneCarte->setSpacing(0);

    // 1. Header band with the name.
    auto* bandeau = new QWidget(_carte);
    bandeau->setObjectName(QStringLiteral("bandeauNom"));
    // The band is a plain QWidget whose painting is done in eventFilter(), which recognises it by
    // the object name set just above: renaming it there alone would leave the band unpainted and
    // the white name on the white card.
    bandeau->installEventFilter(this);
    auto* ligneBandeau = new QHBoxLayout(bandeau);
    ligneBandeau->setContentsMargins(16, 14, 16, 14);
    _nom->setParent(bandeau);
    _nom->setObjectName(QStringLiteral("nomPharmacie"));
    _nom->setTextFormat(Qt::PlainText);
    _nom->setWordWrap(true);
    _nom->setAlignment(Qt::AlignCenter);
    _nom->setFont(elements_bureau::police(_nom, 20, QFont::Bold));
    Theme::colorer(_nom, Qt::white);
    _nom->setText(_pharmacie.nom());
    ligneBandeau->addWidget(_nom);
    colonneCarte->addWidget(bandeau);

    // 2. The six rows.
    auto* lignes = new QVBoxLayout;
    lignes->setContentsMargins(16, 12, 16, 16);
    lignes->setSpacing(14);
    _valeurNom =
        ajouterRangee(lignes, QStringLiteral("Nom de la pharmacie\u00A0:"),
                      QStringLiteral("Pharmacy name:"), QStringLiteral("Name der Apotheke:"));
    _valeurNom->setObjectName(QStringLiteral("valeurNom"));
    _region = ajouterRangee(lignes, QStringLiteral("Région\u00A0:"), QStringLiteral("Region:"),
                            QStringLiteral("Region:"));
    _region->setObjectName(QStringLiteral("valeurRegion"));
    _valeurVille = ajouterRangee(lignes, QStringLiteral("Ville\u00A0:"), QStringLiteral("City:"),
                                 QStringLiteral("Stadt:"));
    _valeurVille->setObjectName(QStringLiteral("valeurVille"));
    _emplacement = ajouterRangee(lignes, QStringLiteral("Emplacement\u00A0:"),
                                 QStringLiteral("Location:"), QStringLiteral("Lage:"));
    _emplacement->setObjectName(QStringLiteral("valeurEmplacement"));
    ajouterRangee(lignes, QStringLiteral("Contact\u00A0:"), QStringLiteral("Contact:"),
                  QStringLiteral("Kontakt:"), _numeroDeTel(_pharmacie.contact()));

    auto* ligneCoordonnees = new QWidget;
    auto* disposition = new QHBoxLayout(ligneCoordonnees);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    _coordonnees = elements_bureau::etiquette({}, 16, QFont::Normal, Theme::bleuFonce, true);
    _coordonnees->setParent(ligneCoordonnees);
    _coordonnees->setObjectName(QStringLiteral("valeurCoordonnees"));
    disposition->addWidget(_coordonnees, 4);
    _boutonCarte = new QPushButton(ligneCoordonnees);
    _boutonCarte->setObjectName(QStringLiteral("boutonCarte"));
    _boutonCarte->setCursor(Qt::PointingHandCursor);
    _boutonCarte->setFont(elements_bureau::police(_boutonCarte, 14, QFont::Medium));
    _boutonCarte->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 8px; "
                       "padding: 8px; color: black; }"
                       "QPushButton:disabled { background: %2; color: %3; }")
            .arg(Theme::vertClair.name(), Theme::primaireClair.name(),
                 Theme::texteDesactive.name()));
    // Disabled only for the exact marker; any other text is left to the map, which does
    // nothing for a text that is not two numbers.
    _boutonCarte->setEnabled(_pharmacie.coordonnees() != sansCoordonnees);
    // A slot is an ordinary function here and cannot co_await, so the task is handed to
    // sansAttendre.
    connect(_boutonCarte, &QPushButton::clicked, this, [this] {
        socle::sansAttendre(carte::ouvrirCarteDansNavigateur(_pharmacie.coordonnees()),
                            "Ouverture de la carte");
    });
    disposition->addWidget(_boutonCarte, 3);
    ajouterRangee(lignes, QStringLiteral("Coordonnées\u00A0:"), QStringLiteral("Coordinates:"),
                  QStringLiteral("Koordinaten:"), ligneCoordonnees);
    // Until this call lignes belongs to no widget, so the row labels added through it had no
    // parent; now Qt makes them children of the card.
    colonneCarte->addLayout(lignes);
    // Takes up the height left over when the card is stretched to the viewport, which keeps the
    // rows together at the top and the footer at the bottom.
    colonneCarte->addStretch(1);

    // 3. The footer band.
    auto* bande = new BandeMail(_carte);
    connect(bande, &BandeMail::clicked, this,
            [] { socle::sansAttendre(details_pharmacie::_writeEmailL(), "E-mail de contact"); });
    colonneCarte->addWidget(bande);

    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->setSpacing(0);
    cadre->addWidget(tete);
    cadre->addWidget(_defilement, 1);
    // Comes after the rows, since it uses the value labels and the map button without a null
    // check, and these members are null until then.
    retranslate();
    actualiserRetour();
}

// Adds one row, a bold label above its value, and returns the value label it made, or null when
// the caller supplied valeur. The three texts are kept in _rangees and the label stays empty until
// retranslate() picks one, so a row added after that would remain blank until the next language
// change.
QLabel* DetailPharmacie::ajouterRangee(QVBoxLayout* colonne, QString fr, QString en, QString de,
                                       QWidget* valeur) {
    auto* libelle = elements_bureau::etiquette({}, 16, QFont::Bold, Qt::black);
    libelle->setObjectName(QStringLiteral("libelle"));
    _rangees.append({libelle, std::move(fr), std::move(en), std::move(de)});
    auto* bloc = new QVBoxLayout;
    bloc->setSpacing(4);
    bloc->addWidget(libelle);
    QLabel* etiquette = nullptr;
    if (valeur == nullptr) {
        etiquette = elements_bureau::etiquette({}, 16, QFont::Normal, Theme::bleuFonce, true);
        valeur = etiquette;
    }
    bloc->addWidget(valeur);
    colonne->addLayout(bloc);
    return etiquette;
}

QWidget* DetailPharmacie::_numeroDeTel(const QString& contact) {
    // The same tiles as the contact cards: each calls functions_helper::launchOneCall,
    // which is _launchCall.
    return general_widgets::numeroDeTelWidget(contact);
}

// The number is taken by value because a coroutine's parameters live in its frame, whereas a
// reference could dangle once the caller has moved on.
QCoro::Task<void> DetailPharmacie::_launchCall(QString numero) {
    QCoro::Task<void> appel = functions_helper::launchOneCall(std::move(numero));
    co_await appel;
}

void DetailPharmacie::retranslate() {
    const S& s = S::of(this);
    _titre->setText(
        s.choisir(u"Détails de la pharmacie", u"Pharmacy details", u"Apothekendetails"));
    for (const Rangee& rangee : std::as_const(_rangees))
        rangee.libelle->setText(s.choisir(rangee.fr, rangee.en, rangee.de));
    _valeurNom->setText(_pharmacie.nom());
    _region->setText(traduction::regionAffichee(_pharmacie.region()));
    _valeurVille->setText(_pharmacie.ville());
    _emplacement->setText(traduction::valeurAffichee(_pharmacie.emplacement()));
    // Only the shown text is translated. The map button compares and opens the stored text, so
    // neither depends on the language.
    _coordonnees->setText(traduction::valeurAffichee(_pharmacie.coordonnees()));
    _boutonCarte->setText(
        s.choisir(u"Ouvrir dans Google Maps", u"Open in Google Maps", u"In Google Maps öffnen"));
}

// Qt sends ParentChange only to the widget that was moved itself, not to its descendants, so
// showEvent() repeats the check for a page whose ancestor has changed.
void DetailPharmacie::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    else if (evenement->type() == QEvent::ParentChange)
        actualiserRetour();
    QWidget::changeEvent(evenement);
}

void DetailPharmacie::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    actualiserRetour();
}

bool DetailPharmacie::eventFilter(QObject* objet, QEvent* evenement) {
    // The two margins come off first: a viewport 600 high gives 576, one of 20 gives 0 instead of
    // a negative minimum.
    if (objet == _defilement->viewport() && evenement->type() == QEvent::Resize) {
        // The card fills at least the visible height: its footer sits at the bottom.
        _carte->setMinimumHeight(std::max(0, _defilement->viewport()->height() - 2 * margeCarte));
    } else if (evenement->type() == QEvent::Paint && objet->objectName() == u"bandeauNom") {
        auto* bandeau = static_cast<QWidget*>(objet);
        QPainter peintre(bandeau);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Theme::vert);
        // Upper corners rounded as the card's.
        QPainterPath forme;
        const QRectF zone = bandeau->rect();
        forme.addRoundedRect(zone, rayonCarte, rayonCarte);
        forme.addRect(zone.adjusted(0, zone.height() / 2, 0, 0));
        forme.setFillRule(Qt::WindingFill);
        peintre.drawPath(forme);
        // Ends the event here, so the band's own paintEvent() does not run; its child label gets a
        // paint event of its own and appears on top.
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

// The answer depends on where the page stands, so it is asked again after a change of parent and
// at each show, not stored.
void DetailPharmacie::actualiserRetour() {
    _retour->setVisible(!DansPanneau::of(this));
}

void DetailPharmacie::revenir() {
    Navigateur::revenirDepuis(this);
}

namespace details_pharmacie {

// Uses the same address constant as the footer's text, and no page state, so the task does not
// depend on the page that started it.
QCoro::Task<void> _writeEmailL() {
    QCoro::Task<void> mail = functions_helper::writeOneEmail(constantes::adresseContact);
    co_await mail;
}

} // namespace details_pharmacie
