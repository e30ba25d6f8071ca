// What the platform parts of MappedFile (MappedFile.cpp, MappedFileWin32.cpp) and the part they
// share (MappedFileShared.cpp) give each other.
#pragma once

#include "fileio/NativeHandle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// A mapping in use, for the handler of the fault raised by reading a page of a file that went
// away under its mapping: it finds the mapping by the address, puts zero pages in its place and
// marks it torn; the read goes on, and Verify fails.
struct MappingSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> torn{false};
    std::atomic<bool> used{false};
};

// The slot of a new mapping, or -1 when every slot is in use (the file is then read instead).
int TakeMappingSlot(const void* data, std::size_t size);
void FreeMappingSlot(int slot);
MappingSlot& MappingSlotAt(int slot);
// The slot whose mapping holds address, or nullptr; lock-free, for the fault handler.
MappingSlot* MappingSlotHolding(std::uintptr_t address);

void CloseFileHandle(NativeHandle fd);
