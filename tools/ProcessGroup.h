// A tool started to be waited for runs with what it starts in turn as one group of processes,
// which can be ended together.
#pragma once

#include <QtGlobal>

class QProcess;

// Set before the start: the process runs in a session and process group of its own, whose
// number is its process id, so that what it starts in turn can be ended with it.
void StartInOwnSession(QProcess& process);

// Asks every process of the group to end (SIGTERM on POSIX); a group that is gone already is no
// failure.
void AskProcessGroupToEnd(qint64 group);
// Ends every process of the group at once (SIGKILL).
void EndProcessGroup(qint64 group);
