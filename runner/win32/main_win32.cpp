// tolva on Windows: the program that opens Sorvane's main window and hosts the engine.

#include "console.h"
#include "demarrage.h"
#include "fenetre_moteur_win32.h"
#include "texte_win32.h"

#include <cstdio>
// windows.h first: objbase.h needs it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

namespace {

// The start sequence of the core on Win32: one thread runs the loop, the window
// procedure, the engine's platform side and the plug-ins.
class PlateformeWin32 final : public noyau::Plateforme {
public:
    std::vector<std::string> arguments() override { return commandLineArguments(); }

    std::unique_ptr<noyau::FenetreDemarree> creerFenetre(noyau::ProjetMoteur projet) override {
        return std::make_unique<FenetreMoteurWin32>(std::move(projet));
    }

    void boucle(noyau::FenetreDemarree&) override {
        // GetMessageW answers -1 on an error: that ends the loop too.
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void echec(const noyau::FenetreDemarree& fenetre) override {
        std::fprintf(stderr, "tolva : impossible de démarrer Sorvane (%s)\n",
                     fenetre.erreur().c_str());
        std::fflush(stderr);
    }
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    attacherConsole();
    // Its result does not matter: the thread is a single-threaded apartment either way,
    // or the engine made it one.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PlateformeWin32 plateforme;
    const int code = noyau::demarrer(plateforme);
    if (SUCCEEDED(com))
        CoUninitialize();
    return code;
}
