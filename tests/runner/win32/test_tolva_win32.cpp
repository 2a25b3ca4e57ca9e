// tolva.exe under Wine on the stand-in engine (moteur.dll beside it, with stand-ins of
// the four plug-ins): the order of the start-up calls, COM already a single-threaded
// apartment when the engine starts, the window hidden until the first frame and then
// visible at its place for 150 %, exit code 0 after the user's close with the controller
// destroyed first, exit code 1 and no frame when the view is refused; and the resources
// read back from the program file.

#include "verif.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::wstring dossierDuTest() {
    wchar_t chemin[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, chemin, MAX_PATH);
    std::wstring texte(chemin);
    return texte.substr(0, texte.find_last_of(L"\\/") + 1);
}

std::wstring tolva() {
    return dossierDuTest() + L"tolva.exe";
}

std::wstring fichierTemporaire(const wchar_t* nom) {
    wchar_t dossier[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dossier);
    const std::wstring chemin =
        std::wstring(dossier) + nom + L"-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(chemin.c_str());
    return chemin;
}

std::vector<std::string> lignes(const std::wstring& chemin) {
    std::ifstream fichier(std::filesystem::path(chemin), std::ios::binary);
    std::vector<std::string> resultat;
    std::string ligne;
    while (std::getline(fichier, ligne))
        resultat.push_back(ligne);
    return resultat;
}

// One line per entry, to compare and to show.
std::string joindre(const std::vector<std::string>& liste) {
    std::string texte;
    for (const std::string& ligne : liste)
        texte += "\n      " + ligne;
    return texte;
}

// What the test does while tolva.exe runs, given its process.
using PendantExecution = void (*)(const PROCESS_INFORMATION& processus);

// Runs tolva.exe with the stand-in's switches; answers its exit code (-1: it did not end
// within a minute).
DWORD lancer(const std::wstring& journal, const wchar_t* dpi, bool sansVue, bool fermer,
             PendantExecution pendant = nullptr) {
    SetEnvironmentVariableW(L"SORVANE_MOTEUR_FACTICE_JOURNAL", journal.c_str());
    SetEnvironmentVariableW(L"SORVANE_MOTEUR_FACTICE_DPI", dpi);
    SetEnvironmentVariableW(L"SORVANE_MOTEUR_FACTICE_SANS_VUE", sansVue ? L"1" : nullptr);
    SetEnvironmentVariableW(L"SORVANE_MOTEUR_FACTICE_FERMER", fermer ? L"1" : nullptr);
    std::wstring ligne = L"\"" + tolva() + L"\" --un \u00e9";
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION processus{};
    if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dossierDuTest().c_str(), &demarrage, &processus)) {
        verif::echec(__FILE__, __LINE__, "tolva.exe ne démarre pas");
        return DWORD(-1);
    }
    if (pendant != nullptr)
        pendant(processus);
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(processus.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(processus.hProcess, &code);
    else
        TerminateProcess(processus.hProcess, 99);
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    return code;
}

void demarrageA150Pourcent_puisFermeture() {
    const std::wstring journal = fichierTemporaire(L"tolva-journal");
    EGAL(lancer(journal, L"144", false, true), DWORD(0));
    std::vector<std::string> obtenu = lignes(journal);
    // The client area in physical pixels depends on the frame's metrics: checked apart.
    VERIFIER(obtenu.size() > 3 && obtenu[3].rfind("controleur ", 0) == 0);
    if (obtenu.size() > 3)
        obtenu.erase(obtenu.begin() + 3);
    const std::vector<std::string> attendu{
        "moteur data/app.so",
        "argument --un",
        "argument \xC3\xA9",
        // The program made the thread a single-threaded apartment before the engine.
        "com S_FALSE",
        "registrar selecteur_fichiers",
        "gestionnaire sorvane/selecteur_fichiers",
        "registrar stockage_securise",
        "gestionnaire sorvane/stockage_securise",
        "registrar impression",
        "gestionnaire sorvane/impression",
        "registrar lanceur_url",
        "gestionnaire sorvane/lanceur_url",
        "prochaine_image",
        "redessin",
        // Hidden until the first frame, then shown at (10, 10) and 1280 x 760 at 150 %.
        "fenetre avant cachee 15 15 1935 1155",
        "image",
        "fenetre apres visible 15 15 1935 1155",
        "fermeture",
        // The close destroys the controller; then the loop ends with 0.
        "detruire",
    };
    EGAL(joindre(obtenu), joindre(attendu));
}

// tolva's main window, once it shows; none after a minute.
HWND fenetreVisible(DWORD processus) {
    struct Recherche {
        DWORD processus;
        HWND trouvee;
    } recherche{processus, nullptr};
    for (int essai = 0; essai < 600 && recherche.trouvee == nullptr; ++essai) {
        EnumWindows(
            [](HWND fenetre, LPARAM donnees) -> BOOL {
                auto* r = reinterpret_cast<Recherche*>(donnees);
                DWORD proprietaire = 0;
                GetWindowThreadProcessId(fenetre, &proprietaire);
                if (proprietaire != r->processus || !IsWindowVisible(fenetre))
                    return TRUE;
                r->trouvee = fenetre;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&recherche));
        if (recherche.trouvee == nullptr)
            Sleep(100);
    }
    return recherche.trouvee;
}

void policesPuisFermetureParLUtilisateur() {
    const std::wstring journal = fichierTemporaire(L"tolva-polices");
    const DWORD code = lancer(journal, L"96", false, false, [](const PROCESS_INFORMATION& p) {
        HWND fenetre = fenetreVisible(p.dwProcessId);
        if (!VERIFIER(fenetre != nullptr))
            return;
        // A font was installed: the engine reloads the system's fonts.
        SendMessageW(fenetre, WM_FONTCHANGE, 0, 0);
        PostMessageW(fenetre, WM_CLOSE, 0, 0);
    });
    EGAL(code, DWORD(0));
    const std::vector<std::string> obtenu = lignes(journal);
    const std::vector<std::string> fin(obtenu.end() - std::min<size_t>(obtenu.size(), 2),
                                       obtenu.end());
    EGAL(joindre(fin), joindre({"polices", "detruire"}));
    // Started at 100 %: the window's rectangle is the logical one.
    VERIFIER(std::find(obtenu.begin(), obtenu.end(), "fenetre apres visible 10 10 1290 770") !=
             obtenu.end());
}

void vueRefusee_codeUn() {
    const std::wstring journal = fichierTemporaire(L"tolva-sans-vue");
    EGAL(lancer(journal, L"96", true, false), DWORD(1));
    std::vector<std::string> obtenu = lignes(journal);
    // No plug-in, no frame, so never shown; the refused controller is freed.
    const std::vector<std::string> attendu{
        "moteur data/app.so", "argument --un", "argument \xC3\xA9",
        "controleur",         "sans_vue",      "detruire",
    };
    if (obtenu.size() > 3 && obtenu[3].rfind("controleur ", 0) == 0)
        obtenu[3] = "controleur";
    EGAL(joindre(obtenu), joindre(attendu));
}

std::wstring valeurVersion(const std::vector<BYTE>& bloc, const wchar_t* nom) {
    void* valeur = nullptr;
    UINT longueur = 0;
    const std::wstring chemin = std::wstring(L"\\StringFileInfo\\040904B0\\") + nom;
    if (!VerQueryValueW(bloc.data(), chemin.c_str(), &valeur, &longueur) || longueur == 0)
        return L"<absent>";
    return static_cast<const wchar_t*>(valeur);
}

std::string utf8(const std::wstring& texte) {
    std::string resultat;
    for (wchar_t c : texte)
        resultat += c < 0x80 ? static_cast<char>(c) : '?';
    return resultat;
}

void ressources() {
    // Version.
    const std::wstring programme = tolva();
    const DWORD taille = GetFileVersionInfoSizeW(programme.c_str(), nullptr);
    std::vector<BYTE> bloc(taille);
    VERIFIER(taille > 0 && GetFileVersionInfoW(programme.c_str(), 0, taille, bloc.data()));
    VS_FIXEDFILEINFO* fixe = nullptr;
    UINT longueur = 0;
    if (VERIFIER(VerQueryValueW(bloc.data(), L"\\", reinterpret_cast<void**>(&fixe), &longueur))) {
        EGAL(fixe->dwFileVersionMS, DWORD((4 << 16) | 3));
        EGAL(fixe->dwFileVersionLS, DWORD((0 << 16) | 51));
        EGAL(fixe->dwProductVersionMS, DWORD((4 << 16) | 3));
        EGAL(fixe->dwProductVersionLS, DWORD((0 << 16) | 51));
    }
    const std::pair<const wchar_t*, const char*> textes[] = {
        {L"FileVersion", "4.3.0+51"},    {L"ProductVersion", "4.3.0+51"},
        {L"FileDescription", "Sorvane"}, {L"ProductName", "Sorvane"},
        {L"InternalName", "tolva"},      {L"OriginalFilename", "tolva.exe"},
    };
    for (const auto& [nom, attendu] : textes)
        EGAL(utf8(valeurVersion(bloc, nom)), std::string(attendu));

    HMODULE module = LoadLibraryExW(programme.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!VERIFIER(module != nullptr))
        return;

    // Icon group 101: nine pictures, 16 to 256 pixels (256 is written as 0).
    HRSRC groupe = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
    if (VERIFIER(groupe != nullptr)) {
        const auto* octets = static_cast<const BYTE*>(LockResource(LoadResource(module, groupe)));
        const WORD type = *reinterpret_cast<const WORD*>(octets + 2);
        const WORD nombre = *reinterpret_cast<const WORD*>(octets + 4);
        EGAL(type, WORD(1));
        EGAL(nombre, WORD(9));
        std::string tailles;
        for (WORD i = 0; i < nombre && i < 9; ++i) {
            const BYTE largeur = octets[6 + 14 * i];
            tailles += std::to_string(largeur == 0 ? 256 : largeur) + " ";
        }
        EGAL(tailles, std::string("16 20 24 32 40 48 64 128 256 "));
    }

    // Manifest 1: run as the user, per-monitor DPI v2, Windows 10 and later.
    HRSRC manifeste = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (VERIFIER(manifeste != nullptr)) {
        const std::string texte(
            static_cast<const char*>(LockResource(LoadResource(module, manifeste))),
            SizeofResource(module, manifeste));
        for (const char* attendu :
             {"level=\"asInvoker\"", ">PerMonitorV2<", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
            VERIFIER(texte.find(attendu) != std::string::npos);
    }
    FreeLibrary(module);
}

} // namespace

int main() {
    return verif::executer({
        {"demarrageA150Pourcent_puisFermeture", demarrageA150Pourcent_puisFermeture},
        {"policesPuisFermetureParLUtilisateur", policesPuisFermetureParLUtilisateur},
        {"vueRefusee_codeUn", vueRefusee_codeUn},
        {"ressources", ressources},
    });
}
