/*
 * Paints the bell itself and leaves the count to a child Badge. Both follow the unread count
 * through actualiser, which runs once at construction and then at each change.
 */
#include "ecrans/actualites/icone_actualites.h"

#include "donnees/actualites/actualites.h"
#include "socle_ui/badge.h"
#include "socle_ui/icones.h"

#include <QPainter>

namespace {

// Room beside and above the bell for the badge to stand out of it.
constexpr int debordLargeur = 8;
constexpr int debordHauteur = 4;

} // namespace

IconeActualites::IconeActualites(const QColor& couleur, int taille, QWidget* parent)
    : QWidget(parent), _couleur(couleur), _taille(taille), _badge(new Badge(this)) {
    setObjectName(QStringLiteral("IconeActualites"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    Actualites::nonLues().ecouter(this, [this] { actualiser(); });
    actualiser();
}

QSize IconeActualites::sizeHint() const {
    return {_taille + debordLargeur, _taille + debordHauteur};
}

void IconeActualites::actualiser() {
    const int nombre = Actualites::nonLues().valeur();
    _sonne = nombre >= 1;
    _badge->definirNombre(nombre);
    // The glyph is chosen in paintEvent from _sonne, so a repaint must be requested.
    update();
}

void IconeActualites::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The bell sits at the bottom left, with the spare room above and to its right: for a side of
    // 24 the widget is 32 x 28 and the bell spans y 4 to 28.
    const QRectF cloche(0, debordHauteur, _taille, _taille);
    Icones::dessiner(peintre, cloche,
                     Icones::material(_sonne ? u"notifications_active" : u"notifications_none"),
                     _couleur);
}
