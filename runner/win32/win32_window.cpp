/*
 * Creates the native window, routes its messages to the C++ object and keeps a child window fitted
 * to the client area. open() hands the object to CreateWindowExW, WM_NCCREATE stores it in the
 * window, and later messages find it there and go to the virtual handleMessage. Two statics shared
 * by the objects, a count and a registration flag, decide when the window class is registered and
 * dropped. Destruction can start from close() or from Windows, and both ways end in WM_DESTROY.
 */
#include "win32_window.h"

#include <dwmapi.h>
#include <moteur/moteur.h>

// Counts Win32Window objects, not native windows: an object whose window is closed still counts
// until it is destroyed.
int Win32Window::s_liveWindows = 0;
bool Win32Window::s_classRegistered = false;

namespace {

constexpr const wchar_t* kClasseFenetre = L"SorvaneFenetrePrincipale";
constexpr WORD kIconeProgramme = 101;
// Older SDKs know the attribute under no name.
constexpr DWORD kAttributModeSombre = 20;

HRESULT appelDwmSysteme(HWND window, DWORD attribut, const void* valeur, DWORD taille) {
    return DwmSetWindowAttribute(window, attribut, valeur, taille);
}

// Never null: definirAppelAttributDwm puts the system's call back when it is given nullptr.
AppelAttributDwm s_appelDwm = &appelDwmSysteme;

void remplirZoneClient(HWND window, HWND content) {
    RECT zone{};
    GetClientRect(window, &zone);
    MoveWindow(content, zone.left, zone.top, zone.right - zone.left, zone.bottom - zone.top, TRUE);
}

// Asks Windows to scale the non-client area too, where this version of Windows offers it.
void activerEchelleNonClient(HWND window) {
    // The function is looked up at run time, so the program still starts where user32 does not
    // export it.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr)
        return;
    using Fonction = BOOL(WINAPI*)(HWND);
    if (FARPROC adresse = GetProcAddress(user32, "EnableNonClientDpiScaling"))
        reinterpret_cast<Fonction>(reinterpret_cast<void (*)()>(adresse))(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window() {
    ++s_liveWindows;
}

Win32Window::~Win32Window() {
    // The count drops before close(), so that for the last object unregisterClassWhenLast sees 0
    // and can drop the class.
    --s_liveWindows;
    close();
}

bool Win32Window::open(const wchar_t* title, noyau::Point origin, noyau::Taille size) {
    // Opening again replaces the earlier window. onDestroyed therefore runs even before the first
    // opening.
    close();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!s_classRegistered) {
        WNDCLASSW classe{};
        classe.style = CS_HREDRAW | CS_VREDRAW;
        classe.lpfnWndProc = &Win32Window::windowProcedure;
        classe.hInstance = instance;
        classe.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconeProgramme));
        classe.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        classe.lpszClassName = kClasseFenetre;
        RegisterClassW(&classe);
        s_classRegistered = true;
    }

    const HMONITOR moniteur = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    noyau::Rectangle rectangle = noyau::rectanglePourDpi(origin, size, MoteurDpiMoniteur(moniteur));
    // Never larger than the monitor's work area (the screen less its task bars).
    MONITORINFO moniteurInfo{};
    moniteurInfo.cbSize = sizeof moniteurInfo;
    if (GetMonitorInfoW(moniteur, &moniteurInfo)) {
        // RECT holds edges while the zone takes a position and a size: left 1920 and right 3840
        // give x 1920 and width 1920.
        const RECT& travail = moniteurInfo.rcWork;
        rectangle =
            noyau::dansLaZone(rectangle, {travail.left, travail.top, travail.right - travail.left,
                                          travail.bottom - travail.top});
    }
    // The last argument comes back in WM_NCCREATE, so _handle is already set when this call
    // returns. The style lacks WS_VISIBLE, which keeps the window hidden until reveal().
    HWND window =
        CreateWindowExW(0, kClasseFenetre, title, WS_OVERLAPPEDWINDOW, rectangle.x, rectangle.y,
                        rectangle.largeur, rectangle.hauteur, nullptr, nullptr, instance, this);
    if (window == nullptr)
        return false;
    applyTitleBarTheme(window);
    // If onOpened answers false, the native window stays until close() or the destructor.
    return onOpened();
}

void Win32Window::close() {
    onDestroyed();
    if (_handle != nullptr) {
        // DestroyWindow sends WM_DESTROY before it returns. With _handle cleared first, a close()
        // made during that message finds no window to destroy a second time.
        HWND window = _handle;
        _handle = nullptr;
        DestroyWindow(window);
    }
    _content = nullptr;
    unregisterClassWhenLast();
}

// The try made during WM_DESTROY comes while the window still exists; the one in close() comes
// after DestroyWindow has returned.
void Win32Window::unregisterClassWhenLast() {
    // Fails while a window of the class still exists: the flag stays, and the last
    // close tries again.
    if (s_liveWindows == 0 && s_classRegistered &&
        UnregisterClassW(kClasseFenetre, GetModuleHandleW(nullptr)))
        s_classRegistered = false;
}

bool Win32Window::reveal() {
    return ShowWindow(_handle, SW_SHOWNORMAL) != 0;
}

void Win32Window::attachContent(HWND content) {
    _content = content;
    // The parent is set first because MoveWindow places a child relative to its parent's client
    // area.
    SetParent(content, _handle);
    remplirZoneClient(_handle, content);
    SetFocus(content);
}

RECT Win32Window::clientArea() const {
    RECT zone{};
    GetClientRect(_handle, &zone);
    return zone;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* objet = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(objet));
        // Windows expects this call while WM_NCCREATE is being handled; later it has no effect.
        activerEchelleNonClient(window);
        objet->_handle = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get the
    // default handling.
    if (auto* objet = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return objet->handleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // Also reached when the user closes the window, since the default handling of WM_CLOSE
    // destroys it. PostQuitMessage then makes GetMessageW answer 0, which ends the message loop.
    case WM_DESTROY:
        _handle = nullptr;
        onDestroyed();
        unregisterClassWhenLast();
        if (_quitOnDestroy)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // Windows proposes a rectangle for the new DPI. Taking it changes the size, and the
        // WM_SIZE that follows refits the content.
        const auto* propose = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, propose->left, propose->top, propose->right - propose->left,
                     propose->bottom - propose->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (_content != nullptr)
            remplirZoneClient(window, _content);
        return 0;
    case WM_ACTIVATE:
        if (_content != nullptr)
            SetFocus(_content);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    default:
        // The window the message came with: after WM_DESTROY the handle is forgotten,
        // and WM_NCDESTROY still needs its default handling.
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

std::optional<std::uint32_t> lireAppsUseLightTheme() {
    DWORD valeur = 0;
    DWORD taille = sizeof valeur;
    // The type flag makes the call fail for a value that is not a DWORD, so that case gives no
    // value, as a missing one does.
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &valeur, &taille) != ERROR_SUCCESS)
        return std::nullopt;
    return valeur;
}

void applyTitleBarTheme(HWND window) {
    const noyau::ChoixBarreTitre choix = noyau::choixBarreTitre(lireAppsUseLightTheme());
    if (choix == noyau::ChoixBarreTitre::aucunAppel)
        return;
    // Light is set explicitly too, so a title bar that was dark turns back when the setting
    // changes.
    const BOOL sombre = choix == noyau::ChoixBarreTitre::sombre ? TRUE : FALSE;
    s_appelDwm(window, kAttributModeSombre, &sombre, sizeof sombre);
}

void definirAppelAttributDwm(AppelAttributDwm appel) {
    s_appelDwm = appel != nullptr ? appel : &appelDwmSysteme;
}
