/*
 * Builds and parses the names of temporaries, remembers when a folder was last swept, and keeps a
 * fixed table of paths for the handler to remove. A SignalRemoval takes a slot from free through
 * claimed to ready. Release then moves it back to free, or RemoveRegisteredTemporaries moves it to
 * taken; both start from ready by compare-exchange, so just one of them wins the slot.
 */
#include "fileio/TemporaryRegistry.h"

#include "fileio/TemporaryFiles.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// The table the handler reads. A slot is claimed, filled, then marked ready; the handler takes
// only ready slots, so it never reads a path while it is written.
enum : int { kFree, kClaimed, kReady, kTaken };
struct Slot {
    std::atomic<int> state{kFree};
    char path[kLongestRegisteredPath]{};
};
constexpr int kSlots = 256;
// Constant-initialised: the table stays untouched zero pages until a temporary is registered.
constinit Slot slots[kSlots];

std::atomic<unsigned> serial{0};

static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

// Nothing is put between folder and the dot, so folder brings its own trailing separator: "src/"
// and "a.bas" in process 42 give "src/.a.bas.zorvane-42-0" on the first call.
std::string TemporaryName(const std::string& folder, const std::string& base) {
    return folder + '.' + base + std::string(kTemporaryMark) + std::to_string(ThisProcessId()) +
           '-' + std::to_string(serial.fetch_add(1));
}

std::optional<std::uint64_t> TemporaryOwner(std::string_view name, std::uint64_t largestId) {
    // The last mark counts, since BASE may hold the mark itself.
    const auto mark = name.rfind(kTemporaryMark);
    // ".BASE" before the mark, BASE not empty.
    if (!name.starts_with('.') || mark == std::string_view::npos || mark < 2) return std::nullopt;
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const char* end = rest.data() + rest.size();
    std::uint64_t value = 0;
    const auto [afterPid, error] = std::from_chars(rest.data(), end, value);
    // A number too large for 64 bits arrives here as an error, not as a wrapped value.
    if (error != std::errc() || afterPid == rest.data() || value == 0 || value > largestId)
        return std::nullopt;
    if (afterPid == end || *afterPid != '-' || afterPid + 1 == end) return std::nullopt;
    for (const char* c = afterPid + 1; c != end; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    return value;
}

std::string KeptName(const std::string& temporary) {
    std::string kept = temporary;
    // With "kept-" where the digits would start, TemporaryOwner finds no number and returns
    // nothing. The name passed in must hold the mark.
    kept.insert(temporary.rfind(kTemporaryMark) + kTemporaryMark.size(), "kept-");
    return kept;
}

bool SweptLately(const std::string& folder, std::uint64_t device, std::uint64_t inode) {
    static std::mutex mutex;
    using Folder = std::tuple<std::string, std::uint64_t, std::uint64_t>;
    static std::map<Folder, std::chrono::steady_clock::time_point> swept;
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(mutex);
    auto [last, first] = swept.try_emplace(Folder{folder, device, inode}, now);
    // Returning here leaves the stored time alone, so the second runs from the last counted sweep
    // and frequent calls cannot put the next one off forever.
    if (!first && now - last->second < std::chrono::seconds(1)) return true;
    last->second = now;
    return false;
}

void RemoveRegisteredTemporaries(void (*remove)(const char* path)) {
    for (Slot& slot : slots) {
        int ready = kReady;
        if (slot.state.compare_exchange_strong(ready, kTaken)) remove(slot.path);
    }
}

SignalRemoval::SignalRemoval(const std::string& path) {
    if (path.size() >= kLongestRegisteredPath) return;
    for (int i = 0; i < kSlots; ++i) {
        int free = kFree;
        if (!slots[i].state.compare_exchange_strong(free, kClaimed)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        // Must follow the copy: from this store on the handler may read the path.
        slots[i].state.store(kReady);
        slot_ = i;
        return;
    }
}

SignalRemoval& SignalRemoval::operator=(SignalRemoval&& other) noexcept {
    if (this != &other) {
        // Without this the slot held so far would stay ready with no owner to free it.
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
