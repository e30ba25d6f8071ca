#include "cli/SettingsFile.h"

#include "settings/FormatSettings.h"

#include <utility>

namespace {

// Larger values would only blow the output up (an indent of a million spaces per level).
constexpr int kLargest = 100;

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
