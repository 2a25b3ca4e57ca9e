#include "controleur_vue.h"

#include "moteur.h"
#include "vue_moteur.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace moteur {

ControleurVue::ControleurVue(int largeur, int hauteur, std::unique_ptr<Moteur> moteur)
    : _moteur(std::move(moteur)) {
    auto* vue = new VueMoteur;
    // The size comes in physical pixels; widgets are laid out in logical ones.
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const qreal echelle = ecran != nullptr ? ecran->devicePixelRatio() : 1.0;
    vue->resize(qRound(largeur / echelle), qRound(hauteur / echelle));
    _moteur->definirVue(vue);
    _vue = vue;
    if (!_moteur->executer()) {
        _erreur = _moteur->erreur();
        delete _vue;
        _moteur.reset();
    }
}

ControleurVue::~ControleurVue() {
    // The view (and the module's root view in it) goes first: its widgets may still talk
    // to the engine while they are torn down.
    delete _vue;
    _moteur.reset();
}

void ControleurVue::forcerRedessin() {
    if (_vue == nullptr)
        return;
    QTimer::singleShot(0, _vue, [vue = _vue] {
        if (vue != nullptr)
            vue->dessinerImage();
    });
}

} // namespace moteur
