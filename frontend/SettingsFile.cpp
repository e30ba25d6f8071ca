#include "frontend/SettingsFile.h"

#include "fileio/FileStamp.h"
#include "fileio/ReadFile.h"
#include "settings/FormatSettings.h"
#include "settings/IniDocument.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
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

// The formatting keys of a project file hold whole numbers, the two switches 0 or 1; returns
// the reason when one does not.
std::optional<std::string> CheckProjectValues(const IniDocument& ini) {
    for (const char* key : {"IndentSize", "maxB", "procB", "CommentPad"}) {
        const char* value = ini.Get(key);
        if (value && !IsWholeNumberText(value))
            return std::string(key) + " is \"" + value + "\", not a whole number";
    }
    for (const char* key : {"ManageBlankLines", "StdComment"}) {
        const char* value = ini.Get(key);
        if (value &&
            !(IsWholeNumberText(value) && (ReadIniNumber(value) == 0 || ReadIniNumber(value) == 1)))
            return std::string(key) + " is \"" + value + "\", not 0 or 1";
    }
    return std::nullopt;
}

// A value the engine would only blow the output up with; returns the reason.
std::optional<std::string> CheckLimits(const SettingsRecord& record) {
    const std::pair<const char*, int> numbers[] = {{"IndentSize", record.IndentSize},
                                                   {"maxB", record.maxB},
                                                   {"procB", record.procB},
                                                   {"CommentPad", record.CommentPad}};
    for (const auto& [key, value] : numbers)
        if (value > kLargest)
            return std::string(key) + " is " + std::to_string(value) + ", more than " +
                   std::to_string(kLargest);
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
    if ((file.reason = CheckLimits(record))) return file;
    // Negative numbers pass: the engine reads them as 0, as the window does.
    file.options = FormatOptionsFrom(record);
    return file;
}

// Every input below a project's folder uses the same file, which may be large: it is read and
// parsed once per run, again only when it changed (another stamp). Jobs run in parallel, so
// the first job to need a file reads it and the others wait for it.
class ProjectFileCache {
  public:
    ProjectFile Get(const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return ParseProjectFile(path);
        std::shared_ptr<Entry> entry;
        {
            const std::lock_guard lock(mutex_);
            auto& held = entries_[{st.st_dev, st.st_ino}];
            if (!held || held->stamp != StampOf(st)) held = std::make_shared<Entry>(StampOf(st));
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
    std::map<std::pair<dev_t, ino_t>, std::shared_ptr<Entry>> entries_;
};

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

std::optional<std::string> ReadProjectSettingsFile(const std::string& path, FormatOptions& options,
                                                   const std::string& shownAs) {
    static ProjectFileCache cache;
    const ProjectFile file = cache.Get(path);
    if (file.reason) return (shownAs.empty() ? path : shownAs) + ": " + *file.reason;
    options = file.options;
    return std::nullopt;
}
