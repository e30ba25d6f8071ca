// The part of MappedFile that is the same on every system: the table of mappings, the choice
// between mapping and reading, the read of a file that is not mapped, and the check.
#include "fileio/Descriptor.h"
#include "fileio/MappedFile.h"
#include "fileio/MappedFileParts.h"
#include "fileio/OpenRegular.h"

#include <algorithm>

namespace {

constexpr int kSlots = 256;
constexpr std::size_t kStep = std::size_t{64} << 10;
constinit MappingSlot slots[kSlots];

// The buffer of the ThreadReadBuffer alive on this thread, if any. A pointer: an object with a
// destructor in thread storage is not safe on every system (MinGW's runtime runs such
// destructors after the thread's storage is gone).
thread_local std::string* spare = nullptr;

} // namespace

int TakeMappingSlot(const void* data, std::size_t size) {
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

void FreeMappingSlot(int slot) {
    slots[slot].begin.store(0);
    slots[slot].end.store(0);
    slots[slot].used.store(false);
}

MappingSlot& MappingSlotAt(int slot) {
    return slots[slot];
}

MappingSlot* MappingSlotHolding(std::uintptr_t address) {
    for (MappingSlot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::uintptr_t end = slot.end.load();
        if (begin != 0 && address >= begin && address < end) return &slot;
    }
    return nullptr;
}

ThreadReadBuffer::ThreadReadBuffer() : outer_(spare) {
    spare = &buffer_;
}

ThreadReadBuffer::~ThreadReadBuffer() {
    spare = outer_;
}

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() {
    if (map_) Unmap();
    if (slot_ >= 0) FreeMappingSlot(slot_);
    if (fd_ != kNoHandle) CloseFileHandle(fd_);
    map_ = nullptr;
    mapped_ = 0;
    slot_ = -1;
    fd_ = kNoHandle;
    data_ = nullptr;
    size_ = 0;
    // A buffer no larger than the files that are read rather than mapped is kept for the next.
    if (spare && copy_.capacity() > spare->capacity() && copy_.capacity() <= kMapFrom + 1)
        spare->swap(copy_);
    copy_ = std::string();
}

std::optional<FileError> MappedFile::Verify() const {
    if (slot_ < 0) return std::nullopt; // read whole, and checked then
    FileStamp now;
    if (const int code = StampOfOpen(fd_, now)) return SystemFailure(path_, code);
    if (MappingSlotAt(slot_).torn.load() || now != stamp_)
        return FileError{path_, 0, kFileChangedWhileRead, {}};
    return std::nullopt;
}

std::optional<FileError> MappedFile::ReadOpen(NativeHandle fd) {
    const auto expected = static_cast<std::size_t>(stamp_.size);
    // A file still in use keeps its buffer, so that two at once on one thread each have theirs.
    if (spare) copy_.swap(*spare);
    std::size_t used = 0;
    for (;;) {
        // One byte more than the stamped size, so that a file grown meanwhile shows in this read.
        const std::size_t wanted =
            used < expected ? expected + 1 : used + std::max(used / 2, kStep);
        if (copy_.size() < wanted) copy_.resize(wanted);
        const long long n = ReadSome(fd, copy_.data() + used, copy_.size() - used);
        if (n < 0) return SystemFailure(path_, static_cast<int>(-n));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        // Every byte the file had when it was opened is in: the stamp taken below tells whether
        // it still has those, which a read at its end would not tell any better.
        if (used == expected) break;
    }
    // Another process that truncates, extends or rewrites the file meanwhile leaves bytes that
    // are neither the old file nor the new one.
    FileStamp after;
    if (const int code = StampOfOpen(fd, after)) return SystemFailure(path_, code);
    if (after != stamp_ || used != expected) return FileError{path_, 0, kFileChangedWhileRead, {}};
    data_ = copy_.data();
    size_ = used;
    return std::nullopt;
}

std::optional<FileError> MapWholeFile(const std::string& path, MappedFile& file,
                                      const ReadOptions& options) {
    file.Release();
    file.path_ = path;
    NativeHandle fd = kNoHandle;
    if (auto error = OpenRegularFile(path, options, fd, file.stamp_)) return error;
    const auto size = static_cast<std::size_t>(file.stamp_.size);
    // A small file is cheaper read: a mapping costs more calls, and taking it down again stops
    // every other thread of the process a moment.
    if (size >= kMapFrom && file.MapOpen(fd, size)) return std::nullopt;
    // Not mapped (small, or no mapping to be had): read whole, and checked now.
    auto error = file.ReadOpen(fd);
    CloseFileHandle(fd);
    if (error) file.Release();
    return error;
}
