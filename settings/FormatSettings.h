// The formatting keys of the settings record as the engine's options, and back, through the
// option table.
#pragma once

#include "format/Format.h"
#include "format/OptionTable.h"
#include "settings/Settings.h"

#include <string>
#include <string_view>

FormatOptions FormatOptionsFrom(const SettingsRecord& s);
void StoreFormatOptions(const FormatOptions& o, SettingsRecord& s);

// The record's number field of a key of the option table.
int& RecordValue(SettingsRecord& s, const OptionRow& row);
int RecordValue(const SettingsRecord& s, const OptionRow& row);

// Ctrl+R: the engine's options back to their defaults, and Plain's RemoveBlanks to its own.
void ResetFormatSettings(SettingsRecord& s);

// Why a value of a settings file is out of the row's range, as the files' errors say it:
// "IndentSize is -1, less than 0 (range 0 to 100)". value is the number as the file holds it.
std::string OutOfRangeReason(const OptionRow& row, std::string_view value, bool belowRange);
