/*
 * Moves numbers between the settings record and the engine's options by walking the option table,
 * where a row's key leads to the record's field and its set and get reach the option.
 */
#include "settings/FormatSettings.h"

FormatOptions FormatOptionsFrom(const SettingsRecord& s) {
    FormatOptions o;
    for (const OptionRow& row : OptionTable()) row.set(o, RecordValue(s, row));
    return o;
}

void StoreFormatOptions(const FormatOptions& o, SettingsRecord& s) {
    for (const OptionRow& row : OptionTable()) RecordValue(s, row) = row.get(o);
}

int& RecordValue(SettingsRecord& s, const OptionRow& row) {
    // NumberField gives a null member pointer for an unknown key, so a row's key must be among the
    // settings' number keys.
    return s.*NumberField(row.key);
}

int RecordValue(const SettingsRecord& s, const OptionRow& row) {
    return s.*NumberField(row.key);
}

void ResetFormatSettings(SettingsRecord& s) {
    for (const OptionRow& row : OptionTable()) RecordValue(s, row) = row.Default();
    s.RemoveBlanks = SettingsDefault("RemoveBlanks");
}

std::string OutOfRangeReason(const OptionRow& row, std::string_view value, bool belowRange) {
    return std::string(row.key) + " is " + std::string(value) +
           (belowRange ? ", less than " : ", more than ") +
           std::to_string(belowRange ? row.least : row.most) + " (range " + RangeText(row) + ")";
}
