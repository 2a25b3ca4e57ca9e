/*
 * Lays out one root widget edge to edge and reports drawn frames. dessinerImage() clears _peinte
 * and paints synchronously; paintEvent() sets it and signals. If no paint event reached the view,
 * dessinerImage() signals itself, so waiting frame callbacks still run.
 */
#include "vue_moteur.h"

#include <QVBoxLayout>

namespace moteur {

VueMoteur::VueMoteur(QWidget* parent) : QWidget(parent) {
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
}

void VueMoteur::attacherRacine(QWidget* racine) {
    if (racine == _racine)
        return;
    delete _racine;
    _racine = racine;
    if (racine != nullptr) {
        layout()->addWidget(racine);
        racine->show();
        setFocusProxy(racine);
    }
    update();
}

void VueMoteur::dessinerImage() {
    _peinte = false;
    if (isVisible())
        repaint();
    else
        grab();
    if (!_peinte)
        Q_EMIT imageDessinee();
}

void VueMoteur::paintEvent(QPaintEvent*) {
    _peinte = true;
    Q_EMIT imageDessinee();
}

} // namespace moteur
