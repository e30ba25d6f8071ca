// The formatting options a user sets, one row each: how every front end names it, its default
// and its range. The settings files, the command line, the language server and the window all
// read their options through this table. A new option is a field of FormatOptions (its default),
// a row here and its effect in the pass; the window also keeps it in its record and file
// (SettingsRecord, the key's place in settings/Settings.cpp) and offers it in a menu
// (app/OptionMenus.h). Static checks there fail the build until both are done.
#pragma once

#include "format/Format.h"

#include <span>
#include <string>
#include <string_view>

struct OptionRow {
    const char* key;       // the FormatOptions field and the [All] key of the settings files
    const char* flag;      // the command-line option
    const char* serverKey; // the key of the language server's initializationOptions
    const char* help;      // the command line's description
    bool isSwitch;         // on or off: 0 or 1 in a settings file, yes|no, true|false
    int least;             // the range a value must lie in, both ends included
    int most;
    int (*get)(const FormatOptions&);
    void (*set)(FormatOptions&, int);

    // The default is that of a fresh FormatOptions: it is written only there.
    constexpr int Default() const { return get(FormatOptions{}); }
    constexpr bool InRange(long long value) const { return value >= least && value <= most; }
};

// The upper end of the numbers: more would only blow the output up (a million spaces per level).
inline constexpr int kLargestOptionValue = 100;

inline constexpr OptionRow kOptionTable[] = {
    {"IndentSize", "--indent-size", "indentSize", "Spaces per block level", false, 0,
     kLargestOptionValue, [](const FormatOptions& o) { return o.IndentSize; },
     [](FormatOptions& o, int v) { o.IndentSize = v; }},
    {"maxB", "--max-blank", "maxBlankLines", "Most blank lines kept in a row", false, 0,
     kLargestOptionValue, [](const FormatOptions& o) { return o.maxB; },
     [](FormatOptions& o, int v) { o.maxB = v; }},
    {"procB", "--proc-blank", "procBlankLines", "Blank lines put before each procedure start",
     false, 0, kLargestOptionValue, [](const FormatOptions& o) { return o.procB; },
     [](FormatOptions& o, int v) { o.procB = v; }},
    {"CommentPad", "--comment-pad", "commentPad", "Fewest spaces after a comment apostrophe", false,
     0, kLargestOptionValue, [](const FormatOptions& o) { return o.CommentPad; },
     [](FormatOptions& o, int v) { o.CommentPad = v; }},
    {"ManageBlankLines", "--manage-blank-lines", "manageBlankLines",
     "Cut blank-line runs and put blank lines before procedures", true, 0, 1,
     [](const FormatOptions& o) { return o.ManageBlankLines ? 1 : 0; },
     [](FormatOptions& o, int v) { o.ManageBlankLines = v != 0; }},
    {"StdComment", "--standardize-comments", "standardizeComments",
     "Pad comment text to the comment pad", true, 0, 1,
     [](const FormatOptions& o) { return o.StdComment ? 1 : 0; },
     [](FormatOptions& o, int v) { o.StdComment = v != 0; }},
};

inline constexpr std::span<const OptionRow> OptionTable() {
    return kOptionTable;
}

// The row of a settings key; nullptr when it names no option.
constexpr const OptionRow* FindOption(std::string_view key) {
    for (const OptionRow& row : kOptionTable)
        if (key == row.key) return &row;
    return nullptr;
}

// "0 to 100": the range as the error messages name it.
inline std::string RangeText(const OptionRow& row) {
    return std::to_string(row.least) + " to " + std::to_string(row.most);
}
