#pragma once

#include "demarrage.h"
#include "hote_moteur.h"
#include "qt_window.h"

// The main window that hosts the engine's view: the engine host of the core on a Qt
// window, which offers every event of the window to the engine first.
class FenetreMoteur final : public QtWindow,
                            public noyau::FenetreHote,
                            public noyau::FenetreDemarree {
public:
    explicit FenetreMoteur(noyau::ProjetMoteur projet);
    ~FenetreMoteur() override;

    // noyau::FenetreDemarree
    bool ouvrir(std::string_view titre, noyau::Point origine, noyau::Taille taille) override;
    void setQuitOnDestroy(bool quitOnDestroy) override {
        QtWindow::setQuitOnDestroy(quitOnDestroy);
    }
    std::string erreur() const override { return _hote.erreur(); }

protected:
    bool handleMessage(QEvent* event) override;
    bool onOpened() override;
    void onDestroyed() override;

private:
    // noyau::FenetreHote
    noyau::Taille tailleClientPhysique() const override;
    void attacherVue(void* fenetreNative) override;
    void reveler() override;

    noyau::HoteMoteur _hote;
};
