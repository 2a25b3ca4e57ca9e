/*
 * Gives the program a console, its parent's or one of its own under a debugger, and puts the C,
 * C++ and engine output on the latter.
 */
#include "console.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <moteur/moteur.h>
#include <windows.h>

void attacherConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        openDebugConsole();
}

void openDebugConsole() {
    if (!AllocConsole())
        return;
    if (std::freopen("CONOUT$", "w", stdout) == nullptr)
        _dup2(_fileno(stdout), 1);
    if (std::freopen("CONOUT$", "w", stderr) == nullptr)
        _dup2(_fileno(stdout), 2);
    // The C++ streams follow the reopened C streams again.
    std::ios::sync_with_stdio();
    // Writes that failed before there was a console leave error flags, and a flagged stream drops
    // its output.
    std::cout.clear();
    std::cerr.clear();
    std::wcout.clear();
    std::wcerr.clear();
    MoteurResynchroniserSorties();
}
