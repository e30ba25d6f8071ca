#include "fileio/TemporaryFiles.h"

#include "fileio/PathInfo.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

namespace {

constexpr const char* kMark = ".zorvane-";

// The table the console control handler reads (Ctrl+C, Ctrl+Break, the console closed). The
// handler runs on a thread of its own, so it may wait for a write in place to end.
enum : int { kFree, kClaimed, kReady, kTaken };
constexpr std::size_t kLongestPath = 4096;
struct Slot {
    std::atomic<int> state{kFree};
    char path[kLongestPath];
};
constexpr int kSlots = 256;
Slot slots[kSlots];

std::atomic<int> held{0};
std::atomic<unsigned> serial{0};

BOOL WINAPI OnControl(DWORD) {
    // Windows ends the process a few seconds after a close event in any case.
    while (held.load() != 0) Sleep(10);
    for (Slot& slot : slots) {
        int ready = kReady;
        if (slot.state.compare_exchange_strong(ready, kTaken))
            DeleteFileW(WideOf(slot.path).c_str());
    }
    return FALSE; // the default handler ends the program
}

bool ParseOwner(std::string_view rest, DWORD& pid) {
    const char* end = rest.data() + rest.size();
    unsigned long long value = 0;
    const auto [afterPid, error] = std::from_chars(rest.data(), end, value);
    if (error != std::errc() || afterPid == rest.data() || value == 0 || value > UINT_MAX)
        return false;
    if (afterPid == end || *afterPid != '-' || afterPid + 1 == end) return false;
    for (const char* c = afterPid + 1; c != end; ++c)
        if (*c < '0' || *c > '9') return false;
    pid = static_cast<DWORD>(value);
    return true;
}

bool ProcessEnded(DWORD pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // Access denied: it runs, as another user.
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

} // namespace

std::string TemporaryName(const std::string& folder, const std::string& base) {
    return folder + '.' + base + kMark + std::to_string(GetCurrentProcessId()) + '-' +
           std::to_string(serial.fetch_add(1));
}

void RemoveStaleTemporaries(const std::string& folder) {
    const std::string listed = folder.empty() ? "." : folder;
    {
        static std::mutex mutex;
        static std::map<std::string, std::chrono::steady_clock::time_point> swept;
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard lock(mutex);
        auto [last, first] = swept.try_emplace(listed, now);
        if (!first && now - last->second < std::chrono::seconds(1)) return;
        last->second = now;
    }
    std::vector<FolderEntry> entries;
    ListFolder(listed, entries);
    for (const FolderEntry& entry : entries) {
        const std::string_view name = entry.name;
        const auto mark = name.rfind(kMark);
        DWORD pid = 0;
        if (entry.kind != PathKind::Regular || !name.starts_with('.') ||
            mark == std::string_view::npos || mark < 2 ||
            !ParseOwner(name.substr(mark + std::strlen(kMark)), pid) || !ProcessEnded(pid))
            continue;
        DeleteFileW(WideOf(folder + entry.name).c_str());
    }
}

SignalRemoval::SignalRemoval(const std::string& path) {
    if (path.size() >= kLongestPath) return;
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
    int ready = kReady;
    slots[slot_].state.compare_exchange_strong(ready, kFree);
    slot_ = -1;
}

SignalsHeld::SignalsHeld() {
    held.fetch_add(1);
}

SignalsHeld::~SignalsHeld() {
    held.fetch_sub(1);
}

void RemoveTemporariesOnSignals() {
    SetConsoleCtrlHandler(OnControl, TRUE);
}
