/*
 * Does unbuffered input and output on Win32 handles and reports failures as errno values.
 * ReadToEnd loops over ReadSome, which turns a closed pipe into a plain end of input, and
 * WriteMessage either writes to the console directly or converts the text and hands it to
 * WriteAll. WaitReadable answers Ready whenever a read would report the end itself. Apart from
 * CloseNative, the functions leave the handles they are given open.
 */
#include "fileio/Descriptor.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// One system call moves at most this much; larger pieces are split.
constexpr DWORD kMostPerCall = 1u << 30;

NativeHandle Standard(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    // Both a missing stream (null) and a failed lookup come out as nullptr, so the one null test
    // in IsConsole covers them.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on console handles, so a redirected stream gives false.
    return handle && GetConsoleMode(handle, &mode);
}

} // namespace

NativeHandle StandardInputHandle() {
    return Standard(STD_INPUT_HANDLE);
}

NativeHandle StandardOutputHandle() {
    return Standard(STD_OUTPUT_HANDLE);
}

NativeHandle StandardErrorHandle() {
    return Standard(STD_ERROR_HANDLE);
}

bool UseOwnDescriptorTable() {
    // Handles belong to the whole process here, so a thread cannot get a table of its own.
    return false;
}

void UseBinaryStandardStreams() {
    // Text mode would turn each \n written through stdio into \r\n.
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

void CloseNative(NativeHandle handle) {
    CloseHandle(handle);
}

int ReadToEnd(NativeHandle fd, std::string& bytes, std::size_t expected) {
    std::size_t used = bytes.size();
    std::size_t capacity = used + (expected > 0 ? expected + 1 : 65536);
    for (;;) {
        if (bytes.size() < capacity) bytes.resize(capacity);
        const long long n = ReadSome(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            // Cuts off the unfilled tail; the bytes read before the failure stay.
            bytes.resize(used);
            return static_cast<int>(-n);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        // Growing by half keeps the copying in proportion to the input: a full 1 MiB buffer
        // becomes 1.5 MiB.
        if (used == bytes.size()) capacity = bytes.size() + std::max<std::size_t>(used / 2, 65536);
    }
    bytes.resize(used);
    return 0;
}

long long ReadSome(NativeHandle fd, char* buffer, std::size_t size) {
    DWORD got = 0;
    // The size is limited before the cast: 4 GiB would become 0 as a DWORD, and a read of 0 bytes
    // would pass for the end of the input.
    if (ReadFile(fd, buffer, static_cast<DWORD>(std::min<std::size_t>(size, kMostPerCall)), &got,
                 nullptr))
        return got;
    const DWORD error = GetLastError();
    // The writing end of a pipe closed: the end of the input.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    return -ErrnoOfWin32(error);
}

int WriteAll(NativeHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        if (!WriteFile(fd, bytes.data(),
                       static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMostPerCall)), &put,
                       nullptr))
            return ErrnoOfWin32(GetLastError());
        bytes.remove_prefix(put);
    }
    return 0;
}

Readiness WaitReadable(NativeHandle fd, int timeoutMs) {
    // A blocking read waits by itself.
    if (timeoutMs < 0) return Readiness::Ready;
    switch (GetFileType(fd)) {
    case FILE_TYPE_PIPE: {
        // Anonymous pipes cannot be waited on: they are looked into until bytes are there.
        const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
        for (;;) {
            DWORD available = 0;
            // Once the writer has gone and the pipe is empty, the peek fails with
            // ERROR_BROKEN_PIPE; Ready sends the caller on to ReadSome, which then returns 0.
            if (!PeekNamedPipe(fd, nullptr, 0, nullptr, &available, nullptr))
                return GetLastError() == ERROR_BROKEN_PIPE ? Readiness::Ready : Readiness::Failed;
            if (available > 0) return Readiness::Ready;
            // Tested after the peek, so a timeout of 0 still looks once.
            if (GetTickCount64() >= until) return Readiness::TimedOut;
            Sleep(1);
        }
    }
    case FILE_TYPE_CHAR:
        if (IsConsole(fd))
            return WaitForSingleObject(fd, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0
                       ? Readiness::Ready
                       : Readiness::TimedOut;
        return Readiness::Ready;
    default: return Readiness::Ready; // a file is always readable
    }
}

int WriteMessage(std::string_view utf8) {
    const HANDLE error = StandardErrorHandle();
    if (IsConsole(error)) {
        const std::wstring wide = WideOf(utf8);
        DWORD put = 0;
        return WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &put, nullptr)
                   ? 0
                   : ErrnoOfWin32(GetLastError());
    }
    // Redirected: in the code page a program reading it takes for text.
    const UINT page = GetACP();
    if (page == CP_UTF8) return WriteAll(error, utf8);
    const std::wstring wide = WideOf(utf8);
    // The first call only measures. The length is passed explicitly, so no terminating NUL is
    // counted or written.
    const int size = WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return WriteAll(error, text);
}
