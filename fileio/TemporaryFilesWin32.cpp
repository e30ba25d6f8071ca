#include "fileio/TemporaryFiles.h"

#include "fileio/PathInfo.h"
#include "fileio/TemporaryRegistry.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <atomic>
#include <climits>
#include <string_view>

namespace {

std::atomic<int> held{0};

void Delete(const char* path) {
    DeleteFileW(WideOf(path).c_str());
}

// The console control handler (Ctrl+C, Ctrl+Break, the console closed) runs on a thread of its
// own, so it may wait for a write in place to end.
BOOL WINAPI OnControl(DWORD) {
    // Windows ends the process a few seconds after a close event in any case.
    while (held.load() != 0) Sleep(10);
    RemoveRegisteredTemporaries(Delete);
    return FALSE; // the default handler ends the program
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

std::uint64_t ThisProcessId() {
    return GetCurrentProcessId();
}

void RemoveStaleTemporaries(const std::string& folder) {
    const std::string listed = folder.empty() ? "." : folder;
    if (SweptLately(listed)) return;
    std::vector<FolderEntry> entries;
    ListFolder(listed, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.kind != PathKind::Regular) continue;
        const auto pid = TemporaryOwner(entry.name, UINT_MAX);
        if (!pid || !ProcessEnded(static_cast<DWORD>(*pid))) continue;
        DeleteFileW(WideOf(folder + entry.name).c_str());
    }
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
