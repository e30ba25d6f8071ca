#include "cli/SettingsFile.h"

#include "settings/Settings.h"

#include <utility>

namespace {

// Larger values would only blow the output up (an indent of a million spaces per level).
constexpr int kLargest = 100;

} // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path, FormatOptions& options) {
    SettingsRecord record;
    record.IndentSize = options.IndentSize;
    record.maxB = options.maxB;
    record.procB = options.procB;
    record.CommentPad = options.CommentPad;
    record.ManageBlankLines = options.ManageBlankLines ? 1 : 0;
    record.StdComment = options.StdComment ? 1 : 0;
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
    options.IndentSize = record.IndentSize;
    options.maxB = record.maxB;
    options.procB = record.procB;
    options.CommentPad = record.CommentPad;
    options.ManageBlankLines = record.ManageBlankLines != 0;
    options.StdComment = record.StdComment != 0;
    return std::nullopt;
}
