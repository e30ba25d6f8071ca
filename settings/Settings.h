// The one settings record of the program and its INI file (section "All").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Every persistent value; field names are the INI keys. Colours are 0x00BBGGRR.
struct SettingsRecord {
    std::string FileName;
    std::string FileExt;
    std::string FontName;
    std::string SearchTermD;
    std::string ReplaceTermD;
    std::string PathIDE;
    std::string PathCompiler;
    std::string PathIncludePB;
    std::string PathIncludeVM;
    // The files opened last, the latest first; empty where there are fewer.
    std::string Recent1, Recent2, Recent3, Recent4, Recent5, Recent6, Recent7, Recent8;
    int UseVelmont = 0;
    int FontSize = 0;
    int FontAttr = 0;
    int TBH = 0;
    int SciMargin = 0;
    int LastGoTo = 0;
    int ColorKeyWord = 0;
    int ColorString = 0;
    int ColorComment = 0;
    int ColorOperator = 0;
    int ColorNumber = 0;
    int MiniBar = 0;
    int ToolbarText = 0;
    int ManageBlankLines = 0;
    int StdComment = 0;
    int RemoveBlanks = 0;
    int procB = 0;
    int maxB = 0;
    int IndentSize = 0;
    int CommentPad = 0;
    int FormatInContext = 0; // a selection is formatted as it sits in the document
    // The Find dialog's check boxes.
    int FindWrap = 0;
    int FindWholeWord = 0;
    int FindRegExp = 0;
    int AutoIndent = 0;    // Enter keeps the indentation and follows the blocks
    int ProcedureList = 0; // the procedure list is shown beside the editor
    std::array<int, 16> CustomColorC{};

    bool operator==(const SettingsRecord&) const = default;
};

// The global record the window's commands read and change.
extern SettingsRecord AppSettings;

// The main window's outer rectangle in screen pixels (keys "Left", "Top", "Width", "Height").
struct WindowGeometry {
    int Left = 200;
    int Top = 200;
    int Width = 1030;
    int Height = 500;

    bool operator==(const WindowGeometry&) const = default;
};

// The record's field of a number key ("IndentSize" gives &SettingsRecord::IndentSize), nullptr
// for a key that is none; and the key's default when it is missing from the file (0 for none).
int SettingsRecord::*NumberField(std::string_view key);
int SettingsDefault(std::string_view key);

// The settings file of a program: its folder, its file name without extension, ".ini".
std::string SettingsFilePath(std::string_view executablePath);

// "get": fills record and geometry from the file (defaults for missing keys; a missing file gives
// every default). programFolder (with its trailing separator) prefixes the default FileName.
void LoadSettings(const std::string& iniPath, std::string_view programFolder,
                  SettingsRecord& record, WindowGeometry& geometry);

// The load from the file's text: what LoadSettings does once it has the bytes.
void ParseSettings(std::string_view text, std::string_view programFolder, SettingsRecord& record,
                   WindowGeometry& geometry);

// The text a save writes: text (the file as it stands, or empty) with every key of record set
// (the four window keys only when geometry is given) and everything else kept.
std::string SettingsFileText(std::string_view text, const SettingsRecord& record,
                             const WindowGeometry* geometry);

// "save": writes every key (the four window keys only when geometry is given) atomically, keeping
// whatever else the file holds. Returns an error text naming the path and the reason on failure.
std::optional<std::string> SaveSettings(const std::string& iniPath, const SettingsRecord& record,
                                        const WindowGeometry* geometry);

// Reads only the formatter keys of FILE (section "All"), with the defaults for missing keys.
// Fills the fields of the option table's keys (format/OptionTable.h); the other fields are left
// as they are. Values are read as the window reads them and not checked against the ranges. Unlike
// LoadSettings, a missing or unreadable file is an error: the user named it. Returns an error text
// naming the path and the reason on failure.
std::optional<std::string> LoadFormatSettings(const std::string& iniPath, SettingsRecord& record);

class IniDocument;
// The same keys from a file already parsed.
void ReadFormatSettings(const IniDocument& ini, SettingsRecord& record);

// ParseSettings and SettingsFileText after the text is parsed: the load from the parsed file,
// and the save's setting of every key in it (ini.Text() is then the text to write).
void ReadSettings(const IniDocument& ini, std::string_view programFolder, SettingsRecord& record,
                  WindowGeometry& geometry);
void SetSettingsKeys(IniDocument& ini, const SettingsRecord& record,
                     const WindowGeometry* geometry);

// A text value cut to the 259 UTF-16 units a text setting holds, without splitting a character.
std::string CutSettingText(std::string_view text);
// Whether text comes back whole from a text setting: CutSettingText would keep all of it.
bool FitsSettingText(std::string_view text);

// Number text of the file: " 200" when not negative, "-7" when negative.
std::string FormatIniNumber(int value);
// Reads a number as the file's values are read: leading blanks skipped, stops at the first
// character that cannot continue it, no number reads 0, rounded half to even, 32-bit.
int ReadIniNumber(std::string_view text);
// ReadIniNumber in two steps: the number as read, sign and fraction kept (no number reads 0, too
// large reads as infinity), for tests the rounding must not decide; then the rounding, half to
// even and clamped to 32 bits (not a number gives 0).
double ReadIniValue(std::string_view text);
int RoundIniNumber(double value);
