/*
 * Gives each known authorisation status a glyph and a colour, and draws them as a circle over the
 * corner of an icon. The drawing is in the static dessinerMarque, which serves any painter;
 * VueMarque calls it to fill a small child widget. BadgeAmm reads the status once, lays the icon
 * out with a margin for the overhang, and moves the circle whenever the badge or the icon changes
 * geometry.
 */
#include "ecrans/medicaments/badge_amm.h"

#include "donnees/generated/l10n.h"
#include "donnees/medicaments/modele_medicaments.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>

namespace {

// The circle itself, a child above the icon so that it is drawn over it.
class VueMarque final : public QWidget {
public:
    VueMarque(StatutAmm statut, QWidget* parent) : QWidget(parent), _statut(statut) {
        setObjectName(QStringLiteral("marqueAmm"));
        setFixedSize(BadgeAmm::diametre, BadgeAmm::diametre);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        // The rectangle is shifted so that the circle fills this widget: its right edge is 19 - 5
        // = 14, and 14 + 5 - 19 puts the circle at 0.
        BadgeAmm::dessinerMarque(
            peintre, QRectF(rect()).translated(-BadgeAmm::debord, -BadgeAmm::debord), _statut);
    }

private:
    StatutAmm _statut;
};

} // namespace

// An empty result is what tells the drawing and the constructor that there is no mark.
std::optional<BadgeAmm::Marque> BadgeAmm::marque(StatutAmm statut) {
    switch (statut) {
    case StatutAmm::valide:
        return Marque{QStringLiteral("check"), Theme::vert};
    case StatutAmm::expireBientot:
        return Marque{QStringLiteral("schedule"), QColor::fromRgba(0xFF7A4F00)};
    case StatutAmm::expiree:
        return Marque{QStringLiteral("priority_high"), Theme::rouge};
    case StatutAmm::inconnue:
        break;
    }
    return std::nullopt;
}

QString BadgeAmm::libelle(StatutAmm statut, const S& s) {
    return ModeleMedicaments::libelleStatut(statut, s);
}

void BadgeAmm::dessinerMarque(QPainter& peintre, const QRectF& icone, StatutAmm statut) {
    const std::optional<Marque> m = marque(statut);
    if (!m)
        return;
    // For an icon 40 wide at 0, the circle runs from 26 to 45, 5 pixels past the edge.
    const QRectF cercle(icone.right() + debord - diametre, icone.bottom() + debord - diametre,
                        diametre, diametre);
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(Qt::white, 2));
    peintre.setBrush(m->couleur);
    // The 2-pixel pen is centred on the outline, so the ellipse is drawn in by 1 to keep its
    // border within the diameter.
    peintre.drawEllipse(cercle.adjusted(1, 1, -1, -1));
    const QRectF zoneGlyphe(cercle.center() - QPointF(5.5, 5.5), QSizeF(11, 11));
    Icones::dessiner(peintre, zoneGlyphe, Icones::material(m->glyphe), Qt::white);
    peintre.restore();
}

BadgeAmm::BadgeAmm(const Medicament& medicament, QWidget* icone, QWidget* parent)
    : QWidget(parent), _statut(statut_amm::infoAmm(medicament).statut()), _icone(icone) {
    setObjectName(QStringLiteral("BadgeAmm"));
    auto* disposition = new QGridLayout(this);
    disposition->setContentsMargins(debord, debord, debord, debord);
    if (_icone != nullptr)
        disposition->addWidget(_icone, 0, 0, Qt::AlignCenter);
    if (marque(_statut)) {
        // The circle stays out of the layout, which would give it a cell of its own; placerMarque
        // sets its position.
        _marque = new VueMarque(_statut, this);
        _marque->raise();
        if (_icone != nullptr)
            _icone->installEventFilter(this);
    }
    retranslate();
}

void BadgeAmm::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void BadgeAmm::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    placerMarque();
}

// The layout can move the icon without resizing the badge, so resizeEvent alone is not enough. The
// event is only observed and still reaches the icon.
bool BadgeAmm::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _icone &&
        (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize))
        placerMarque();
    return QWidget::eventFilter(objet, evenement);
}

void BadgeAmm::retranslate() {
    if (_marque != nullptr)
        _marque->setAccessibleName(libelle(_statut, S::of(this)));
}

void BadgeAmm::placerMarque() {
    if (_marque == nullptr || _icone == nullptr)
        return;
    // Over the icon's bottom-right corner, overhanging it into the badge's margin.
    const QRect icone = _icone->geometry();
    // QRect::right() is the last pixel inside, hence the + 1 that dessinerMarque does not need
    // with QRectF. An icon at 5, 40 wide, has right() 44: the circle goes to 31 and ends at 50,
    // the badge's own edge.
    _marque->move(icone.right() + 1 + debord - diametre, icone.bottom() + 1 + debord - diametre);
    _marque->raise();
}
