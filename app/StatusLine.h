// The status line text and the value display it shares with the settings report.
#pragma once

#include <string>

struct SettingsRecord;

// A flag as the user sees it: "Yes" when not 0, "No" when 0.
std::string YesNo(int flag);
// A number with its sign position: " 3" when not negative, "-7" when negative.
std::string SignedNumber(int value);

// The status bar's one text, e.g. " ManageB: Yes   RemoveB: Yes   StandardC: Yes   Indent: 3 ...".
std::string StatusLine(const SettingsRecord& s);
