#include "fileio/MappedFile.h"

#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// The views in use, for the exception handler. Windows keeps a mapped file from being truncated,
// but a file on a network share or a removable disk can still go away under a view: reading it
// then raises EXCEPTION_IN_PAGE_ERROR. The handler puts zero pages where the view was and marks
// it torn; the read goes on, and Verify fails.
struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> torn{false};
    std::atomic<bool> used{false};
};
constexpr int kSlots = 256;
Slot slots[kSlots];

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const auto address = static_cast<std::uintptr_t>(record.ExceptionInformation[1]);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::uintptr_t end = slot.end.load();
        if (begin == 0 || address < begin || address >= end) continue;
        bool expected = false;
        if (!slot.torn.compare_exchange_strong(expected, true)) return EXCEPTION_CONTINUE_EXECUTION;
        void* base = reinterpret_cast<void*>(begin);
        UnmapViewOfFile(base);
        if (!VirtualAlloc(base, end - begin, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY))
            return EXCEPTION_CONTINUE_SEARCH;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] { AddVectoredExceptionHandler(1, OnException); });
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

// A view of the whole file, or nullptr (an empty file, no room for the view).
void* MapView(HANDLE file, std::size_t size) {
    const HANDLE section = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!section) return nullptr;
    void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, size);
    // The view keeps the section alive.
    CloseHandle(section);
    return view;
}

} // namespace

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() {
    if (map_) {
        if (slot_ >= 0 && slots[slot_].torn.load())
            VirtualFree(map_, 0, MEM_RELEASE);
        else
            UnmapViewOfFile(map_);
    }
    if (slot_ >= 0) {
        slots[slot_].begin.store(0);
        slots[slot_].end.store(0);
        slots[slot_].used.store(false);
    }
    if (fd_) CloseHandle(fd_);
    map_ = nullptr;
    mapped_ = 0;
    slot_ = -1;
    fd_ = kNoHandle;
    data_ = nullptr;
    size_ = 0;
    copy_ = std::string();
}

std::optional<FileError> MappedFile::Verify() const {
    if (slot_ < 0) return std::nullopt; // read whole, and checked then
    FileStamp now;
    if (const int code = StampOfOpen(fd_, now)) return SystemFailure(path_, code);
    if (slots[slot_].torn.load() || now != stamp_)
        return FileError{path_, 0, kFileChangedWhileRead, {}};
    return std::nullopt;
}

std::optional<FileError> MapWholeFile(const std::string& path, MappedFile& file,
                                      const ReadOptions& options) {
    file.Release();
    file.path_ = path;
    NativeHandle fd = kNoHandle;
    if (auto error = OpenRegularFile(path, options, fd, file.stamp_)) return error;
    const auto size = static_cast<std::size_t>(file.stamp_.size);
    if (size >= kMapFrom) {
        InstallHandler();
        if (void* view = MapView(fd, size)) {
            file.slot_ = TakeSlot(view, size);
            if (file.slot_ < 0) {
                UnmapViewOfFile(view);
            } else {
                file.fd_ = fd;
                file.map_ = view;
                file.mapped_ = size;
                file.data_ = static_cast<const char*>(view);
                file.size_ = size;
                return std::nullopt;
            }
        }
    }
    // Not mapped (small, or no view to be had): read whole, and checked now.
    auto error = ReadOpenFile(path, fd, file.stamp_, file.copy_);
    CloseHandle(fd);
    if (error) {
        file.copy_ = std::string();
        return error;
    }
    file.data_ = file.copy_.data();
    file.size_ = file.copy_.size();
    return std::nullopt;
}

int ReadStreamToEnd(NativeHandle fd, MappedFile& file) {
    file.Release();
    if (const int code = ReadToEnd(fd, file.copy_)) {
        file.Release();
        return code;
    }
    file.data_ = file.copy_.data();
    file.size_ = file.copy_.size();
    return 0;
}
