#include "fileio/TemporaryFiles.h"

#include "fileio/TemporaryRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>

namespace {

// Every path the system takes fits the table.
static_assert(PATH_MAX <= kLongestRegisteredPath);

std::atomic<int> held{0};    // SignalsHeld alive
std::atomic<int> pending{0}; // a signal that came while they were

void Unlink(const char* path) {
    unlink(path);
}

// Only lock-free atomics, unlink, signal and raise: it runs in the handler.
void EndBy(int signal) {
    RemoveRegisteredTemporaries(Unlink);
    // Inside the handler the signal is blocked: it takes effect, with its default action, once
    // the handler returns.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void OnSignal(int signal) {
    const int saved = errno;
    pending.store(signal);
    if (held.load() == 0) EndBy(signal);
    errno = saved;
}

bool ProcessEnded(pid_t pid) {
    // EPERM: it runs, as another user.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::uint64_t ThisProcessId() {
    return static_cast<std::uint64_t>(getpid());
}

void RemoveStaleTemporaries(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                            closedir);
    if (!dir) return;
    if (struct stat st{}; fstat(dirfd(dir.get()), &st) == 0 &&
                          SweptLately(folder, static_cast<std::uint64_t>(st.st_dev),
                                      static_cast<std::uint64_t>(st.st_ino)))
        return;
    const uid_t user = geteuid();
    while (const dirent* entry = readdir(dir.get())) {
        const auto pid = TemporaryOwner(entry->d_name, INT_MAX);
        if (!pid || !ProcessEnded(static_cast<pid_t>(*pid))) continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || (user != 0 && st.st_uid != user)) continue;
        unlinkat(dirfd(dir.get()), entry->d_name, 0);
    }
}

SignalsHeld::SignalsHeld() {
    held.fetch_add(1);
}

SignalsHeld::~SignalsHeld() {
    if (held.fetch_sub(1) == 1)
        if (const int signal = pending.load()) EndBy(signal);
}

void RemoveTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // One handler at a time; a held signal lets interrupted calls go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal ignored by whoever started the program (nohup) stays ignored.
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}
