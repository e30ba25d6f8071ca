#include "cli/SettingsFile.h"

#include "fileio/ReadFile.h"
#include "settings/FormatSettings.h"
#include "settings/IniDocument.h"

#include <string_view>
#include <utility>

namespace {

// Larger values would only blow the output up (an indent of a million spaces per level).
constexpr int kLargest = 100;

// A whole number: blanks around it, an optional minus sign, digits (few enough to fit).
bool IsWholeNumberText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    std::string_view number = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (number.starts_with('-')) number.remove_prefix(1);
    return !number.empty() && number.size() <= 9 &&
           number.find_first_not_of("0123456789") == std::string_view::npos;
}

// The formatting keys of a project file hold whole numbers, the two switches 0 or 1.
std::optional<std::string> CheckProjectValues(const std::string& path) {
    std::string bytes;
    if (const auto error = ReadWholeFile(path, bytes)) return error->Message();
    IniDocument ini;
    ini.Parse(bytes);
    for (const char* key : {"IndentSize", "maxB", "procB", "CommentPad"}) {
        const char* value = ini.Get(key);
        if (value && !IsWholeNumberText(value))
            return path + ": " + key + " is \"" + value + "\", not a whole number";
    }
    for (const char* key : {"ManageBlankLines", "StdComment"}) {
        const char* value = ini.Get(key);
        if (value &&
            !(IsWholeNumberText(value) && (ReadIniNumber(value) == 0 || ReadIniNumber(value) == 1)))
            return path + ": " + key + " is \"" + value + "\", not 0 or 1";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path, FormatOptions& options) {
    SettingsRecord record;
    StoreFormatOptions(options, record);
    if (auto error = LoadFormatSettings(path, record)) return error;

    const std::pair<const char*, int> numbers[] = {{"IndentSize", record.IndentSize},
                                                   {"maxB", record.maxB},
                                                   {"procB", record.procB},
                                                   {"CommentPad", record.CommentPad}};
    for (const auto& [key, value] : numbers)
        if (value > kLargest)
            return path + ": " + key + " is " + std::to_string(value) + ", more than " +
                   std::to_string(kLargest);

    // Negative numbers pass: the engine reads them as 0, as the window does.
    options = FormatOptionsFrom(record);
    return std::nullopt;
}

std::optional<std::string> ReadProjectSettingsFile(const std::string& path,
                                                   FormatOptions& options) {
    if (auto error = CheckProjectValues(path)) return error;
    return ReadSettingsFile(path, options);
}
