// Starting the tools and the built program as processes of their own, never through a shell:
// the program path is one argument and each argument reaches the program as it is. (A tool that
// is waited for is ended with what it started: tools/ProcessGroup.h.)
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Why a program did not start: the number of the error box and, where the number alone does not
// say it, a sentence on the cause.
struct StartFailure {
    int number = 0;
    QString explanation;
};

// What path names when that is there but is no regular file ("a folder", "a FIFO (named pipe)",
// "a device", ...), following links; "" for a regular file and for nothing at all. Found
// without opening anything.
QString SpecialFileKind(const QString& path);

// Whether the file starts as a Windows program does (the "MZ" of an .exe). Only a regular file
// is opened and read: a FIFO would hold the open until someone writes to it, and a device may
// act on being opened.
bool IsWindowsProgram(const QString& path);

// The failure of a tool the user chose (the IDE, the compiler) that did not start, for the
// system's reason; the explanation names the tool's path. A Windows program chosen as the tool
// itself is pointed to the Wine wrapper.
StartFailure ToolStartFailure(const QString& program, const QString& reason);

// Starts program with arguments in folder and does not wait for it.
std::optional<StartFailure> StartDetached(const QString& program, const QStringList& arguments,
                                          const QString& folder);

// The program a compile built, started in folder: itself when it is a program of this system,
// through wine (found on the PATH) when it is a Windows program.
std::optional<StartFailure> StartBuiltProgram(const QString& program, const QString& folder);
