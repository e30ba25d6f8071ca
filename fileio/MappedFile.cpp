#include "fileio/MappedFile.h"

#include "fileio/MappedFileParts.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// A page of a mapping past the end of a file that was truncated meanwhile raises SIGBUS when
// read. The handler puts zero pages there from the faulting page to the mapping's end and marks
// the mapping torn; the read then goes on.
struct sigaction previousBus {};

void OnBus(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (MappingSlot* slot = MappingSlotHolding(address)) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = address & ~(page - 1);
        const std::uintptr_t end = slot->end.load();
        void* zero = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zero != MAP_FAILED) {
            slot->torn.store(true);
            return;
        }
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

} // namespace

void CloseFileHandle(int fd) {
    close(fd);
}

bool MappedFile::MapOpen(int fd, std::size_t size) {
    InstallBusHandler();
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) return false;
    slot_ = TakeMappingSlot(map, size);
    if (slot_ < 0) {
        munmap(map, size);
        return false;
    }
    madvise(map, size, MADV_SEQUENTIAL);
    fd_ = fd;
    map_ = map;
    mapped_ = size;
    data_ = static_cast<const char*>(map);
    size_ = size;
    return true;
}

void MappedFile::Unmap() {
    munmap(map_, mapped_);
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
