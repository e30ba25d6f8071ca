// The settings report of the Settings button.
#pragma once

#include <string>

struct SettingsRecord;

// The report, lines ended by CR LF, an empty line after the third, no break after the last.
std::string SettingsReportText(const SettingsRecord& s);

// Shows the report of AppSettings in an application-modal information box captioned "Settings".
void ShowReport();
