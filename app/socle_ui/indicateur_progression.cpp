/*
 * Draws a three-quarter arc whose start angle follows a looping animation from 0 to 360 in one
 * second. Each new value asks for a repaint, and paintEvent reads the current angle; showing
 * starts the animation and hiding stops it, so a hidden indicator causes no repaints.
 */
#include "socle_ui/indicateur_progression.h"

#include <QPainter>
#include <QVariantAnimation>

IndicateurProgression::IndicateurProgression(QWidget* parent)
    : QWidget(parent), _rotation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("IndicateurProgression"));
    setFixedSize(sizeHint());
    _rotation->setStartValue(0);
    _rotation->setEndValue(360);
    _rotation->setDuration(1000);
    _rotation->setLoopCount(-1);
    connect(_rotation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void IndicateurProgression::definirEpaisseur(qreal epaisseur) {
    _epaisseur = epaisseur;
    // The pen is centred on the arc, so half its width keeps the stroke inside: a width of 2 is
    // inset by 1.
    _retrait = epaisseur / 2;
    update();
}

void IndicateurProgression::showEvent(QShowEvent* evenement) {
    _rotation->start();
    QWidget::showEvent(evenement);
}

void IndicateurProgression::hideEvent(QHideEvent* evenement) {
    _rotation->stop();
    QWidget::hideEvent(evenement);
}

void IndicateurProgression::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPen trait(palette().color(QPalette::Highlight), _epaisseur);
    trait.setCapStyle(Qt::RoundCap);
    peintre.setPen(trait);
    const QRectF zone = QRectF(rect()).adjusted(_retrait, _retrait, -_retrait, -_retrait);
    // drawArc counts in sixteenths of a degree, anticlockwise; the minus sign makes the arc turn
    // clockwise, 90 degrees giving -1440.
    const int depart = -_rotation->currentValue().toInt() * 16;
    peintre.drawArc(zone, depart, 270 * 16);
}
