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
    if (isVisible())
        repaint();
    else
        grab();
}

void VueMoteur::paintEvent(QPaintEvent*) {
    Q_EMIT imageDessinee();
}

} // namespace moteur
