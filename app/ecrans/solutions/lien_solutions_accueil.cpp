/*
 * Paints the home screen's band by hand over a flat push button and pushes the services page when
 * it is clicked. The constructor lays out the icon, the two lines of text and the arrow as child
 * labels; the button itself carries no text, so its size and its accessible name have to be
 * supplied here. paintEvent draws the shadow, the face and the focus outline, and the labels then
 * paint themselves on top. A language change goes through changeEvent to retranslate, which renews
 * the translated line while the name line stays fixed.
 */
#include "ecrans/solutions/lien_solutions_accueil.h"

#include "donnees/generated/l10n.h"
#include "ecrans/solutions/solutions_page.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor accentFonce = QColor::fromRgba(0xFF02557D);
const QColor couleurNom = QColor::fromRgba(0xE6FFFFFF);
constexpr qreal rayon = 12;
// Room under the band for its shadow.
constexpr int ombre = 3;

} // namespace

LienSolutionsAccueil::LienSolutionsAccueil(QWidget* parent)
    : QPushButton(parent), _texte(new QLabel(this)), _nom(new QLabel(this)) {
    setObjectName(QStringLiteral("LienSolutionsAccueil"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* ligne = new QHBoxLayout(this);
    // The extra ombre at the bottom centres the labels on the face and not on face plus shadow: 15
    // pixels below against 12 above.
    ligne->setContentsMargins(16, 12, 12, 12 + ombre);
    ligne->setSpacing(14);
    auto* symbole = new QLabel(this);
    symbole->setObjectName(QStringLiteral("symbole"));
    Icones::montrer(symbole, Icones::material(u"devices"), 28, Qt::white);
    ligne->addWidget(symbole);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    _texte->setObjectName(QStringLiteral("texte"));
    _texte->setWordWrap(true);
    _texte->setFont(Theme::police(_texte->font(), 15, QFont::DemiBold));
    QPalette palette = _texte->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    _texte->setPalette(palette);
    _nom->setObjectName(QStringLiteral("nom"));
    _nom->setText(QStringLiteral("The Plumwick Group"));
    palette.setColor(QPalette::WindowText, couleurNom);
    _nom->setPalette(palette);
    _nom->setFont(Theme::police(_nom->font(), 12, QFont::Normal));
    textes->addWidget(_texte);
    textes->addWidget(_nom);
    ligne->addLayout(textes, 1);
    auto* fleche = new QLabel(this);
    Icones::montrer(fleche, Icones::material(u"chevron_right"), 24, Qt::white);
    ligne->addWidget(fleche);
    // Inside a button a label would take the button's text colour.
    for (QLabel* etiquette : {symbole, _texte, _nom, fleche})
        etiquette->setForegroundRole(QPalette::WindowText);
    connect(this, &QPushButton::clicked, this, [this] { solutions_page::ouvrirSolutions(this); });
    retranslate();
}

// QPushButton measures its own text and icon, both unset here, so the hint is taken from the
// layout that holds the labels.
QSize LienSolutionsAccueil::sizeHint() const {
    return layout()->sizeHint();
}

QSize LienSolutionsAccueil::minimumSizeHint() const {
    return layout()->minimumSize();
}

void LienSolutionsAccueil::paintEvent(QPaintEvent*) {
    // A raised band: a soft shadow under a rounded accent-coloured face, darker while
    // pressed or hovered, outlined while focused.
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The face gives up room for the shadow: a button of 300 x 70 gets a face of 298 x 67, and the
    // copies shifted down by 1 to 3 pixels still end inside the widget.
    const QRectF face = QRectF(rect()).adjusted(1, 0, -1, -ombre);
    peintre.setPen(Qt::NoPen);
    for (int i = 1; i <= ombre; ++i) {
        // Integer division gives alphas of 28, 14 and 9. The copies overlap, so the shadow fades
        // downwards, and the face drawn afterwards covers the part they share with it.
        peintre.setBrush(QColor(0, 0, 0, 28 / i));
        peintre.drawRoundedRect(face.translated(0, i), rayon, rayon);
    }
    peintre.setBrush(isDown() || underMouse() ? accentFonce : Theme::accent);
    peintre.drawRoundedRect(face, rayon, rayon);
    if (hasFocus()) {
        peintre.setPen(QPen(Qt::white, 2));
        peintre.setBrush(Qt::NoBrush);
        // Taking the 3 pixels of inset off the radius as well (12 - 3 = 9) keeps the outline's
        // corners parallel to the face's.
        peintre.drawRoundedRect(face.adjusted(3, 3, -3, -3), rayon - 3, rayon - 3);
    }
}

void LienSolutionsAccueil::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(evenement);
}

void LienSolutionsAccueil::retranslate() {
    const QString texte = S::of(this).choisir(u"Logiciels et sites web pour votre structure",
                                              u"Software and websites for your organisation",
                                              u"Software und Webseiten für Ihr Unternehmen");
    _texte->setText(texte);
    setAccessibleName(texte);
}
