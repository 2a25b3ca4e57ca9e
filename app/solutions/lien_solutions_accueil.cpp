/*
 * A flat button whose face is a layout of labels: an icon, a wrapping headline over a smaller
 * name, and a chevron. The button's own text stays empty, so the size hints are taken from the
 * layout and the accessible name is set along with the headline. A click opens the solutions page;
 * a language change rewrites the headline.
 */
#include "solutions/lien_solutions_accueil.h"

#include "generated/l10n.h"
#include "socle/icones.h"
#include "socle/theme.h"
#include "solutions/solutions_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor couleurTexte = QColor::fromRgba(0xFF212121);
const QColor couleurNom = QColor::fromRgba(0xFF5F6368);

} // namespace

LienSolutionsAccueil::LienSolutionsAccueil(QWidget* parent)
    : QPushButton(parent), _texte(new QLabel(this)), _nom(new QLabel(this)) {
    setObjectName(QStringLiteral("LienSolutionsAccueil"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(12, 8, 12, 8);
    ligne->setSpacing(12);
    auto* symbole = new QLabel(this);
    symbole->setObjectName(QStringLiteral("symbole"));
    Icones::montrer(symbole, Icones::material(u"devices"), 26, couleurTexte);
    ligne->addWidget(symbole);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    _texte->setObjectName(QStringLiteral("texte"));
    _texte->setWordWrap(true);
    QFont police = _texte->font();
    police.setWeight(QFont::DemiBold);
    _texte->setFont(police);
    QPalette palette = _texte->palette();
    palette.setColor(QPalette::WindowText, couleurTexte);
    _texte->setPalette(palette);
    _nom->setObjectName(QStringLiteral("nom"));
    _nom->setText(QStringLiteral("The Plumwick Group"));
    // The palette is a local copy: the headline keeps the colour it was given, and the name gets
    // the greyer one.
    palette.setColor(QPalette::WindowText, couleurNom);
    _nom->setPalette(palette);
    _nom->setFont(Theme::police(_nom->font(), Theme::taillePixels(_nom->font()) * 0.9));
    textes->addWidget(_texte);
    textes->addWidget(_nom);
    // The stretch of 1 gives the texts the spare width and holds the chevron at the right edge.
    ligne->addLayout(textes, 1);
    auto* fleche = new QLabel(this);
    Icones::montrer(fleche, Icones::material(u"chevron_right"), 22, couleurNom);
    ligne->addWidget(fleche);
    // Inside a button a label would take the button's text colour.
    for (QLabel* etiquette : {symbole, _texte, _nom, fleche})
        etiquette->setForegroundRole(QPalette::WindowText);
    connect(this, &QPushButton::clicked, this, [this] { solutions_page::ouvrirSolutions(this); });
    retranslate();
}

QSize LienSolutionsAccueil::sizeHint() const {
    // QPushButton would work out its size from its own text and icon, both unset here, and come
    // out too small for the labels.
    return layout()->sizeHint();
}

QSize LienSolutionsAccueil::minimumSizeHint() const {
    return layout()->minimumSize();
}

void LienSolutionsAccueil::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(evenement);
}

// Called at construction and at each language change; the name label is the same in every language
// and is left alone.
void LienSolutionsAccueil::retranslate() {
    const QString texte = S::of(this).choisir(u"Logiciels et sites web pour votre structure",
                                              u"Software and websites for your organisation",
                                              u"Software und Webseiten für Ihr Unternehmen");
    _texte->setText(texte);
    setAccessibleName(texte);
}
