/*
 * Builds the errors of an atomic write and holds the writer's steps that do not differ between
 * systems. WriteFileAtomically takes one writer through Open, a Write for each piece and Commit,
 * and stops at the first error. Leaving early destroys the writer, which cleans up.
 */
#include "fileio/AtomicWriteSteps.h"

#include "fileio/AtomicWrite.h"
#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"
#include "fileio/PathChanges.h"

FileError StepFailure(const std::string& path, int code, const char* step) {
    FileError error = SystemFailure(path, code);
    error.step = step;
    return error;
}

FileError ChangedSinceRead(const std::string& path) {
    // The code is 0 because no system call failed; the refusal carries the reason.
    return FileError{path, 0, kFileChangedSinceRead, {}, FileError::Refusal::Changed};
}

std::optional<FileError> RefuseChanged(const std::string& path, const std::string& target,
                                       const FileStamp& read) {
    if (StandsAsStamped(target, read)) return std::nullopt;
    return ChangedSinceRead(path);
}

// A Commit that fails after closing the handle leaves temp_ set, so the file is still removed;
// success and KeepTemporary empty it.
AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ != kNoHandle) CloseNative(fd_);
    if (!temp_.empty()) RemoveFile(temp_);
}

std::optional<FileError> AtomicFileWriter::Write(std::string_view bytes) {
    if (const int code = WriteAll(fd_, bytes))
        return StepFailure(path_, code, "cannot write a temporary file");
    return std::nullopt;
}

std::optional<FileError> WriteFileAtomically(const std::string& path,
                                             std::span<const std::string_view> pieces,
                                             const WriteOptions& options) {
    AtomicFileWriter writer;
    if (auto error = writer.Open(path, options)) return error;
    for (const std::string_view piece : pieces)
        if (auto error = writer.Write(piece)) return error;
    return writer.Commit();
}

std::optional<FileError> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                             const WriteOptions& options) {
    const std::string_view pieces[] = {bytes};
    return WriteFileAtomically(path, pieces, options);
}
