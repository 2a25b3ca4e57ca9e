#pragma once

#include <QByteArray>
#include <QPointer>
#include <memory>

namespace moteur {

class Moteur;
class VueMoteur;

// Owns the engine and its view. When the engine cannot run its module, the controller
// keeps neither and says why.
class ControleurVue final {
public:
    ControleurVue(int largeur, int hauteur, std::unique_ptr<Moteur> moteur);
    ~ControleurVue();

    Moteur* moteur() const { return _moteur.get(); }
    VueMoteur* vue() const { return _vue; }
    const QByteArray& erreur() const { return _erreur; }

    void forcerRedessin();

private:
    std::unique_ptr<Moteur> _moteur;
    QPointer<VueMoteur> _vue;
    QByteArray _erreur;
};

} // namespace moteur
