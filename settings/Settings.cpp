// The settings record and its load and save through the INI file.
#include "settings/Settings.h"

#include "bytes/Utf8.h"
#include "fileio/AtomicWrite.h"
#include "fileio/ReadFile.h"
#include "format/OptionTable.h"
#include "settings/IniDocument.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

SettingsRecord AppSettings;

namespace {

// Values are read into buffers of 260 UTF-16 units, so at most 259 of them arrive.
constexpr size_t kMaxTextUnits = 259;

struct TextKey {
    const char* key;
    std::string SettingsRecord::*field;
    const char* fallback; // nullptr: FileName, whose default depends on the program's folder
};

struct NumberKey {
    const char* key;
    int SettingsRecord::*field;
    int fallback;
};

// Load order; the save order differs in that PathCompiler comes last.
constexpr TextKey kTextKeys[] = {
    {"FileName", &SettingsRecord::FileName, nullptr},
    {"FileExt", &SettingsRecord::FileExt, ".bas.inc.txt"},
    {"FontName", &SettingsRecord::FontName, "Courier New"},
    {"SearchTermD", &SettingsRecord::SearchTermD, ""},
    {"ReplaceTermD", &SettingsRecord::ReplaceTermD, ""},
    {"PathIDE", &SettingsRecord::PathIDE, "c:\\pbwin10\\bin\\pbedit.exe"},
    {"PathCompiler", &SettingsRecord::PathCompiler, "c:\\pbwin10\\bin\\pbwin.exe"},
    {"PathIncludePB", &SettingsRecord::PathIncludePB, "c:\\pbwin10\\winapi\\"},
    {"PathIncludeVM", &SettingsRecord::PathIncludeVM, "c:\\pbwin10\\velmont\\"},
    {"Recent1", &SettingsRecord::Recent1, ""},
    {"Recent2", &SettingsRecord::Recent2, ""},
    {"Recent3", &SettingsRecord::Recent3, ""},
    {"Recent4", &SettingsRecord::Recent4, ""},
    {"Recent5", &SettingsRecord::Recent5, ""},
    {"Recent6", &SettingsRecord::Recent6, ""},
    {"Recent7", &SettingsRecord::Recent7, ""},
    {"Recent8", &SettingsRecord::Recent8, ""},
};
constexpr int kTextSaveOrder[] = {0, 1, 2, 3, 4, 5, 7, 8, 6, 9, 10, 11, 12, 13, 14, 15, 16};

// The engine's options take their defaults from the option table.
constexpr int FormatDefault(std::string_view key) {
    return FindOption(key)->Default();
}

constexpr NumberKey kNumberKeys[] = {
    {"UseVelmont", &SettingsRecord::UseVelmont, 1},
    {"FontSize", &SettingsRecord::FontSize, 10},
    {"FontAttr", &SettingsRecord::FontAttr, 0},
    {"TBH", &SettingsRecord::TBH, 55},
    {"SciMargin", &SettingsRecord::SciMargin, 40},
    {"LastGoTo", &SettingsRecord::LastGoTo, 1},
    {"ColorKeyWord", &SettingsRecord::ColorKeyWord, 16711680},
    {"ColorString", &SettingsRecord::ColorString, 1645055},
    {"ColorComment", &SettingsRecord::ColorComment, 25600},
    {"ColorOperator", &SettingsRecord::ColorOperator, 1644825},
    {"ColorNumber", &SettingsRecord::ColorNumber, 1262987},
    {"MiniBar", &SettingsRecord::MiniBar, 0},
    {"ToolbarText", &SettingsRecord::ToolbarText, 1},
    {"ManageBlankLines", &SettingsRecord::ManageBlankLines, FormatDefault("ManageBlankLines")},
    {"StdComment", &SettingsRecord::StdComment, FormatDefault("StdComment")},
    {"RemoveBlanks", &SettingsRecord::RemoveBlanks, 1},
    {"procB", &SettingsRecord::procB, FormatDefault("procB")},
    {"maxB", &SettingsRecord::maxB, FormatDefault("maxB")},
    {"IndentSize", &SettingsRecord::IndentSize, FormatDefault("IndentSize")},
    {"CommentPad", &SettingsRecord::CommentPad, FormatDefault("CommentPad")},
    {"FormatInContext", &SettingsRecord::FormatInContext, 0},
    {"FindWrap", &SettingsRecord::FindWrap, 1},
    {"FindWholeWord", &SettingsRecord::FindWholeWord, 0},
    {"FindRegExp", &SettingsRecord::FindRegExp, 0},
    {"AutoIndent", &SettingsRecord::AutoIndent, 1},
    {"ProcedureList", &SettingsRecord::ProcedureList, 0},
};

constexpr const NumberKey* FindNumberKey(std::string_view key) {
    for (const NumberKey& k : kNumberKeys)
        if (key == k.key) return &k;
    return nullptr;
}

// Every option of the engine is kept in the file.
static_assert([] {
    for (const OptionRow& row : kOptionTable)
        if (!FindNumberKey(row.key)) return false;
    return true;
}());

struct GeometryKey {
    const char* key;
    int WindowGeometry::*field;
};
constexpr GeometryKey kGeometryKeys[] = {{"Left", &WindowGeometry::Left},
                                         {"Top", &WindowGeometry::Top},
                                         {"Width", &WindowGeometry::Width},
                                         {"Height", &WindowGeometry::Height}};

constexpr const char* kCustomColorKeys[] = {
    "CustomColorC00", "CustomColorC01", "CustomColorC02", "CustomColorC03",
    "CustomColorC04", "CustomColorC05", "CustomColorC06", "CustomColorC07",
    "CustomColorC08", "CustomColorC09", "CustomColorC10", "CustomColorC11",
    "CustomColorC12", "CustomColorC13", "CustomColorC14", "CustomColorC15"};
static_assert(std::size(kCustomColorKeys) ==
              std::tuple_size_v<decltype(SettingsRecord::CustomColorC)>);

// Every key a load reads, in the order of the tables above: window, text, number, custom colour.
constexpr size_t kTextFirst = std::size(kGeometryKeys);
constexpr size_t kNumberFirst = kTextFirst + std::size(kTextKeys);
constexpr size_t kColorFirst = kNumberFirst + std::size(kNumberKeys);
constexpr size_t kLoadedKeys = kColorFirst + std::size(kCustomColorKeys);

constexpr std::array<const char*, kLoadedKeys> LoadedKeys() {
    std::array<const char*, kLoadedKeys> keys{};
    size_t n = 0;
    for (const GeometryKey& k : kGeometryKeys) keys[n++] = k.key;
    for (const TextKey& k : kTextKeys) keys[n++] = k.key;
    for (const NumberKey& k : kNumberKeys) keys[n++] = k.key;
    for (const char* key : kCustomColorKeys) keys[n++] = key;
    return keys;
}

// The loaded keys in the section's own order, for the one walk of the section that finds them
// all, and where each stands in LoadedKeys().
struct SortedKeys {
    std::array<const char*, kLoadedKeys> keys;
    std::array<size_t, kLoadedKeys> position;
};

const SortedKeys& LoadedKeysSorted() {
    static const SortedKeys sorted = [] {
        const auto keys = LoadedKeys();
        SortedKeys s;
        for (size_t i = 0; i < kLoadedKeys; ++i) s.position[i] = i;
        std::sort(s.position.begin(), s.position.end(),
                  [&](size_t a, size_t b) { return IniNoCase()(keys[a], keys[b]); });
        for (size_t i = 0; i < kLoadedKeys; ++i) s.keys[i] = keys[s.position[i]];
        return s;
    }();
    return sorted;
}

// Cuts UTF-8 text to at most maxUnits UTF-16 units without splitting a character. A byte that
// starts no valid sequence counts as one unit, as its replacement character would.
std::string_view CutToUtf16Units(std::string_view text, size_t maxUnits) {
    // No byte makes more than one unit: a text of no more bytes than units fits whole.
    if (text.size() <= maxUnits) return text;
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = std::max<size_t>(Utf8Length(text, i), 1);
        const size_t needed = Utf16Units(length);
        if (units + needed > maxUnits) break;
        units += needed;
        i += length;
    }
    return text.substr(0, i);
}

// A text as the record takes it from the file: cut to 259 UTF-16 units. The file holds no value
// that ends with blanks (they are dropped on reading), so neither does a cut one; otherwise its
// next save would not read back as it was.
std::string_view CutValue(std::string_view value) {
    std::string_view cut = CutToUtf16Units(value, kMaxTextUnits);
    if (cut.size() < value.size())
        while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.remove_suffix(1);
    return cut;
}

// A line break would end the value in the file and turn the rest into a line of its own.
std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

int ReadNumber(const IniDocument& ini, const char* key, int fallback) {
    const char* value = ini.Get(key);
    return value ? ReadIniNumber(value) : fallback;
}

void ReadFormatKeys(const IniDocument& ini, SettingsRecord& record) {
    for (const OptionRow& row : OptionTable()) {
        const NumberKey& k = *FindNumberKey(row.key);
        record.*k.field = ReadNumber(ini, k.key, k.fallback);
    }
}

bool HoldsNul(const std::string& bytes) {
    return bytes.find('\0') != std::string::npos;
}

} // namespace

int SettingsRecord::*NumberField(std::string_view key) {
    const NumberKey* k = FindNumberKey(key);
    return k ? k->field : nullptr;
}

int SettingsDefault(std::string_view key) {
    const NumberKey* k = FindNumberKey(key);
    return k ? k->fallback : 0;
}

std::string CutSettingText(std::string_view text) {
    return std::string(CutToUtf16Units(text, kMaxTextUnits));
}

bool FitsSettingText(std::string_view text) {
    return CutToUtf16Units(text, kMaxTextUnits).size() == text.size();
}

std::string SettingsFilePath(std::string_view executablePath) {
    const std::filesystem::path program(executablePath);
    std::filesystem::path ini = program.parent_path() / program.stem();
    ini += ".ini";
    return ini.string();
}

void ReadSettings(const IniDocument& ini, std::string_view programFolder, SettingsRecord& record,
                  WindowGeometry& geometry) {
    // The record's strings are assigned in place: a record read again keeps its buffers.
    const SortedKeys& sorted = LoadedKeysSorted();
    std::array<const char*, kLoadedKeys> found;
    ini.GetSorted(sorted.keys.data(), found.data(), kLoadedKeys);
    std::array<const char*, kLoadedKeys> values;
    for (size_t i = 0; i < kLoadedKeys; ++i) values[sorted.position[i]] = found[i];

    auto number = [&](size_t i, int fallback) {
        return values[i] ? ReadIniNumber(values[i]) : fallback;
    };
    const WindowGeometry defaults;
    for (size_t i = 0; i < std::size(kGeometryKeys); ++i)
        geometry.*kGeometryKeys[i].field = number(i, defaults.*kGeometryKeys[i].field);
    for (size_t i = 0; i < std::size(kTextKeys); ++i) {
        const TextKey& k = kTextKeys[i];
        std::string& field = record.*k.field;
        if (const char* value = values[kTextFirst + i]) {
            field.assign(CutValue(value));
        } else if (k.fallback) {
            field.assign(CutValue(k.fallback));
        } else {
            field.assign(programFolder).append("files");
            field += static_cast<char>(std::filesystem::path::preferred_separator);
            field.append("sample.bas");
            field.resize(CutValue(field).size());
        }
    }
    for (size_t i = 0; i < std::size(kNumberKeys); ++i)
        record.*kNumberKeys[i].field = number(kNumberFirst + i, kNumberKeys[i].fallback);
    for (size_t i = 0; i < std::size(kCustomColorKeys); ++i)
        record.CustomColorC[i] = number(kColorFirst + i, 0);
}

void ParseSettings(std::string_view text, std::string_view programFolder, SettingsRecord& record,
                   WindowGeometry& geometry) {
    IniDocument ini;
    ini.Parse(text);
    ReadSettings(ini, programFolder, record, geometry);
}

void LoadSettings(const std::string& iniPath, std::string_view programFolder,
                  SettingsRecord& record, WindowGeometry& geometry) {
    // A missing or unreadable file reads as an empty one: every key takes its default.
    std::string bytes;
    if (ReadWholeFile(iniPath, bytes)) bytes.clear();
    ParseSettings(bytes, programFolder, record, geometry);
}

namespace {

// Every key a save sets, with its value, in the order the save sets them.
void ForEachSavedKey(const SettingsRecord& record, const WindowGeometry* geometry, auto&& set) {
    if (geometry)
        for (const GeometryKey& k : kGeometryKeys) set(k.key, FormatIniNumber(geometry->*k.field));
    for (int index : kTextSaveOrder) {
        const TextKey& k = kTextKeys[index];
        set(k.key, FirstLine(record.*k.field));
    }
    for (const NumberKey& k : kNumberKeys) set(k.key, FormatIniNumber(record.*k.field));
    for (size_t i = 0; i < std::size(kCustomColorKeys); ++i)
        set(kCustomColorKeys[i], FormatIniNumber(record.CustomColorC[i]));
}

} // namespace

void SetSettingsKeys(IniDocument& ini, const SettingsRecord& record,
                     const WindowGeometry* geometry) {
    ForEachSavedKey(record, geometry,
                    [&](const char* key, std::string_view value) { ini.Set(key, value); });
}

std::string SettingsFileText(std::string_view text, const SettingsRecord& record,
                             const WindowGeometry* geometry) {
    if (text.empty()) {
        // A new file: the keys are written straight out, as setting them into an empty
        // document would write them.
        NewIniText out;
        ForEachSavedKey(record, geometry,
                        [&](const char* key, std::string_view value) { out.Add(key, value); });
        return out.Take();
    }
    IniDocument ini;
    ini.Parse(text);
    SetSettingsKeys(ini, record, geometry);
    return ini.Text();
}

std::optional<std::string> SaveSettings(const std::string& iniPath, const SettingsRecord& record,
                                        const WindowGeometry* geometry) {
    // Start from the file as it is now, so that nothing else in it is lost; a file that exists
    // but cannot be read is left alone rather than replaced by the program's keys only.
    std::string bytes;
    if (const auto error = ReadWholeFile(iniPath, bytes)) {
        if (error->code != ENOENT) return error->Message();
    } else if (HoldsNul(bytes)) {
        return iniPath + ": not a text file (holds NUL bytes); left unchanged";
    }
    const std::string text = SettingsFileText(bytes, record, geometry);

    // A settings file made read-only by its user stays as it is.
    if (const auto error = WriteFileAtomically(iniPath, text, {.refuseReadOnly = true}))
        return error->Message();
    return std::nullopt;
}

void ReadFormatSettings(const IniDocument& ini, SettingsRecord& record) {
    ReadFormatKeys(ini, record);
}

std::optional<std::string> LoadFormatSettings(const std::string& iniPath, SettingsRecord& record) {
    std::string bytes;
    if (const auto error = ReadWholeFile(iniPath, bytes)) return error->Message();
    if (HoldsNul(bytes)) return iniPath + ": not a text file (holds NUL bytes)";
    IniDocument ini;
    ini.Parse(bytes);
    ReadFormatKeys(ini, record);
    return std::nullopt;
}
