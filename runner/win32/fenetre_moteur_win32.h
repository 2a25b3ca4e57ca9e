#pragma once

#include "demarrage.h"
#include "hote_moteur.h"
#include "win32_window.h"

// The window that owns the engine: the engine host of the core on a Win32 window. Every
// message of the window is offered to the engine first; a change of the installed fonts
// makes the engine reload them.
class FenetreMoteurWin32 final : public Win32Window,
                                 public noyau::FenetreHote,
                                 public noyau::FenetreDemarree {
public:
    explicit FenetreMoteurWin32(noyau::ProjetMoteur projet);
    ~FenetreMoteurWin32() override;

    // noyau::FenetreDemarree
    bool ouvrir(std::string_view titre, noyau::Point origine, noyau::Taille taille) override;
    void setQuitOnDestroy(bool quitOnDestroy) override {
        Win32Window::setQuitOnDestroy(quitOnDestroy);
    }
    std::string erreur() const override { return _hote.erreur(); }

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool onOpened() override;
    void onDestroyed() override;

private:
    // noyau::FenetreHote
    noyau::Taille tailleClientPhysique() const override;
    void attacherVue(void* fenetreNative) override;
    void reveler() override;

    noyau::HoteMoteur _hote;
};
