/*
 * Gives a child process its own session and signals its whole process group.
 */
#include "tools/ProcessGroup.h"

#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace {

void SignalProcessGroup(qint64 group, int signal) {
    // A negative pid addresses a group. The guard keeps out 0, which would signal the caller's own
    // group.
    if (group > 0) kill(static_cast<pid_t>(-group), signal);
}

} // namespace

void StartInOwnSession(QProcess& process) {
    process.setChildProcessModifier([] { setsid(); });
}

void AskProcessGroupToEnd(qint64 group) {
    SignalProcessGroup(group, SIGTERM);
}

void EndProcessGroup(qint64 group) {
    SignalProcessGroup(group, SIGKILL);
}
