/*
 * Hosts the engine in the native window. Creating the window leads to onOpened, which opens the
 * host; the host reaches the window through the private overrides. Messages go to the engine's
 * controller first and to the base class only when it leaves them.
 */
#include "fenetre_moteur_win32.h"

#include "plugins_natifs.h"
#include "texte_win32.h"

FenetreMoteurWin32::FenetreMoteurWin32(noyau::ProjetMoteur projet)
    : _hote(std::move(projet), *this, noyau::pluginsNatifs()) {}

// Needed here: once this body ends, the base destructor's close() reaches only the base
// onDestroyed.
FenetreMoteurWin32::~FenetreMoteurWin32() {
    // The controller goes before the native window; the base then destroys the window.
    _hote.detruire();
}

bool FenetreMoteurWin32::ouvrir(std::string_view titre, noyau::Point origine,
                                noyau::Taille taille) {
    return open(versUtf16(titre).c_str(), origine, taille);
}

LRESULT FenetreMoteurWin32::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages sent while the window is being created arrive before the host is opened, hence the
    // null test.
    if (MoteurControleurVueRef controleur = _hote.controleur(); controleur != nullptr) {
        intptr_t resultat = 0;
        if (MoteurControleurVueTraiterMessageFenetre(controleur, window, message, wparam, lparam,
                                                     &resultat))
            return resultat;
    }
    if (message == WM_FONTCHANGE)
        _hote.rechargerPolices();
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

bool FenetreMoteurWin32::onOpened() {
    if (!Win32Window::onOpened())
        return false;
    return _hote.ouvrir();
}

// Can run several times for one window: close() calls it, open() does so through close(), and
// WM_DESTROY calls it again. detruire() must bear repeated calls.
void FenetreMoteurWin32::onDestroyed() {
    _hote.detruire();
    Win32Window::onDestroyed();
}

noyau::Taille FenetreMoteurWin32::tailleClientPhysique() const {
    // The process is aware of each monitor's DPI: the client area is in physical pixels.
    const RECT zone = clientArea();
    return {zone.right - zone.left, zone.bottom - zone.top};
}

void FenetreMoteurWin32::attacherVue(void* fenetreNative) {
    attachContent(static_cast<HWND>(fenetreNative));
}

void FenetreMoteurWin32::reveler() {
    reveal();
}
