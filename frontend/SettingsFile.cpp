#include "frontend/SettingsFile.h"

#include "fileio/FileStamp.h"
#include "fileio/PathInfo.h"
#include "fileio/ReadFile.h"
#include "settings/FormatSettings.h"
#include "settings/IniDocument.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

// A whole number: blanks around it, an optional minus sign, digits. Gives the number's text
// without the blanks.
std::optional<std::string_view> WholeNumberText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view number = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const std::string_view digits = number.substr(number.starts_with('-') ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return number;
}

// The value of a whole number's text, or nothing when it has too many digits to lie in any
// range here.
std::optional<long long> WholeNumberValue(std::string_view number) {
    const bool negative = number.starts_with('-');
    std::string_view digits = number.substr(negative ? 1 : 0);
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 12) return std::nullopt;
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The formatting keys of a project file hold whole numbers in their ranges (the switches 0 or
// 1); returns the reason when one does not.
std::optional<std::string> CheckProjectValues(const IniDocument& ini) {
    for (const OptionRow& row : OptionTable()) {
        const char* value = ini.Get(row.key);
        if (!value) continue;
        const auto number = WholeNumberText(value);
        const auto parsed = number ? WholeNumberValue(*number) : std::nullopt;
        if (parsed && row.InRange(*parsed)) continue;
        if (row.isSwitch) return std::string(row.key) + " is \"" + value + "\", not 0 or 1";
        if (!number) return std::string(row.key) + " is \"" + value + "\", not a whole number";
        // A number of more digits than fit lies beyond the end its sign points to.
        const bool below = parsed ? *parsed < row.least : number->starts_with('-');
        return OutOfRangeReason(row, *number, below);
    }
    return std::nullopt;
}

// What one project file gives: its options, or why it cannot be used.
struct ProjectFile {
    std::optional<std::string> reason;
    FormatOptions options;
};

ProjectFile ParseProjectFile(const std::string& path) {
    ProjectFile file;
    std::string bytes;
    if (const auto error = ReadWholeFile(path, bytes)) {
        file.reason = error->reason;
        return file;
    }
    if (bytes.find('\0') != std::string::npos) {
        file.reason = "not a text file (holds NUL bytes)";
        return file;
    }
    IniDocument ini;
    ini.Parse(bytes);
    bytes = {};
    if ((file.reason = CheckProjectValues(ini))) return file;
    SettingsRecord record;
    ReadFormatSettings(ini, record);
    file.options = FormatOptionsFrom(record);
    return file;
}

// Every input below a project's folder uses the same file, which may be large: it is read and
// parsed once per run, again only when it changed (another stamp). Jobs run in parallel, so
// the first job to need a file reads it and the others wait for it.
class ProjectFileCache {
  public:
    ProjectFile Get(const std::string& path) {
        PathInfo info;
        if (StatPath(path, true, info) != 0) return ParseProjectFile(path);
        std::shared_ptr<Entry> entry;
        {
            const std::lock_guard lock(mutex_);
            auto& held = entries_[{info.stamp.device, info.stamp.inode}];
            if (!held || held->stamp != info.stamp) held = std::make_shared<Entry>(info.stamp);
            entry = held;
        }
        std::call_once(entry->once, [&] { entry->file = ParseProjectFile(path); });
        return entry->file;
    }

  private:
    struct Entry {
        explicit Entry(const FileStamp& stamp) : stamp(stamp) {}
        FileStamp stamp;
        std::once_flag once;
        ProjectFile file;
    };
    std::mutex mutex_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::shared_ptr<Entry>> entries_;
};

} // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path, FormatOptions& options) {
    SettingsRecord record;
    StoreFormatOptions(options, record);
    if (auto error = LoadFormatSettings(path, record)) return error;
    // The values are read as the window reads them, but held to the same ranges as everywhere
    // else here: the window takes what its menus never set, zorvane-format does not.
    for (const OptionRow& row : OptionTable()) {
        const int value = RecordValue(record, row);
        if (!row.InRange(value))
            return path + ": " + OutOfRangeReason(row, std::to_string(value), value < row.least);
    }
    options = FormatOptionsFrom(record);
    return std::nullopt;
}

std::optional<std::string> ReadProjectSettingsFile(const std::string& path, FormatOptions& options,
                                                   const std::string& shownAs) {
    static ProjectFileCache cache;
    const ProjectFile file = cache.Get(path);
    if (file.reason) return (shownAs.empty() ? path : shownAs) + ": " + *file.reason;
    options = file.options;
    return std::nullopt;
}
