// Where the program finds its data files and keeps its settings and work folder, decided once at
// start-up from where its files/ folder is.
//
//   Portable: files/ beside the executable (the build folder, an unpacked folder). The settings
//             file and the work folder stand beside the program too.
//   Installed: files/ in ../share/zorvane/ (cmake --install, the Debian package). The program's
//             folder is not the user's to write, so the settings file lives in the user's
//             settings folder (~/.config/zorvane/) and the work folder in the user's data folder
//             (~/.local/share/zorvane/), also for root.
#pragma once

#include <QString>

#include <string>

struct ProgramPaths {
    bool installed = false;
    // Holds files/ (keywords, sample, help); with its trailing separator.
    std::string programFolder;
    // The settings file.
    std::string iniPath;
    // Holds the work folder "tempfiles" and is the tools' current folder; trailing separator.
    std::string workBase;
};

// For the executable at exePath. The user's folders come from QStandardPaths, so the application
// name must be set before (QCoreApplication::setApplicationName).
ProgramPaths FindProgramPaths(const QString& exePath);
