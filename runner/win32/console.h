#pragma once

// Started from a console, the program writes to it; started from elsewhere under a
// debugger, it opens a console of its own; otherwise it has none.
void attacherConsole();

// A console of the program's own, with the standard streams (C and C++) and the
// engine's output on it.
void openDebugConsole();
