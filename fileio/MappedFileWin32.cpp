#include "fileio/MappedFile.h"

#include "fileio/Descriptor.h"
#include "fileio/MappedFileParts.h"

#include <windows.h>

#include <cstdint>
#include <mutex>

namespace {

// Windows keeps a mapped file from being truncated, but a file on a network share or a removable
// disk can still go away under a view: reading it then raises EXCEPTION_IN_PAGE_ERROR. The
// handler puts zero pages where the view was and marks it torn; the read goes on, and Verify
// fails.
LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const auto address = static_cast<std::uintptr_t>(record.ExceptionInformation[1]);
    MappingSlot* slot = MappingSlotHolding(address);
    if (!slot) return EXCEPTION_CONTINUE_SEARCH;
    bool expected = false;
    if (!slot->torn.compare_exchange_strong(expected, true)) return EXCEPTION_CONTINUE_EXECUTION;
    const std::uintptr_t begin = slot->begin.load();
    void* base = reinterpret_cast<void*>(begin);
    UnmapViewOfFile(base);
    if (!VirtualAlloc(base, slot->end.load() - begin, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY))
        return EXCEPTION_CONTINUE_SEARCH;
    return EXCEPTION_CONTINUE_EXECUTION;
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] { AddVectoredExceptionHandler(1, OnException); });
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

void CloseFileHandle(NativeHandle fd) {
    CloseHandle(fd);
}

bool MappedFile::MapOpen(NativeHandle fd, std::size_t size) {
    InstallHandler();
    void* view = MapView(fd, size);
    if (!view) return false;
    slot_ = TakeMappingSlot(view, size);
    if (slot_ < 0) {
        UnmapViewOfFile(view);
        return false;
    }
    fd_ = fd;
    map_ = view;
    mapped_ = size;
    data_ = static_cast<const char*>(view);
    size_ = size;
    return true;
}

void MappedFile::Unmap() {
    if (slot_ >= 0 && MappingSlotAt(slot_).torn.load())
        VirtualFree(map_, 0, MEM_RELEASE);
    else
        UnmapViewOfFile(map_);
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
