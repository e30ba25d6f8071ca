// The settings record and its load and save through the INI file.
#include "settings/Settings.h"

#include "bytes/Utf8.h"
#include "fileio/AtomicWrite.h"
#include "fileio/ReadFile.h"
#include "format/OptionTable.h"
#include "settings/IniDocument.h"

#include <algorithm>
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

std::string CustomColorKey(int i) {
    std::string key = "CustomColorC00";
    key[12] = static_cast<char>('0' + i / 10);
    key[13] = static_cast<char>('0' + i % 10);
    return key;
}

// Cuts UTF-8 text to at most maxUnits UTF-16 units without splitting a character. A byte that
// starts no valid sequence counts as one unit, as its replacement character would.
std::string CutToUtf16Units(std::string_view text, size_t maxUnits) {
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = std::max<size_t>(Utf8Length(text, i), 1);
        const size_t needed = Utf16Units(length);
        if (units + needed > maxUnits) break;
        units += needed;
        i += length;
    }
    return std::string(text.substr(0, i));
}

// A text as the record takes it from the file: cut to 259 UTF-16 units. The file holds no value
// that ends with blanks (they are dropped on reading), so neither does a cut one; otherwise its
// next save would not read back as it was.
std::string CutValue(std::string_view value) {
    std::string cut = CutToUtf16Units(value, kMaxTextUnits);
    if (cut.size() < value.size())
        while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.pop_back();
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
    return CutToUtf16Units(text, kMaxTextUnits);
}

bool FitsSettingText(std::string_view text) {
    return CutSettingText(text).size() == text.size();
}

std::string SettingsFilePath(std::string_view executablePath) {
    const std::filesystem::path program(executablePath);
    std::filesystem::path ini = program.parent_path() / program.stem();
    ini += ".ini";
    return ini.string();
}

void ParseSettings(std::string_view text, std::string_view programFolder, SettingsRecord& record,
                   WindowGeometry& geometry) {
    IniDocument ini;
    ini.Parse(text);

    const WindowGeometry defaults;
    for (const GeometryKey& k : kGeometryKeys)
        geometry.*k.field = ReadNumber(ini, k.key, defaults.*k.field);

    const std::string defaultFileName =
        std::string(programFolder) + "files" +
        static_cast<char>(std::filesystem::path::preferred_separator) + "sample.bas";
    for (const TextKey& k : kTextKeys) {
        const char* value = ini.Get(k.key);
        record.*k.field = CutValue(value ? value : k.fallback ? k.fallback : defaultFileName);
    }
    for (const NumberKey& k : kNumberKeys) record.*k.field = ReadNumber(ini, k.key, k.fallback);
    for (int i = 0; i < 16; ++i)
        record.CustomColorC[i] = ReadNumber(ini, CustomColorKey(i).c_str(), 0);
}

void LoadSettings(const std::string& iniPath, std::string_view programFolder,
                  SettingsRecord& record, WindowGeometry& geometry) {
    // A missing or unreadable file reads as an empty one: every key takes its default.
    std::string bytes;
    if (ReadWholeFile(iniPath, bytes)) bytes.clear();
    ParseSettings(bytes, programFolder, record, geometry);
}

std::string SettingsFileText(std::string_view text, const SettingsRecord& record,
                             const WindowGeometry* geometry) {
    IniDocument ini;
    ini.Parse(text);
    if (geometry)
        for (const GeometryKey& k : kGeometryKeys)
            ini.Set(k.key, FormatIniNumber(geometry->*k.field));
    for (int index : kTextSaveOrder) {
        const TextKey& k = kTextKeys[index];
        ini.Set(k.key, FirstLine(record.*k.field));
    }
    for (const NumberKey& k : kNumberKeys) ini.Set(k.key, FormatIniNumber(record.*k.field));
    for (int i = 0; i < 16; ++i)
        ini.Set(CustomColorKey(i).c_str(), FormatIniNumber(record.CustomColorC[i]));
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
