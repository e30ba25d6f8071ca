// Replacing a file's content so that readers see either the old or the whole new file.
#pragma once

#include "fileio/FileError.h"
#include "fileio/FileStamp.h"
#include "fileio/TemporaryFiles.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct WriteOptions {
    // Refuse a read-only file (EACCES, refusal ReadOnly), although its folder would allow the
    // rename over it: one the user may not write, as a direct write would find, and one with no
    // write permission for anyone, which root could write but which is read-only to every user,
    // as a file with the read-only attribute is in Windows.
    bool refuseReadOnly = false;
    // Give the new file the old one's owner and group where the user may (root may).
    bool keepOwner = false;
    // Replace the file only when it is still the one read: same device, inode, size and
    // modification time, checked before anything is written and again just before the rename.
    // Otherwise, and when it is gone, nothing is written (refusal Changed).
    const FileStamp* unchangedSince = nullptr;
    // When given, receives the replaced file's stamp once the write succeeded: what a later
    // unchangedSince compares with, so that our own write is not taken for another program's.
    FileStamp* written = nullptr;
    // A file with more than one hard link keeps them: once the whole new content is synced to
    // the temporary file beside it, it is copied into the file itself and the temporary removed.
    // The copy is not atomic; when it fails after the file was touched, the temporary stays,
    // renamed .NAME.zorvane-kept-PID-N, and FileError::keptIn names it.
    bool keepLinks = false;
};

inline constexpr const char* kFileChangedSinceRead = "the file changed on disk since it was read";

// Writes the pieces, one after the other, to a new file in the target's folder, gives it the
// target's permission bits, syncs it and renames it over the target, so a crash or a full disk
// leaves either the old file whole or the new one whole. A symbolic link stays a link: the file
// it points at is replaced. A missing target is created with the usual permissions of a new file;
// a folder or any other file that is not a regular file is refused. On failure the target is
// untouched, no temporary file is left and the error says which step failed. The temporary is
// .NAME.zorvane-PID-N beside the target; those that ended processes left in its folder are
// removed first (see RemoveStaleTemporaries).
// The same write with the bytes given a piece at a time: Open checks the target and creates the
// temporary file, Write adds bytes to it, Commit syncs it and renames it over the target. A writer
// destroyed before a successful Commit removes its temporary file and leaves the target as it was.
class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    std::optional<FileError> Open(const std::string& path, const WriteOptions& options = {});
    std::optional<FileError> Write(std::string_view bytes);
    std::optional<FileError> Commit();

  private:
    std::optional<FileError> WriteThrough();
    FileError KeepTemporary(int code);

    std::string path_;
    std::string target_;
    WriteOptions options_;
    NativeHandle fd_ = kNoHandle;
    std::string temp_; // the temporary file's name while it exists
    SignalRemoval removal_;
};

std::optional<FileError> WriteFileAtomically(const std::string& path,
                                             std::span<const std::string_view> pieces,
                                             const WriteOptions& options = {});
std::optional<FileError> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                             const WriteOptions& options = {});
