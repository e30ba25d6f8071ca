#include "fileio/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

namespace {

constexpr const char* kMark = ".zorvane-";

// The table the signal handler reads. A slot is claimed, filled, then marked ready; the handler
// takes only ready slots, so it never reads a path while it is written. Only lock-free atomics
// and unlink are used in the handler.
enum : int { kFree, kClaimed, kReady, kTaken };
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
constexpr int kSlots = 256;
Slot slots[kSlots];

std::atomic<int> held{0};    // SignalsHeld alive
std::atomic<int> pending{0}; // a signal that came while they were
std::atomic<unsigned> serial{0};

static_assert(std::atomic<int>::is_always_lock_free);

void RemoveRegistered() {
    for (Slot& slot : slots) {
        int ready = kReady;
        if (slot.state.compare_exchange_strong(ready, kTaken)) unlink(slot.path);
    }
}

void EndBy(int signal) {
    RemoveRegistered();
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

// "PID-N" with PID a process id.
bool ParseOwner(std::string_view rest, pid_t& pid) {
    const char* end = rest.data() + rest.size();
    long long value = 0;
    const auto [afterPid, error] = std::from_chars(rest.data(), end, value);
    if (error != std::errc() || afterPid == rest.data() || value <= 0 || value > INT_MAX)
        return false;
    if (afterPid == end || *afterPid != '-' || afterPid + 1 == end) return false;
    for (const char* c = afterPid + 1; c != end; ++c)
        if (*c < '0' || *c > '9') return false;
    pid = static_cast<pid_t>(value);
    return true;
}

bool ProcessEnded(pid_t pid) {
    // EPERM: it runs, as another user.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::string TemporaryName(const std::string& folder, const std::string& base) {
    return folder + '.' + base + kMark + std::to_string(getpid()) + '-' +
           std::to_string(serial.fetch_add(1));
}

void RemoveStaleTemporaries(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                            closedir);
    if (!dir) return;
    if (struct stat st{}; fstat(dirfd(dir.get()), &st) == 0) {
        static std::mutex mutex;
        using Folder = std::tuple<std::string, dev_t, ino_t>;
        static std::map<Folder, std::chrono::steady_clock::time_point> swept;
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard lock(mutex);
        auto [last, first] = swept.try_emplace(Folder{folder, st.st_dev, st.st_ino}, now);
        if (!first && now - last->second < std::chrono::seconds(1)) return;
        last->second = now;
    }
    const uid_t user = geteuid();
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        const auto mark = name.rfind(kMark);
        pid_t pid = 0;
        // ".BASE" before the mark, BASE not empty.
        if (!name.starts_with('.') || mark == std::string_view::npos || mark < 2 ||
            !ParseOwner(name.substr(mark + std::strlen(kMark)), pid) || !ProcessEnded(pid))
            continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || (user != 0 && st.st_uid != user)) continue;
        unlinkat(dirfd(dir.get()), entry->d_name, 0);
    }
}

SignalRemoval::SignalRemoval(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int free = kFree;
        if (!slots[i].state.compare_exchange_strong(free, kClaimed)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kReady);
        slot_ = i;
        return;
    }
}

SignalRemoval& SignalRemoval::operator=(SignalRemoval&& other) noexcept {
    if (this != &other) {
        Release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void SignalRemoval::Release() {
    if (slot_ < 0) return;
    // A slot the handler took stays taken: the program is ending.
    int ready = kReady;
    slots[slot_].state.compare_exchange_strong(ready, kFree);
    slot_ = -1;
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
