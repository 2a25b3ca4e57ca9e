/*
 * Draws a chip entirely by hand on top of a plain Qt button, which supplies the clicks and the
 * enabled state. sizeHint adds up the same fonts, margins and gaps that paintEvent walks through
 * from left to right, so a change to one must be made in the other or the content is cut off or
 * off centre.
 */
#include "ecrans/lieux/puce_lieux.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QPainter>
#include <QPainterPath>

using namespace elements_bureau;

namespace {

constexpr int hauteurPuce = 30;
constexpr int margeH = 12;
constexpr int ecartNombre = 6;
constexpr int coteFermeture = 16;

} // namespace

PuceLieux::PuceLieux(const QString& libelle, std::optional<int> nombre, bool selectionnee,
                     bool fermeture, QWidget* parent)
    : QAbstractButton(parent), _nombre(nombre), _selectionnee(selectionnee), _fermeture(fermeture) {
    setObjectName(QStringLiteral("PuceLieux"));
    setText(libelle);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(nombre ? QStringLiteral("%1 %2").arg(libelle).arg(*nombre) : libelle);
}

QFont PuceLieux::policeLibelle() const {
    return police(this, 13, _selectionnee ? QFont::DemiBold : QFont::Normal);
}

QFont PuceLieux::policeNombre() const {
    return police(this, 12);
}

QSize PuceLieux::sizeHint() const {
    // A label 50 wide with a count 12 wide and a close mark gives 12 + 50 + 12, then 6 + 12, then
    // 6 + 16: 114 in all. The semi-bold font of a selected chip is measured too, so selection can
    // widen it.
    int largeur = margeH + QFontMetrics(policeLibelle()).horizontalAdvance(text()) + margeH;
    if (_nombre)
        largeur +=
            ecartNombre + QFontMetrics(policeNombre()).horizontalAdvance(QString::number(*_nombre));
    if (_fermeture)
        largeur += ecartNombre + coteFermeture;
    return {largeur, hauteurPuce};
}

void PuceLieux::enterEvent(QEnterEvent* evenement) {
    _survol = true;
    // The hover colour is read from _survol in paintEvent, so each change needs a repaint.
    update();
    QAbstractButton::enterEvent(evenement);
}

void PuceLieux::leaveEvent(QEvent* evenement) {
    _survol = false;
    update();
    QAbstractButton::leaveEvent(evenement);
}

void PuceLieux::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the border, one pixel wide, falls on whole pixels and is
    // not cut at the edge. The ends are half circles of radius 14.5 at the normal height.
    const QRectF forme = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath contour;
    contour.addRoundedRect(forme, forme.height() / 2, forme.height() / 2);
    QColor fond = Qt::white;
    // Selection wins over hover, and a disabled chip does not react to the pointer.
    if (_selectionnee)
        fond = teinteSelection;
    else if (_survol && isEnabled())
        fond = Theme::fondSurvol;
    peintre.fillPath(contour, fond);
    peintre.setPen(QPen(_selectionnee ? bleuAccent : coque_large::grisLigne, 1));
    peintre.drawPath(contour);

    int gauche = margeH;
    const QFont libelle = policeLibelle();
    const int largeurLibelle = QFontMetrics(libelle).horizontalAdvance(text());
    peintre.setFont(libelle);
    // Being disabled wins over being selected here, while the background and border still show the
    // selection.
    peintre.setPen(!isEnabled() ? grisPale : _selectionnee ? bleuAccent : coque_large::presqueNoir);
    peintre.drawText(QRect(gauche, 0, largeurLibelle + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    // From here on, gauche is where the next optional part starts, already past the gap.
    gauche += largeurLibelle + ecartNombre;
    if (_nombre) {
        const QString nombre = QString::number(*_nombre);
        const QFont police = policeNombre();
        const int largeurNombre = QFontMetrics(police).horizontalAdvance(nombre);
        peintre.setFont(police);
        peintre.setPen(isEnabled() ? grisSecondaire : grisPale);
        peintre.drawText(QRect(gauche, 0, largeurNombre + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, nombre);
        gauche += largeurNombre + ecartNombre;
    }
    // The mark is only drawn: it has no click area of its own, so a tap on it clicks the chip like
    // any other.
    if (_fermeture)
        Icones::dessiner(
            peintre, QRectF(gauche, (height() - coteFermeture) / 2.0, coteFermeture, coteFermeture),
            Icones::material(u"close"), _selectionnee ? bleuAccent : grisSecondaire);
}
