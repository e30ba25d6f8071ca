// The numbered error box of the tool commands: "Error  53 File not found" and the like, and the
// mapping of the system's failures onto those numbers.
#pragma once

#include <QString>

class QWidget;

// The number of a failed file or folder operation for the system's error code (errno; 0 for a
// reason of our own, such as a file that is not a regular file). folderMissing tells a missing
// file in an existing folder (53) from a path whose folder is missing (76).
int ErrorNumber(int code, bool folderMissing);
// The number of a program that could not be started: missing (53, or 76 when its folder is
// missing), a folder (75), a FIFO or a device (54), not executable (70), or refused by the
// system for another reason (5).
int StartErrorNumber(const QString& program);
// Whether the folder part of path does not name an existing folder.
bool FolderMissing(const QString& path);

// "File not found" for 53, and so on; "" for a number outside the table.
QString ErrorDescription(int number);
// "Error ", the number as number text (a space before it), a space and the description:
// "Error  53 File not found".
QString ErrorMessage(int number);

// The error box: the message, an OK button, no icon, modal; explanation, when given, says below
// the message why the step failed.
void ShowToolError(QWidget* owner, const QString& caption, int number,
                   const QString& explanation = {});
