#pragma once

#include "geometrie.h"

#include <cstdint>
#include <optional>
#include <windows.h>

// A top-level window with per-monitor DPI scaling, message dispatch and a title bar that
// follows the system's light or dark app theme. Derived classes see every message first
// (handleMessage) and are told when the native window is made and when it is gone.
class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Makes the native window, hidden, at origin and size given in logical pixels and
    // scaled for the monitor nearest to the origin, inside that monitor's work area (smaller
    // where it would not fit). Answers what onOpened answers.
    bool open(const wchar_t* title, noyau::Point origin, noyau::Taille size);
    // Calls onDestroyed, destroys the native window if there is one; the last window
    // object gone, the window class is unregistered.
    void close();
    // Shows the window in its normal state; answers whether it was visible before.
    bool reveal();
    // The child window fills the client area and gets the keyboard focus.
    void attachContent(HWND content);
    void setQuitOnDestroy(bool quitOnDestroy) { _quitOnDestroy = quitOnDestroy; }
    RECT clientArea() const;
    HWND handle() const { return _handle; }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    static int liveWindows() { return s_liveWindows; }

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool onOpened() { return true; }
    virtual void onDestroyed() {}

private:
    void unregisterClassWhenLast();

    bool _quitOnDestroy = false;
    HWND _handle = nullptr;
    HWND _content = nullptr;

    static int s_liveWindows;
    static bool s_classRegistered;
};

// The user's "apps use the light theme" setting, when it is stored as a DWORD.
std::optional<std::uint32_t> lireAppsUseLightTheme();

// Dark title bar when the user's apps use the dark theme, light otherwise; left as the
// system draws it when the setting cannot be read.
void applyTitleBarTheme(HWND window);

// The desktop window manager's attribute call, replaceable for tests (nullptr: the
// system's own).
using AppelAttributDwm = HRESULT (*)(HWND window, DWORD attribut, const void* valeur, DWORD taille);
void definirAppelAttributDwm(AppelAttributDwm appel);
