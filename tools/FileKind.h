// What kind of file a path names, as the system tells it, without opening anything.
#pragma once

#include <QString>

enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, Other };

// The kind of what path names, symbolic links followed; Missing when nothing can be found there.
FileKind KindOfPath(const QString& path);
