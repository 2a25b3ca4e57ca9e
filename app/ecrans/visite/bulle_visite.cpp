/*
 * Shows one step of the guided tour in a rounded bubble and reports clicks through the surSuivant
 * and surFermer signals, leaving the change of step to its user. definir is the entry point: it
 * stores the step, fills the widgets held by _contenu and, when the step number changes,
 * cross-fades from a picture of the old content kept in _ancienne. retranslate sets the words that
 * depend on the language or the position, and has the dots redrawn. The bubble has no layout of
 * its own, so its height is asked of _contenu's layout and its size passed on by hand.
 */
#include "ecrans/visite/bulle_visite.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/icones.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace visite {

namespace {

const QColor blanc = Qt::white;
const QColor blancAttenue = QColor::fromRgba(0x8AFFFFFF);

constexpr int dureeFonduMs = 180;
constexpr int tailleIcone = 24;
constexpr int tailleTitre = 19;
constexpr int tailleTexte = 15;
// Line height of the text: 1.4 times its size.
constexpr int hauteurLigneTexte = 21;
constexpr int longueurPointCourant = 18;
constexpr int cotePoint = 7;
constexpr int ecartPoints = 5;
constexpr qreal rayonPoint = 4;

QFont police(int taillePixels, bool gras) {
    return gras ? Theme::police(QFont(), taillePixels, QFont::Bold)
                : Theme::police(QFont(), taillePixels);
}

void blanchir(QWidget* vue) {
    QPalette palette = vue->palette();
    palette.setColor(QPalette::WindowText, blanc);
    palette.setColor(QPalette::Text, blanc);
    palette.setColor(QPalette::ButtonText, blanc);
    vue->setPalette(palette);
}

// Screen readers read the bubble's title as a heading.
class TitreAccessible final : public QAccessibleWidget {
public:
    explicit TitreAccessible(QWidget* titre) : QAccessibleWidget(titre, QAccessible::Heading) {}

    QString text(QAccessible::Text quoi) const override {
        if (quoi == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(quoi);
    }
};

// The accessibility factory recognises the title by this name, so the constructor must give the
// label exactly this one for it to be read as a heading.
const QString nomTitre = QStringLiteral("titreBulleVisite");

// Qt calls this for widgets of the whole application. Returning null leaves an object to the other
// factories, so labels with another name keep their usual interface.
QAccessibleInterface* interfaceTitre(const QString& classe, QObject* objet) {
    if (classe == u"QLabel" && objet != nullptr && objet->objectName() == nomTitre)
        return new TitreAccessible(static_cast<QWidget*>(objet));
    return nullptr;
}

void installerTitreAccessible() {
    // A local static is initialised once, however many bubbles are built; otherwise each bubble
    // would install the factory again.
    static const bool installe = [] {
        QAccessible::installFactory(&interfaceTitre);
        return true;
    }();
    Q_UNUSED(installe);
}

} // namespace

Bulle::Bulle(QWidget* parent)
    : QWidget(parent), _contenu(new QWidget(this)), _icone(new QLabel), _titre(new QLabel),
      _fermer(new QToolButton), _texte(new QLabel), _compteur(new QLabel),
      _suivant(new QPushButton), _ancienne(new QLabel(this)) {
    setObjectName(QStringLiteral("bulleVisite"));
    installerTitreAccessible();
    setCursor(Qt::PointingHandCursor);
    auto* ombre = new QGraphicsDropShadowEffect(this);
    ombre->setColor(QColor::fromRgba(0x8A000000));
    ombre->setBlurRadius(16);
    ombre->setOffset(0, 4);
    // A widget holds a single graphics effect and setting another deletes the first. The bubble's
    // is taken by the shadow, which is why fondreDepuis puts its opacity effects on _contenu and
    // _ancienne.
    setGraphicsEffect(ombre);

    _icone->setObjectName(QStringLiteral("iconeBulleVisite"));
    _icone->setContentsMargins(0, 6, 0, 0);
    _icone->setFixedWidth(tailleIcone);
    _titre->setObjectName(nomTitre);
    _titre->setFont(police(tailleTitre, true));
    _titre->setWordWrap(true);
    _titre->setContentsMargins(0, 6, 0, 0);
    blanchir(_titre);
    _fermer->setObjectName(QStringLiteral("fermerBulleVisite"));
    _fermer->setFocusPolicy(Qt::NoFocus);
    _fermer->setAutoRaise(true);
    _fermer->setFixedSize(40, 40);
    _fermer->setIconSize(QSize(tailleIcone, tailleIcone));
    _fermer->setIcon(Icones::icone(Icones::material(u"close"), blanc));
    // A radius of 20 on a button fixed at 40 x 40 turns the hover and pressed backgrounds into
    // discs.
    _fermer->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                       "QToolButton:pressed { background: rgba(255, 255, 255, 60); }"));
    connect(_fermer, &QToolButton::clicked, this, &Bulle::surFermer);

    _texte->setObjectName(QStringLiteral("texteBulleVisite"));
    _texte->setFont(police(tailleTexte, false));
    _texte->setWordWrap(true);
    _texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // definir wraps the text in a paragraph that carries the line height, which plain text could
    // not do; it escapes the text itself there.
    _texte->setTextFormat(Qt::RichText);
    _texte->setContentsMargins(0, 2, 12, 0);
    blanchir(_texte);

    _compteur->setObjectName(QStringLiteral("compteurBulleVisite"));
    _suivant->setObjectName(QStringLiteral("suivantBulleVisite"));
    _suivant->setFocusPolicy(Qt::NoFocus);
    _suivant->setFlat(true);
    _suivant->setFont(police(tailleTexte, true));
    _suivant->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: none; border-radius: 18px; padding: 8px 12px; "
        "background: transparent; }"
        "QPushButton:hover { background: rgba(255, 255, 255, 30); }"
        "QPushButton:pressed { background: rgba(255, 255, 255, 60); }"));
    connect(_suivant, &QPushButton::clicked, this, &Bulle::surSuivant);

    auto* haut = new QHBoxLayout;
    haut->setContentsMargins(0, 0, 0, 0);
    haut->setSpacing(0);
    haut->addWidget(_icone, 0, Qt::AlignTop);
    haut->addSpacing(10);
    haut->addWidget(_titre, 1, Qt::AlignTop);
    haut->addWidget(_fermer, 0, Qt::AlignTop);

    auto* bas = new QHBoxLayout;
    bas->setContentsMargins(0, 0, 0, 0);
    bas->setSpacing(0);
    bas->addWidget(_compteur, 0, Qt::AlignVCenter);
    bas->addStretch(1);
    bas->addWidget(_suivant, 0, Qt::AlignVCenter);

    // The labels and buttons were created without a parent; adding their rows to this layout makes
    // them children of _contenu, so they are grabbed and faded as one.
    auto* colonne = new QVBoxLayout(_contenu);
    colonne->setContentsMargins(20, 14, 8, 10);
    colonne->setSpacing(0);
    colonne->addLayout(haut);
    colonne->addWidget(_texte);
    colonne->addSpacing(8);
    colonne->addLayout(bas);

    // The old picture lies over the content during a fade; letting the mouse through keeps the
    // buttons underneath usable.
    _ancienne->setAttribute(Qt::WA_TransparentForMouseEvents);
    _ancienne->hide();
}

void Bulle::definir(const EtapeVisite& etape, int numero, int nombre) {
    const bool autreEtape = numero != _numero;
    QPixmap ancienne;
    // The picture must be taken before the widgets below change. It stays null for a first step,
    // the same step again, a hidden bubble or disabled animations, and the new content then
    // appears without a fade.
    if (autreEtape && _numero >= 0 && isVisible() && RouteModale::animationsActives())
        ancienne = _contenu->grab();
    _etape = etape;
    _numero = numero;
    _nombre = nombre;
    Icones::montrer(_icone, Icones::material(_etape.icone), tailleIcone, blanc);
    _titre->setText(_etape.titre);
    // Escaping keeps characters such as < and & as text. The step's text is inserted by the last
    // arg call, so a "%1" inside it is not taken for a marker.
    _texte->setText(QStringLiteral("<p style=\"line-height: %1px; margin: 0\">%2</p>")
                        .arg(hauteurLigneTexte)
                        .arg(_etape.texte.toHtmlEscaped()));
    _compteur->setVisible(_nombre >= 2);
    // Comes after the three assignments above, because the counter's name and the dots are made
    // from _numero and _nombre.
    retranslate();
    // The new texts' heights at once: the bubble is measured before the next layout pass.
    _contenu->layout()->invalidate();
    _contenu->layout()->activate();
    if (!ancienne.isNull())
        fondreDepuis(ancienne);
}

void Bulle::fondreDepuis(const QPixmap& ancienne) {
    // Stops a fade still running before its effects are replaced: setGraphicsEffect deletes the
    // old ones, and the old animation would go on writing to them. An animation stopped midway
    // does not emit finished, so the new effects below also do its cleaning up.
    if (_fondu)
        _fondu->stop();
    _ancienne->setPixmap(ancienne);
    // The picture is measured in device pixels; on a screen with a ratio of 2, one of 600 x 300
    // has to cover 300 x 150.
    _ancienne->setGeometry(QRect(QPoint(0, 0), ancienne.deviceIndependentSize().toSize()));
    _ancienne->show();
    _ancienne->raise();
    auto* sortante = new QGraphicsOpacityEffect(_ancienne);
    _ancienne->setGraphicsEffect(sortante);
    auto* entrante = new QGraphicsOpacityEffect(_contenu);
    entrante->setOpacity(0);
    _contenu->setGraphicsEffect(entrante);
    _fondu = new QVariantAnimation(this);
    _fondu->setDuration(dureeFonduMs);
    _fondu->setStartValue(0.0);
    _fondu->setEndValue(1.0);
    connect(_fondu, &QVariantAnimation::valueChanged, this,
            [sortante, entrante](const QVariant& valeur) {
                entrante->setOpacity(valeur.toReal());
                sortante->setOpacity(1.0 - valeur.toReal());
            });
    // Removing the effects deletes them and lets the content be painted directly again. No value
    // follows finished, so the pointers captured above are not used afterwards.
    connect(_fondu, &QVariantAnimation::finished, this, [this] {
        _ancienne->hide();
        _ancienne->setGraphicsEffect(nullptr);
        _contenu->setGraphicsEffect(nullptr);
    });
    _fondu->start(QAbstractAnimation::DeleteWhenStopped);
}

void Bulle::retranslate() {
    const S& s = S::of(this);
    _fermer->setToolTip(s.choisir(u"Fermer la visite", u"Close the tour", u"Einführung schließen"));
    _fermer->setAccessibleName(_fermer->toolTip());
    _suivant->setText(derniere() ? s.choisir(u"Terminé", u"Done", u"Fertig")
                                 : s.choisir(u"Suivant", u"Next", u"Weiter"));
    // _numero counts from 0: with _numero 2 and _nombre 5 the name reads "Step 3 of 5".
    _compteur->setAccessibleName(
        s.choisir(u"Étape %1 sur %2", u"Step %1 of %2", u"Schritt %1 von %2")
            .arg(_numero + 1)
            .arg(_nombre));
    dessinerCompteur();
}

void Bulle::dessinerCompteur() {
    if (_nombre < 2)
        return;
    // Each dot is followed by a gap, the last one included: four steps give 18 + 3 * 7 + 4 * 5 =
    // 59 pixels.
    const int largeur = longueurPointCourant + (_nombre - 1) * cotePoint + _nombre * ecartPoints;
    const qreal rapport = devicePixelRatioF();
    // The image is created in device pixels, so it stays sharp: 59 x 7 at a ratio of 2 becomes 118
    // x 14. Once the ratio is set on it, the painter works in the unscaled units.
    QPixmap image(QSize(largeur, cotePoint) * rapport);
    image.setDevicePixelRatio(rapport);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    qreal x = 0;
    for (int index = 0; index < _nombre; ++index) {
        const bool courant = index == _numero;
        const qreal longueur = courant ? longueurPointCourant : cotePoint;
        peintre.setBrush(courant ? blanc : blancAttenue);
        // The radius is held to half the height, min(4, 3.5) = 3.5, which makes the small dots
        // circles and gives the current one round ends.
        const qreal r = std::min(rayonPoint, cotePoint / 2.0);
        peintre.drawRoundedRect(QRectF(x, 0, longueur, cotePoint), r, r);
        x += longueur + ecartPoints;
    }
    peintre.end();
    _compteur->setPixmap(image);
    _compteur->setFixedSize(largeur, cotePoint);
}

bool Bulle::hasHeightForWidth() const {
    return true;
}

// The wrapped title and text make the height depend on the width. The result fits because
// resizeEvent gives _contenu the bubble's full rectangle, the same width as measured here.
int Bulle::heightForWidth(int largeur) const {
    return _contenu->layout()->totalHeightForWidth(largeur);
}

void Bulle::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    _contenu->setGeometry(rect());
}

void Bulle::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void Bulle::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), rayon, rayon);
    peintre.fillPath(forme, couleur);
    if (_appui)
        peintre.fillPath(forme, QColor::fromRgba(0x1FFFFFFF));
}

void Bulle::mousePressEvent(QMouseEvent* evenement) {
    _appui = evenement->button() == Qt::LeftButton;
    update();
    evenement->accept();
}

void Bulle::mouseReleaseEvent(QMouseEvent* evenement) {
    // A tap takes a left press and a left release still inside the bubble; sliding out before
    // letting go cancels it.
    const bool tape = _appui && evenement->button() == Qt::LeftButton &&
                      rect().contains(evenement->position().toPoint());
    // The pressed look is cleared before the signal goes out, since its receiver may change the
    // step or close the bubble; nothing here touches the bubble after that.
    _appui = false;
    update();
    evenement->accept();
    if (tape)
        Q_EMIT surSuivant();
}

} // namespace visite
