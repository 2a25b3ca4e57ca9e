/*
 * Draws a white count on a coloured pill and keeps it in one corner of the target widget. A new
 * count resizes the bubble and shows or hides it at once; afterwards an event filter on the target
 * places it again at each resize. Size, text and painting all derive from the one stored count.
 */
#include "socle_ui/badge.h"

#include "socle_ui/theme.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int hauteurBadge = 16;

QFont policeBadge(QFont police) {
    return Theme::police(std::move(police), 11, QFont::DemiBold);
}

} // namespace

Badge::Badge(QWidget* cible, Qt::Corner coin) : QWidget(cible), _cible(cible), _coin(coin) {
    setObjectName(QStringLiteral("Badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(policeBadge(font()));
    if (cible != nullptr)
        cible->installEventFilter(this);
    setVisible(false);
}

void Badge::definirNombre(int nombre) {
    _nombre = nombre;
    setAccessibleName(nombre > 0 ? texte() : QString());
    placer();
    setVisible(nombre > 0);
    if (nombre > 0)
        raise();
    update();
}

void Badge::definirCouleur(const QColor& couleur) {
    _couleur = couleur;
    update();
}

QSize Badge::sizeHint() const {
    const int largeurTexte = fontMetrics().horizontalAdvance(texte());
    // Eight pixels of horizontal room, and never narrower than high: a 7-pixel digit gives max(16,
    // 15) = 16, a circle, while 20 pixels of digits give 28.
    return {std::max(hauteurBadge, largeurTexte + 8), hauteurBadge};
}

bool Badge::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _cible && evenement->type() == QEvent::Resize)
        placer();
    return QWidget::eventFilter(objet, evenement);
}

void Badge::placer() {
    if (_cible == nullptr)
        return;
    // Never larger than the target, so the offsets below can't go negative: a 28-pixel bubble on
    // the right of a 40-pixel wide target sits at x = 12.
    const QSize taille = sizeHint().boundedTo(_cible->size());
    const bool droite = _coin == Qt::TopRightCorner || _coin == Qt::BottomRightCorner;
    const bool bas = _coin == Qt::BottomLeftCorner || _coin == Qt::BottomRightCorner;
    const int x = droite ? _cible->width() - taille.width() : 0;
    const int y = bas ? _cible->height() - taille.height() : 0;
    setGeometry(x, y, taille.width(), taille.height());
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(_couleur);
    const QRectF bulle = QRectF(rect());
    peintre.drawRoundedRect(bulle, bulle.height() / 2, bulle.height() / 2);
    peintre.setPen(Qt::white);
    peintre.drawText(rect(), Qt::AlignCenter, texte());
}
