#pragma once

#include <QByteArray>
#include <string>
#include <vector>

// The command-line arguments after the program name, as UTF-8 texts for the module.
std::vector<std::string> commandLineArguments(int argc, const char* const* argv);

// One argument in the system's encoding to UTF-8; a text that cannot be converted
// cleanly becomes an empty text.
QByteArray toUtf8(const char* argument);
