/*
 * Converts text between UTF-16 and UTF-8 and splits command lines into UTF-8 arguments. Each
 * conversion calls the system twice, first to measure, then to fill a buffer of that size. A
 * failed measurement gives an empty text.
 */
#include "texte_win32.h"

// windows.h first: shellapi.h needs it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

std::string toUtf8(const wchar_t* texte) {
    if (texte == nullptr || *texte == L'\0')
        return {};
    // The whole text with its terminator: the length counts it.
    const int longueur =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texte, -1, nullptr, 0, nullptr, nullptr);
    // 0 is a failure, such as an unpaired surrogate; 1 would be the terminator alone.
    if (longueur <= 1)
        return {};
    std::string resultat(static_cast<size_t>(longueur), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texte, -1, resultat.data(), longueur,
                            nullptr, nullptr) == 0)
        return {};
    // The terminator was written too: "abc" gives longueur 4, and 3 characters are kept.
    resultat.resize(static_cast<size_t>(longueur) - 1);
    return resultat;
}

std::wstring versUtf16(std::string_view texte) {
    if (texte.empty())
        return {};
    // A string_view need not end in a terminator, so the length is passed and the result counts
    // none.
    const int taille = static_cast<int>(texte.size());
    const int longueur = MultiByteToWideChar(CP_UTF8, 0, texte.data(), taille, nullptr, 0);
    if (longueur <= 0)
        return {};
    std::wstring resultat(static_cast<size_t>(longueur), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texte.data(), taille, resultat.data(), longueur);
    return resultat;
}

std::vector<std::string> argumentsDeLigne(const wchar_t* ligne) {
    int nombre = 0;
    LPWSTR* decoupe = CommandLineToArgvW(ligne, &nombre);
    if (decoupe == nullptr)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < nombre; ++i)
        arguments.push_back(toUtf8(decoupe[i]));
    // The array and its strings are one block, so one LocalFree releases them all.
    LocalFree(decoupe);
    return arguments;
}

std::vector<std::string> commandLineArguments() {
    return argumentsDeLigne(GetCommandLineW());
}
