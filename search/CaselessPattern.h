// A search term as a regular expression that matches it in any letter case, for the letters
// beyond ASCII that the editor's plain search compares by their bytes.
#pragma once

#include <string>
#include <string_view>

bool HasNonAscii(std::string_view term);

// The UTF-8 term as an ECMAScript pattern: every character that has another case becomes a class
// of both ("[éÉ]"), every other character stands for itself (punctuation escaped).
std::string CaselessPattern(std::string_view term);
