#pragma once

#include <string>
#include <string_view>
#include <vector>

// A UTF-16 text in UTF-8. No text, an empty one, or one that is not valid UTF-16 (an
// unpaired surrogate) gives an empty text.
std::string toUtf8(const wchar_t* texte);

// A UTF-8 text in UTF-16 (invalid sequences become U+FFFD).
std::wstring versUtf16(std::string_view texte);

// The arguments of a command line after the program name, each in UTF-8; none when the
// line cannot be split.
std::vector<std::string> argumentsDeLigne(const wchar_t* ligne);

// The arguments of this process's command line after the program name.
std::vector<std::string> commandLineArguments();
