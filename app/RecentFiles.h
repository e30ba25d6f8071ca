// The files opened last (at most eight, the latest first), kept in the settings file and offered
// at the end of the Open button's drop-down.
#pragma once

#include <string>
#include <vector>

class MainWindow;
struct SettingsRecord;

inline constexpr std::size_t kMostRecentFiles = 8;

std::vector<std::string> RecentFiles(const SettingsRecord& s);
void SetRecentFiles(SettingsRecord& s, const std::vector<std::string>& files);
// path first, once, and the list cut to its eight.
void RememberRecentFile(SettingsRecord& s, const std::string& path);

// Keeps the list with the document's file and shows it in the Open drop-down each time it opens.
void SetUpRecentFiles(MainWindow& w);
// Opens a file of the list as Open does; a file that is gone is taken off the list and the user
// is told.
void OpenRecentFile(MainWindow& w, const std::string& path);
