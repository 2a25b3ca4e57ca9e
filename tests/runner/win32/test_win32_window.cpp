// The Win32 layer in its own process under Wine: UTF-16 to UTF-8, the command line, the
// theme setting read from the registry and the title bar it gives, the window opened
// inside the monitor's work area, following a DPI change, and its content following a
// resize.

#include "texte_win32.h"
#include "verif.h"
#include "win32_window.h"

#include <optional>
#include <windows.h>

// Where the checks find them, beside RECT.
std::ostream& operator<<(std::ostream& flux, const RECT& r) {
    return flux << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

constexpr const wchar_t* kCleTheme =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::string hex(const std::string& octets) {
    std::string texte;
    char chiffres[4];
    for (unsigned char octet : octets) {
        std::snprintf(chiffres, sizeof chiffres, "%02X ", octet);
        texte += chiffres;
    }
    return texte;
}

// The theme setting as the test leaves it: a DWORD, a text, or nothing.
void ecrireTheme(std::optional<DWORD> dword, const wchar_t* texte = nullptr) {
    HKEY cle = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kCleTheme, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &cle,
                    nullptr);
    RegDeleteValueW(cle, L"AppsUseLightTheme");
    if (dword)
        RegSetValueExW(cle, L"AppsUseLightTheme", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&*dword), sizeof(DWORD));
    else if (texte != nullptr)
        RegSetValueExW(cle, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(texte),
                       static_cast<DWORD>((wcslen(texte) + 1) * sizeof(wchar_t)));
    RegCloseKey(cle);
}

// What the desktop window manager was asked, in place of the system's call.
struct AppelDwm {
    int nombre = 0;
    HWND fenetre = nullptr;
    DWORD attribut = 0;
    BOOL valeur = -1;
    DWORD taille = 0;
};
AppelDwm s_appel;

HRESULT noterAppelDwm(HWND fenetre, DWORD attribut, const void* valeur, DWORD taille) {
    ++s_appel.nombre;
    s_appel.fenetre = fenetre;
    s_appel.attribut = attribut;
    s_appel.taille = taille;
    s_appel.valeur = *static_cast<const BOOL*>(valeur);
    return S_OK;
}

class FenetreEssai final : public Win32Window {};

// A child window waiting for its parent, as the engine's view is.
HWND creerContenu() {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void texteUtf8() {
    EGAL(hex(toUtf8(L"\u00e9\u65e5\u672c")), hex("\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC"));
    EGAL(toUtf8(L"abc"), std::string("abc"));
    // A pair makes one character: U+1F600.
    EGAL(hex(toUtf8(L"\xD83D\xDE00")), hex("\xF0\x9F\x98\x80"));
    // Not valid UTF-16: an unpaired surrogate, alone or inside a text.
    EGAL(toUtf8(L"\xD800"), std::string());
    EGAL(toUtf8(L"a\xDC00z"), std::string());
    EGAL(toUtf8(L""), std::string());
    EGAL(toUtf8(nullptr), std::string());
}

void ligneDeCommande() {
    const std::vector<std::string> arguments =
        argumentsDeLigne(L"\"C:\\Program Files\\tolva.exe\" --un \"deux mots\" \u00e9 a\xD800");
    VERIFIER(arguments.size() == 4);
    if (arguments.size() == 4) {
        EGAL(arguments[0], std::string("--un"));
        EGAL(arguments[1], std::string("deux mots"));
        EGAL(arguments[2], std::string("\xC3\xA9"));
        // An argument that is not valid UTF-16 reaches the module as an empty text.
        EGAL(arguments[3], std::string());
    }
    EGAL(argumentsDeLigne(L"tolva.exe").size(), size_t(0));
}

void themeDuRegistre() {
    struct Ligne {
        const char* nom;
        std::optional<DWORD> dword;
        const wchar_t* texte;
        std::optional<std::uint32_t> lu;
        int appels;
        BOOL sombre;
    };
    const Ligne table[] = {
        {"DWORD 0: sombre", 0u, nullptr, 0u, 1, TRUE},
        {"DWORD 1: claire", 1u, nullptr, 1u, 1, FALSE},
        {"texte: aucun appel", std::nullopt, L"0", std::nullopt, 0, -1},
        {"absente: aucun appel", std::nullopt, nullptr, std::nullopt, 0, -1},
    };
    definirAppelAttributDwm(&noterAppelDwm);
    FenetreEssai fenetre;
    VERIFIER(fenetre.open(L"essai", {10, 10}, {400, 300}));
    for (const Ligne& ligne : table) {
        std::printf("  %s\n", ligne.nom);
        ecrireTheme(ligne.dword, ligne.texte);
        EGAL(lireAppsUseLightTheme().has_value(), ligne.lu.has_value());
        if (ligne.lu && lireAppsUseLightTheme())
            EGAL(*lireAppsUseLightTheme(), *ligne.lu);
        // The system's colour change reapplies the theme at once.
        s_appel = {};
        SendMessageW(fenetre.handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        EGAL(s_appel.nombre, ligne.appels);
        if (ligne.appels == 1) {
            VERIFIER(s_appel.fenetre == fenetre.handle());
            EGAL(s_appel.attribut, DWORD(20));
            EGAL(s_appel.taille, DWORD(4));
            EGAL(s_appel.valeur, ligne.sombre);
        }
    }
    ecrireTheme(std::nullopt);
    definirAppelAttributDwm(nullptr);
}

void dpiEtTaille() {
    FenetreEssai fenetre;
    VERIFIER(fenetre.open(L"essai", {10, 10}, {400, 300}));
    HWND contenu = creerContenu();
    VERIFIER(contenu != nullptr);
    fenetre.attachContent(contenu);
    VERIFIER(GetParent(contenu) == fenetre.handle());

    // Moved to a monitor of another DPI: the window takes the rectangle Windows suggests.
    RECT propose{100, 120, 100 + 900, 120 + 700};
    SendMessageW(fenetre.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&propose));
    RECT fenetreRect{};
    GetWindowRect(fenetre.handle(), &fenetreRect);
    EGAL(fenetreRect, propose);

    // The content fills the client area whatever its size.
    for (const SIZE taille : {SIZE{640, 480}, SIZE{1000, 300}}) {
        SetWindowPos(fenetre.handle(), nullptr, 0, 0, taille.cx, taille.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client = fenetre.clientArea();
        RECT place{};
        GetWindowRect(contenu, &place);
        MapWindowPoints(HWND_DESKTOP, fenetre.handle(), reinterpret_cast<POINT*>(&place), 2);
        EGAL(place, client);
        VERIFIER(client.right > 0 && client.bottom > 0);
    }

    // Closed by the system: the handle is forgotten and the loop is asked to end.
    fenetre.setQuitOnDestroy(true);
    DestroyWindow(fenetre.handle());
    VERIFIER(fenetre.handle() == nullptr);
    MSG message{};
    VERIFIER(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0);
}

// Larger than the monitor's work area, the window takes that area; smaller, its own size.
void dansLEcran() {
    FenetreEssai grande;
    VERIFIER(grande.open(L"grande", {10, 10}, {20000, 20000}));
    MONITORINFO info{};
    info.cbSize = sizeof info;
    VERIFIER(GetMonitorInfoW(MonitorFromWindow(grande.handle(), MONITOR_DEFAULTTONEAREST), &info));
    RECT place{};
    GetWindowRect(grande.handle(), &place);
    EGAL(place, info.rcWork);

    FenetreEssai petite;
    VERIFIER(petite.open(L"petite", {10, 10}, {400, 300}));
    GetWindowRect(petite.handle(), &place);
    EGAL(place, (RECT{10, 10, 410, 310}));
}

void classeDesFenetres() {
    {
        FenetreEssai premiere;
        FenetreEssai seconde;
        EGAL(Win32Window::liveWindows(), 2);
        VERIFIER(premiere.open(L"un", {10, 10}, {200, 100}));
        VERIFIER(seconde.open(L"deux", {20, 20}, {200, 100}));
        premiere.close();
        // Another window still uses the class.
        WNDCLASSW classe{};
        VERIFIER(GetClassInfoW(GetModuleHandleW(nullptr), L"SorvaneFenetrePrincipale", &classe));
    }
    EGAL(Win32Window::liveWindows(), 0);
    WNDCLASSW classe{};
    VERIFIER(!GetClassInfoW(GetModuleHandleW(nullptr), L"SorvaneFenetrePrincipale", &classe));
}

} // namespace

int main() {
    return verif::executer({
        {"texteUtf8", texteUtf8},
        {"ligneDeCommande", ligneDeCommande},
        {"themeDuRegistre", themeDuRegistre},
        {"dpiEtTaille", dpiEtTaille},
        {"dansLEcran", dansLEcran},
        {"classeDesFenetres", classeDesFenetres},
    });
}
