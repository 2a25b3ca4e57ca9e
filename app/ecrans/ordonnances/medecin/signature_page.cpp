/*
 * Lets a doctor draw a signature and sends it as a PNG. The frame turns mouse, pen and touch input
 * into the same three calls on the page, which keeps the strokes as lists of points in the frame's
 * logical coordinates. One painter draws those strokes both on screen and into the exported image,
 * so the two agree. The page derives its buttons and the saved-signature card from its state in
 * one method, called after each change to that state. Network work runs in coroutines that check
 * whether the page still exists after each wait.
 */
#include "ecrans/ordonnances/medecin/signature_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"

#include <QBuffer>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace signature {

namespace {

// These values are in the frame's logical units. A frame 440 wide is 440 / 2.2 = 200 high and
// exports at 1320 by 600 pixels, where the 2.6 line becomes 7.8 pixels wide.
const QColor encre = QColor::fromRgb(0x0B, 0x1F, 0x44);
constexpr qreal epaisseur = 2.6;
constexpr qreal rapport = 2.2;
constexpr qreal echellePng = 3.0;

} // namespace

// The size argument is not used: strokes are drawn at their recorded coordinates, and a caller
// that wants another scale sets it on the painter first, as the PNG export does. The save and
// restore pair keeps the pen, brush and hint from leaking into the caller's later drawing.
void PeintreSignature::paint(QPainter& peintre, const QSizeF&) const {
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    QPen plume(encre, epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const Trait& trait : _traits) {
        if (trait.isEmpty())
            continue;
        // A path holding just its starting point draws nothing, so a tap is drawn as a filled
        // circle of radius 1.3, as wide as the line.
        if (trait.size() == 1) {
            peintre.setPen(Qt::NoPen);
            peintre.setBrush(encre);
            peintre.drawEllipse(trait.first(), epaisseur / 2, epaisseur / 2);
            continue;
        }
        QPainterPath chemin(trait.first());
        for (qsizetype i = 1; i < trait.size(); ++i)
            chemin.lineTo(trait[i]);
        // Pen and brush are set again for each path because a dot earlier in the list leaves no
        // pen and a filled brush, which would hide the line and fill the shape it encloses.
        peintre.setPen(plume);
        peintre.setBrush(Qt::NoBrush);
        peintre.drawPath(chemin);
    }
    peintre.restore();
}

// The drawing frame: 2.2 times wider than high, a near-white rounded box with a light blue
// border, the strokes clipped to it. Mouse, pen and touch give the same points; pen and
// touch events are accepted so that no mouse event is made from them too.
class CadreSignature final : public QWidget {
public:
    // The page is kept in its own pointer because the layout later gives the frame another parent.
    // The fixed vertical policy works with the height-for-width flag, so layouts that support it
    // derive the height from the width.
    explicit CadreSignature(SignaturePage* page) : QWidget(page), _page(page) {
        setObjectName(u"cadreSignature"_s);
        setAttribute(Qt::WA_AcceptTouchEvents);
        QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Fixed);
        politique.setHeightForWidth(true);
        setSizePolicy(politique);
        setCursor(Qt::CrossCursor);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override {
        // Rounds to the nearest pixel: a width of 450 gives 204.55, so 205, and 500 gives 227.27,
        // so 227.
        return static_cast<int>(std::lround(largeur / rapport));
    }
    QSize sizeHint() const override { return {440, heightForWidth(440)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 1.5 border, so the border, which is centred on this outline,
        // stays fully inside the widget.
        const QRectF boite = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath forme;
        forme.addRoundedRect(boite, 8, 8);
        peintre.fillPath(forme, QColor::fromRgb(0xFB, 0xFC, 0xFD));
        // The clip has to be lifted before the border is drawn: it follows the same outline and
        // would cut away the outer half of the border.
        peintre.save();
        peintre.setClipPath(forme);
        PeintreSignature(_page->_traits).paint(peintre, _page->_tailleCadre);
        peintre.restore();
        peintre.setPen(QPen(QColor::fromRgb(0x04, 0x94, 0xDA), 1.5));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawPath(forme);
    }

    void resizeEvent(QResizeEvent*) override {
        // Layouts inside a scroll area do not all ask for the height of a width: the frame
        // keeps its ratio itself.
        const int hauteur = heightForWidth(width());
        // Setting the height from here causes another resize event. That one finds the height
        // already right for the same width, so the recursion ends there.
        if (height() != hauteur)
            setFixedHeight(hauteur);
        // The recorded size keeps the exact ratio, not the rounded height of the widget.
        _page->tailleCadreChangee(QSizeF(width(), width() / rapport));
    }

    void mousePressEvent(QMouseEvent* evenement) override {
        if (evenement->button() != Qt::LeftButton)
            return;
        _page->commencer(evenement->position());
    }
    void mouseMoveEvent(QMouseEvent* evenement) override {
        // During a move the event names no single button, so the held buttons are tested instead.
        // Whether a stroke is open is checked by the page.
        if (evenement->buttons() & Qt::LeftButton)
            _page->prolonger(evenement->position());
    }
    void mouseReleaseEvent(QMouseEvent* evenement) override {
        if (evenement->button() == Qt::LeftButton)
            _page->terminer();
    }

    // Press, move and release follow the mouse path. A move that comes with no stroke open, such
    // as a pen above the surface with its side button held, adds no point, and the release
    // position itself is not recorded.
    void tabletEvent(QTabletEvent* evenement) override {
        evenement->accept();
        switch (evenement->type()) {
        case QEvent::TabletPress:
            _page->commencer(evenement->position());
            break;
        case QEvent::TabletMove:
            if (_page->_dessin)
                _page->prolonger(evenement->position());
            break;
        case QEvent::TabletRelease:
            _page->terminer();
            break;
        default:
            break;
        }
    }

    // Touch events are consumed here and the rest go to QWidget, which dispatches them to the
    // mouse, pen, paint and resize handlers above. Accepting the begin event is what makes Qt
    // deliver the updates and the end of the same gesture.
    bool event(QEvent* evenement) override {
        switch (evenement->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* toucher = static_cast<QTouchEvent*>(evenement);
            toucher->accept();
            if (evenement->type() == QEvent::TouchCancel) {
                // A cancelled gesture closes the stroke but keeps the points already drawn.
                _page->terminer();
                return true;
            }
            // Reading the first point of an empty list is not allowed, so an event without points
            // stops here.
            if (toucher->points().isEmpty())
                return true;
            // One finger draws: the first point of the gesture.
            const QEventPoint& point = toucher->points().first();
            if (evenement->type() == QEvent::TouchBegin)
                _page->commencer(point.position());
            else if (evenement->type() == QEvent::TouchEnd)
                _page->terminer();
            else if (_page->_dessin)
                _page->prolonger(point.position());
            return true;
        }
        default:
            return QWidget::event(evenement);
        }
    }

private:
    SignaturePage* _page;
};

} // namespace signature

// Builds the widgets with empty texts, then fills them. The calls to retranslate and actualiser
// come last because they use the labels, both buttons, the card and the frame without checking
// that they exist.
SignaturePage::SignaturePage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SignaturePage"_s);
    ordTheme(this);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);
    _barre = new BarreTitre(
        [](const S& s) {
            return s.choisir(u"Ma signature", u"My signature", u"Meine Unterschrift");
        },
        BarreTitre::Tete::retour, this);
    racine->addWidget(_barre);

    _defilement = new QScrollArea(this);
    _defilement->setObjectName(u"defilement"_s);
    _defilement->setWidgetResizable(true);
    _defilement->setFrameShape(QFrame::NoFrame);
    // Wheel events for the list arrive at the viewport rather than at the scroll area, so the
    // filter that holds the list still during a stroke is installed there.
    _defilement->viewport()->installEventFilter(this);
    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);
    _defilement->setWidget(contenu);
    racine->addWidget(_defilement, 1);

    // The signature kept by the service.
    auto* actuelle = new QWidget;
    auto* colonneActuelle = new QVBoxLayout(actuelle);
    colonneActuelle->setContentsMargins(0, 0, 0, 0);
    colonneActuelle->setSpacing(8);
    _titreActuelle = elements_bureau::etiquette({}, 15, QFont::DemiBold, Qt::black);
    _titreActuelle->setObjectName(u"titreSignatureActuelle"_s);
    colonneActuelle->addWidget(_titreActuelle);
    _imageActuelle = new QLabel;
    _imageActuelle->setObjectName(u"signatureActuelle"_s);
    _imageActuelle->setAlignment(Qt::AlignCenter);
    _imageActuelle->setFixedHeight(90);
    colonneActuelle->addWidget(_imageActuelle);
    _carteActuelle = new OrdCarte(actuelle);
    _carteActuelle->setObjectName(u"carteSignatureActuelle"_s);
    _colonne->addWidget(_carteActuelle);

    // The frame and its buttons.
    auto* dessin = new QWidget;
    auto* colonneDessin = new QVBoxLayout(dessin);
    colonneDessin->setContentsMargins(0, 0, 0, 0);
    colonneDessin->setSpacing(12);
    _consigne = elements_bureau::etiquette({}, 15, QFont::Normal, Qt::black);
    _consigne->setObjectName(u"consigne"_s);
    _consigne->setWordWrap(true);
    colonneDessin->addWidget(_consigne);
    // Adding the frame to this column makes the card's content its parent, so the frame reaches
    // the page through the pointer given here and not through its parent.
    _cadre = new signature::CadreSignature(this);
    colonneDessin->addWidget(_cadre);
    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(0, 0, 0, 0);
    _effacer = new QPushButton;
    _effacer->setObjectName(u"effacer"_s);
    _effacer->setFlat(true);
    _effacer->setIcon(Icones::icone(Icones::material(u"refresh"), ord_ui::bleu));
    connect(_effacer, &QPushButton::clicked, this, &SignaturePage::effacer);
    ligne->addWidget(_effacer);
    ligne->addStretch(1);
    // Created without a label or an action: retranslate sets the first, and actualiser sets the
    // second according to whether there are strokes.
    _enregistrerBouton = new OrdBoutonPrincipal({});
    _enregistrerBouton->setObjectName(u"enregistrer"_s);
    _enregistrerBouton->setFixedWidth(170);
    ligne->addWidget(_enregistrerBouton);
    colonneDessin->addLayout(ligne);
    _colonne->addWidget(new OrdCarte(dessin));
    _colonne->addStretch(1);

    retranslate();
    actualiser();

    // The image is requested just when the signed-in doctor is known and marked as having a
    // signature; otherwise the card stays hidden.
    const OrdSession::PtrCompte medecin = OrdSession::instance().medecin().valeur();
    if (medecin && medecin->aSignature())
        socle::sansAttendre(_chargerActuelle(), "lecture de la signature enregistrée");
}

// Defined here because converting the frame to its QWidget base needs the full class, which the
// header only declares.
QWidget* SignaturePage::cadre() const {
    return _cadre;
}

// Fetches the kept signature without holding up the page. The guarded pointer is tested after the
// wait, before a member is touched, since the page may have been closed meanwhile.
QCoro::Task<void> SignaturePage::_chargerActuelle() {
    QPointer<SignaturePage> garde(this);
    std::optional<QByteArray> image;
    try {
        const QString type = u"signature"_s;
        image = co_await OrdApi::image(type);
    } catch (const std::exception&) {
        // Without it the page simply shows no current signature.
        co_return;
    }
    if (!garde)
        co_return;
    _actuelle = std::move(image);
    actualiser();
}

// Renders the strokes again from their points instead of enlarging a screen capture, so the lines
// stay sharp at the larger size.
QByteArray SignaturePage::_versPng() const {
    const int largeur = static_cast<int>(std::lround(_tailleCadre.width() * signature::echellePng));
    const int hauteur =
        static_cast<int>(std::lround(_tailleCadre.height() * signature::echellePng));
    // An image needs at least one pixel each way. Before the first resize the size is Qt's default
    // of -1 by -1, which scales to -3 and is raised to 1.
    QImage image(std::max(largeur, 1), std::max(hauteur, 1), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so the drawing is complete
        // when it is encoded.
        QPainter peintre(&image);
        // A point at (10, 20) in the frame lands at (30, 60) in the image, and the line width
        // grows by the same factor.
        peintre.scale(signature::echellePng, signature::echellePng);
        signature::PeintreSignature(_traits).paint(peintre, _tailleCadre);
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

// Sends the drawing, then leaves the page. With no strokes, or while a send is running, it returns
// at once. The flag is raised before the wait so that a second press cannot start another upload.
QCoro::Task<void> SignaturePage::_enregistrer() {
    if (_traits.isEmpty() || _envoi)
        co_return;
    QPointer<SignaturePage> garde(this);
    _envoi = true;
    actualiser();
    // The image is encoded before the wait, so strokes added or cleared during the upload do not
    // change what is sent.
    const QByteArray png = _versPng();
    try {
        const QString type = u"signature"_s;
        const QString nom = u"signature.png"_s;
        co_await OrdApi::envoyerFichier(type, png, nom);
        if (!garde)
            co_return;
        const S& s = S::of(this);
        afficherMessage(this, s.choisir(u"Signature enregistrée", u"Signature saved",
                                        u"Unterschrift gespeichert"));
        // The flag is lowered before navigation, and the coroutine ends without touching the page
        // again.
        _envoi = false;
        Navigateur::revenirDepuis(this);
        co_return;
    } catch (const std::exception& erreur) {
        if (garde)
            afficherMessage(this, messageErreurOrd(this, erreur));
    }
    if (!garde)
        co_return;
    // Reached after a failure: the strokes are still there, and the button is released so the
    // doctor can try again.
    _envoi = false;
    actualiser();
}

// A press counts as a stroke from its first point, so a simple tap already enables both buttons.
void SignaturePage::commencer(QPointF point) {
    _dessin = true;
    _traits.append(signature::Trait{point});
    actualiser();
}

void SignaturePage::prolonger(QPointF point) {
    // Both conditions matter: clearing during a stroke empties the list while the drawing flag
    // stays set, and there would then be no last stroke to extend.
    if (!_dessin || _traits.isEmpty())
        return;
    _traits.last().append(point);
    // A repaint is enough here, since the buttons were enabled by the first point; actualiser
    // would decode the kept image again at each move.
    _cadre->update();
}

void SignaturePage::terminer() {
    // A release with no open stroke, for example after a cancel has already closed it, changes
    // nothing.
    if (!_dessin)
        return;
    _dessin = false;
    actualiser();
}

// Clears the strokes in the frame; the signature kept by the service stays displayed.
void SignaturePage::effacer() {
    _traits.clear();
    actualiser();
}

void SignaturePage::tailleCadreChangee(QSizeF taille) {
    _tailleCadre = taille;
}

// Brings the card, the buttons and the frame in line with the strokes, the loaded image and the
// sending flag. Code that changes one of these calls it afterwards.
void SignaturePage::actualiser() {
    _carteActuelle->setVisible(_actuelle.has_value());
    if (_actuelle) {
        QPixmap image;
        image.loadFromData(*_actuelle);
        // Data that cannot be decoded gives a null pixmap, which is not scaled. Otherwise the
        // height matches the label's fixed 90: an image of 400 by 200 becomes 180 by 90.
        if (!image.isNull())
            image = image.scaledToHeight(90, Qt::SmoothTransformation);
        _imageActuelle->setPixmap(image);
    }
    const bool traits = !_traits.isEmpty();
    _effacer->setEnabled(traits);
    // Without strokes the button receives an empty function in place of the save.
    _enregistrerBouton->definirAction(traits ? std::function<void()>([this] {
        socle::sansAttendre(_enregistrer(), "envoi de la signature");
    })
                                             : std::function<void()>());
    _enregistrerBouton->definirOccupe(_envoi);
    _cadre->update();
}

void SignaturePage::retranslate() {
    const S& s = S::of(this);
    _titreActuelle->setText(
        s.choisir(u"Signature enregistrée", u"Signature saved", u"Unterschrift gespeichert"));
    _consigne->setText(
        s.choisir(u"Signez dans le cadre avec le doigt. Cette signature figurera sur vos "
                  u"ordonnances.",
                  u"Sign inside the frame with your finger. This signature will appear on your "
                  u"prescriptions.",
                  u"Unterschreiben Sie mit dem Finger im Rahmen. Diese Unterschrift erscheint "
                  u"auf Ihren Rezepten."));
    _effacer->setText(s.choisir(u"Effacer", u"Clear", u"Löschen"));
    _enregistrerBouton->definirLibelle(s.choisir(u"Enregistrer", u"Save", u"Speichern"));
}

void SignaturePage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void SignaturePage::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    // The margins are computed from the page, so they are refreshed each time its size changes.
    _colonne->setContentsMargins(ordMargesListe(this));
}

bool SignaturePage::eventFilter(QObject* objet, QEvent* evenement) {
    // While a stroke is drawn the list stays where it is.
    if (objet == _defilement->viewport() && _dessin &&
        (evenement->type() == QEvent::Wheel || evenement->type() == QEvent::Gesture ||
         evenement->type() == QEvent::ScrollPrepare))
        return true;
    // Outside a stroke, and for other objects or event types, the event takes its normal course.
    return QWidget::eventFilter(objet, evenement);
}
