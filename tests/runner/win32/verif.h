#pragma once

// A small test runner for the Windows test programs (no test framework is cross-built):
// a program is a table of named cases; a failed check prints where and why and fails
// its case, the others still run; the exit code is the number of failed cases.

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace verif {

struct Cas {
    const char* nom;
    std::function<void()> corps;
};

inline bool& casEchoue() {
    static bool echoue = false;
    return echoue;
}

inline void echec(const char* fichier, int ligne, const std::string& message) {
    std::printf("  ECHEC %s:%d: %s\n", fichier, ligne, message.c_str());
    std::fflush(stdout);
    casEchoue() = true;
}

template <typename A, typename B>
bool egal(const A& obtenu, const B& attendu, const char* texte, const char* fichier, int ligne) {
    if (obtenu == attendu)
        return true;
    std::ostringstream message;
    message << texte << "\n    obtenu  : " << obtenu << "\n    attendu : " << attendu;
    echec(fichier, ligne, message.str());
    return false;
}

inline int executer(const std::vector<Cas>& cas) {
    int echecs = 0;
    for (const Cas& c : cas) {
        casEchoue() = false;
        std::printf("%s\n", c.nom);
        std::fflush(stdout);
        c.corps();
        if (casEchoue())
            ++echecs;
    }
    std::printf("%d cas, %d en échec\n", static_cast<int>(cas.size()), echecs);
    return echecs;
}

} // namespace verif

// Checks that go on after a failure, within the case.
#define VERIFIER(condition)                                                                        \
    ((condition) ? true : (verif::echec(__FILE__, __LINE__, #condition), false))
#define EGAL(obtenu, attendu)                                                                      \
    verif::egal((obtenu), (attendu), #obtenu " == " #attendu, __FILE__, __LINE__)
