#include "fileio/MappedFile.h"

#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// The mappings in use, for the SIGBUS handler: a page of a mapping past the end of a file that
// was truncated meanwhile raises SIGBUS when read. The handler puts zero pages there from the
// faulting page to the mapping's end and marks the mapping torn; the read then goes on.
struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> torn{false};
    std::atomic<bool> used{false};
};
constexpr int kSlots = 256;
Slot slots[kSlots];
struct sigaction previousBus {};

void OnBus(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::uintptr_t end = slot.end.load();
        if (begin == 0 || address < begin || address >= end) continue;
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = address & ~(page - 1);
        void* zero = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zero == MAP_FAILED) break;
        slot.torn.store(true);
        return;
    }
    // Not one of ours: whatever handled SIGBUS before does.
    if (previousBus.sa_flags & SA_SIGINFO) {
        previousBus.sa_sigaction(signal, info, context);
        return;
    }
    sigaction(SIGBUS, &previousBus, nullptr);
    if (previousBus.sa_handler != SIG_DFL && previousBus.sa_handler != SIG_IGN)
        previousBus.sa_handler(signal);
}

void InstallBusHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBus;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousBus);
    });
}

int TakeSlot(const void* data, std::size_t size) {
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!slots[i].used.compare_exchange_strong(expected, true)) continue;
        slots[i].torn.store(false);
        slots[i].end.store(reinterpret_cast<std::uintptr_t>(data) + size);
        slots[i].begin.store(reinterpret_cast<std::uintptr_t>(data));
        return i;
    }
    return -1;
}

} // namespace

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() {
    if (map_) munmap(map_, mapped_);
    if (slot_ >= 0) {
        slots[slot_].begin.store(0);
        slots[slot_].end.store(0);
        slots[slot_].used.store(false);
    }
    if (fd_ >= 0) close(fd_);
    map_ = nullptr;
    mapped_ = 0;
    slot_ = -1;
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
    copy_ = std::string();
}

std::optional<FileError> MappedFile::Verify() const {
    if (slot_ < 0) return std::nullopt; // read whole, and checked then
    struct stat now {};
    if (fstat(fd_, &now) != 0) return SystemFailure(path_, errno);
    if (slots[slot_].torn.load() || StampOf(now) != stamp_)
        return FileError{path_, 0, kFileChangedWhileRead, {}};
    return std::nullopt;
}

std::optional<FileError> MapWholeFile(const std::string& path, MappedFile& file,
                                      const ReadOptions& options) {
    file.Release();
    file.path_ = path;
    int fd = -1;
    if (auto error = OpenRegularFile(path, options, fd, file.stamp_)) return error;
    const auto size = static_cast<std::size_t>(file.stamp_.size);
    // A small file is cheaper copied: a mapping costs more calls, and taking it down again stops
    // every other thread of the process a moment.
    if (size >= kMapFrom) {
        InstallBusHandler();
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED) {
            file.slot_ = TakeSlot(map, size);
            if (file.slot_ < 0) {
                munmap(map, size);
            } else {
                madvise(map, size, MADV_SEQUENTIAL);
                file.fd_ = fd;
                file.map_ = map;
                file.mapped_ = size;
                file.data_ = static_cast<const char*>(map);
                file.size_ = size;
                return std::nullopt;
            }
        }
    }
    // Not mapped (small, or a file system without mappings): read whole, and checked now.
    auto error = ReadOpenFile(path, fd, file.stamp_, file.copy_);
    close(fd);
    if (error) {
        file.copy_ = std::string();
        return error;
    }
    file.data_ = file.copy_.data();
    file.size_ = file.copy_.size();
    return std::nullopt;
}

int ReadStreamToEnd(int fd, MappedFile& file) {
    file.Release();
    // Pages are taken from the system as the bytes arrive; growing moves the pages, not the bytes.
    std::size_t capacity = std::size_t{1} << 20;
    void* map = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return errno;
    file.map_ = map;
    file.mapped_ = capacity;
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            void* grown = mremap(file.map_, capacity, 2 * capacity, MREMAP_MAYMOVE);
            if (grown == MAP_FAILED) {
                const int error = errno;
                file.Release();
                return error;
            }
            capacity *= 2;
            file.map_ = grown;
            file.mapped_ = capacity;
        }
        const ssize_t n = read(fd, static_cast<char*>(file.map_) + used, capacity - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            file.Release();
            return error;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    file.data_ = static_cast<const char*>(file.map_);
    file.size_ = used;
    return 0;
}
