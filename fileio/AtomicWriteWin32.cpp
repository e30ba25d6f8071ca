/*
 * Replaces a file's content on Windows through a temporary file beside it. Open resolves links,
 * checks the target and creates the temporary; Commit flushes it and puts it over the target with
 * ReplaceFileW, or with a plain rename where that cannot work. A target with several hard links
 * goes through WriteThrough instead, which copies the content into the existing file, and
 * KeepTemporary preserves the new content if that copy fails. The members fd_, temp_ and removal_
 * follow the temporary through these steps and decide what is cleaned up.
 */
#include "fileio/AtomicWrite.h"

#include "fileio/AtomicWriteSteps.h"
#include "fileio/Descriptor.h"
#include "fileio/PathInfo.h"
#include "fileio/TemporaryRegistry.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <cerrno>
#include <memory>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file a link at path names, so that the link stays and that file is written; the path
// itself for anything else, a missing file included.
std::optional<FileError> ResolveTarget(const std::string& path, std::string& target) {
    target = path;
    const std::wstring wide = WideOf(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    // Access 0 asks for metadata only, so a file the user may not read can still be resolved.
    // Backup semantics lets a folder open too, which Open then refuses.
    const HANDLE file = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Win32Failure(path, GetLastError());
    std::wstring final(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED);
    // Saved before CloseHandle, which may set another error code.
    const DWORD error = GetLastError();
    CloseHandle(file);
    // When the buffer is too small, the call returns the size it needs, so n at or above the
    // buffer size means that no name was stored.
    if (n == 0 || n >= final.size()) return Win32Failure(path, error);
    final.resize(n);
    target = Utf8OfWide(final);
    return std::nullopt;
}

DWORD CreateTemp(const std::string& target, HANDLE& file, std::string& temp) {
    const std::string folder = FolderOf(target);
    const std::string base = target.substr(folder.size());
    // CREATE_NEW fails on an existing name, so another file is not overwritten. Only that failure
    // leads to another name, up to 100 times; other errors end the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder, base);
        // Readable too: a file with several links is later copied from it. Deletable while open,
        // so that the control handler can remove it.
        file = CreateFileW(WideOf(name).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            temp = std::move(name);
            return 0;
        }
        // INVALID_HANDLE_VALUE is not null, so it is replaced by the null that Commit also uses
        // for "no open handle".
        file = nullptr;
        if (GetLastError() != ERROR_FILE_EXISTS) return GetLastError();
    }
    return ERROR_FILE_EXISTS;
}

// Copies the whole of from, from its start, over into; 0 or the GetLastError code.
DWORD CopyFrom(HANDLE from, HANDLE into, std::int64_t size) {
    constexpr DWORD kPiece = 1u << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    // Writing left the temporary's file pointer at its end; without this the first read would find
    // nothing.
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN) ||
        !SetFilePointerEx(into, start, nullptr, FILE_BEGIN))
        return GetLastError();
    // For 2,500,000 bytes the pieces are 1,048,576, 1,048,576 and 402,848. A read of 0 bytes
    // before size is reached is an error, which also keeps the loop from running forever.
    for (std::int64_t done = 0; done < size;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer.get(), kPiece, &got, nullptr)) return GetLastError();
        if (got == 0) return ERROR_HANDLE_EOF;
        DWORD put = 0;
        if (!WriteFile(into, buffer.get(), got, &put, nullptr)) return GetLastError();
        if (put != got) return ERROR_WRITE_FAULT;
        done += got;
    }
    // The pointer stands just after the last byte written, and SetEndOfFile cuts there: 100 new
    // bytes over 300 old ones leave a file of 100.
    return SetEndOfFile(into) && FlushFileBuffers(into) ? 0 : GetLastError();
}

// The absolute form of a path: ReplaceFileW takes no relative ones under Wine.
std::wstring FullPath(const std::string& path) {
    const std::wstring wide = WideOf(path);
    std::wstring full(32768, L'\0');
    const DWORD n =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) return wide;
    full.resize(n);
    return full;
}

// Gives 0 when the file is missing or cannot be opened, so Commit, which asks for more than 1,
// then takes the replacing path.
DWORD LinksOf(const std::string& path) {
    const HANDLE file = CreateFileW(WideOf(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD links = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
    CloseHandle(file);
    return links;
}

} // namespace

std::optional<FileError> AtomicFileWriter::Open(const std::string& path,
                                                const WriteOptions& options) {
    path_ = path;
    options_ = options;
    if (auto error = ResolveTarget(path, target_)) return error;

    PathInfo old;
    const int missing = StatPath(target_, true, old);
    const bool exists = missing == 0;
    // ENOENT is the one failure that lets the write go on, as the creation of a new file.
    if (!exists && missing != ENOENT) return StepFailure(path, missing);
    if (exists && old.kind == PathKind::Folder) return StepFailure(path, EISDIR);
    if (exists && old.kind != PathKind::Regular)
        return FileError{path, 0, "not a regular file", {}};
    // Also asked when the target is missing: a file that was read and is now gone counts as
    // changed.
    if (options.unchangedSince)
        if (auto error = RefuseChanged(path, target_, *options.unchangedSince)) return error;
    // The read-only attribute: what Windows itself refuses to write over.
    if (exists && options.refuseReadOnly &&
        (GetFileAttributesW(WideOf(target_).c_str()) & FILE_ATTRIBUTE_READONLY)) {
        FileError error = StepFailure(path, EACCES);
        error.refusal = FileError::Refusal::ReadOnly;
        return error;
    }

    RemoveStaleTemporaries(FolderOf(target_));
    DWORD code = 0;
    {
        // Creation and registration stay under one hold, since an interruption between them would
        // leave a file that nothing removes.
        const SignalsHeld heldWhileCreated;
        code = CreateTemp(target_, fd_, temp_);
        if (code == 0) removal_ = SignalRemoval(temp_);
    }
    if (code != 0) return Win32Failure(path, code, "cannot create a temporary file");
    return std::nullopt;
}

std::optional<FileError> AtomicFileWriter::Commit() {
    if (!FlushFileBuffers(fd_))
        return Win32Failure(path_, GetLastError(), "cannot write a temporary file");
    // Decided while fd_ is still open, because WriteThrough reads the new content back through it.
    if (options_.keepLinks && LinksOf(target_) > 1) return WriteThrough();
    const HANDLE file = fd_;
    // Cleared before the close, so that the destructor does not close the handle again if
    // CloseHandle fails.
    fd_ = nullptr;
    if (!CloseHandle(file))
        return Win32Failure(path_, GetLastError(), "cannot write a temporary file");
    if (options_.unchangedSince)
        if (auto error = RefuseChanged(path_, target_, *options_.unchangedSince)) return error;
    const std::wstring from = FullPath(temp_);
    const std::wstring to = FullPath(target_);
    // A file another program holds without sharing its deletion cannot be replaced; found
    // before the replacement starts, which could otherwise leave the new content under a name
    // of the system's choosing.
    if (const HANDLE probe = CreateFileW(to.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        probe != INVALID_HANDLE_VALUE)
        CloseHandle(probe);
    else if (GetLastError() != ERROR_FILE_NOT_FOUND)
        return Win32Failure(path_, GetLastError(), "cannot replace");
    // The attributes that say how the file is kept (hidden, system, archive, not indexed) go to
    // the new file first: Wine's ReplaceFileW does not carry them over.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    // A hidden, read-only file passes on the hidden bit alone. When none of the four bits is set,
    // FILE_ATTRIBUTE_NORMAL stands for "no attributes".
    if (const DWORD old = GetFileAttributesW(to.c_str()); old != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(from.c_str(), (old & kKept) ? old & kKept : FILE_ATTRIBUTE_NORMAL);
    // ReplaceFileW keeps the replaced file's attributes, security and creation time; a new file,
    // or a file system that cannot replace, gets the plain rename.
    bool replaced = ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                 nullptr, nullptr);
    DWORD error = replaced ? 0 : GetLastError();
    // After these errors both files still have their own names, so the rename can be tried; any
    // other error is reported as it is.
    if (!replaced && (error == ERROR_FILE_NOT_FOUND || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
                      error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED)) {
        replaced = MoveFileExW(from.c_str(), to.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        error = replaced ? 0 : GetLastError();
    }
    if (!replaced) return Win32Failure(path_, error, "cannot replace");
    // The temporary's name is gone now, so neither the destructor nor the signal handling may go
    // on to remove it.
    temp_.clear();
    removal_.Release();
    if (options_.written) {
        PathInfo now;
        // The file is already replaced here, so a failed look at it is no error; written then
        // keeps its previous value.
        if (StatPath(target_, true, now) == 0) *options_.written = now.stamp;
    }
    return std::nullopt;
}

std::optional<FileError> AtomicFileWriter::WriteThrough() {
    constexpr const char* kStep = "cannot write into the file";
    // OPEN_EXISTING opens the file without emptying it, so the checks below can still refuse with
    // the old content whole, and the other links see the new bytes.
    const HANDLE into = CreateFileW(WideOf(target_).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (into == INVALID_HANDLE_VALUE) return Win32Failure(path_, GetLastError(), kStep);
    struct Closed {
        HANDLE handle;
        ~Closed() { CloseHandle(handle); }
    } closed{into};
    // The stamp comes from the open handle, so the file compared is the very one written to, even
    // if the name is given to another file meanwhile.
    FileStamp stamp;
    if (const int code = StampOfOpen(into, stamp)) return StepFailure(path_, code, kStep);
    if (GetFileType(into) != FILE_TYPE_DISK ||
        (options_.unchangedSince && stamp != *options_.unchangedSince))
        return ChangedSinceRead(path_);
    FileStamp temp;
    if (const int code = StampOfOpen(fd_, temp)) return StepFailure(path_, code, kStep);
    DWORD code = 0;
    {
        const SignalsHeld heldWhileCopied;
        code = CopyFrom(fd_, into, temp.size);
        if (code == 0 && options_.written) StampOfOpen(into, *options_.written);
        // After a failed copy the temporary holds the whole new content, so it is taken off the
        // removal list while signals are still held.
        if (code != 0) removal_.Release();
    }
    if (code != 0) return KeepTemporary(static_cast<int>(code));
    CloseHandle(fd_);
    fd_ = nullptr;
    DeleteFileW(WideOf(temp_).c_str());
    temp_.clear();
    removal_.Release();
    return std::nullopt;
}

FileError AtomicFileWriter::KeepTemporary(int code) {
    CloseHandle(fd_);
    fd_ = nullptr;
    removal_.Release();
    std::string kept = KeptName(temp_);
    // If the rename fails, the file stays under its old name and the error reports that one.
    // Clearing temp_ keeps the destructor from deleting it.
    if (!MoveFileExW(WideOf(temp_).c_str(), WideOf(kept).c_str(), 0)) kept = temp_;
    temp_.clear();
    FileError error =
        Win32Failure(path_, static_cast<unsigned long>(code), "cannot write into the file");
    error.keptIn = std::move(kept);
    return error;
}
