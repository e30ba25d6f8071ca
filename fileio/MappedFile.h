// A regular file's bytes seen in place, through a read-only mapping, instead of copied.
#pragma once

#include "fileio/FileError.h"
#include "fileio/FileStamp.h"
#include "fileio/NativeHandle.h"
#include "fileio/ReadFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The mapping of one file, with the torn-read guarantee of ReadWholeFile stretched over the
// whole time the bytes are used: another process that truncates the file meanwhile makes the
// pages past the new end read as zero bytes (never a crash), and Verify then fails, as it does
// when the file's size or modification time changed.
inline constexpr std::size_t kMapFrom = std::size_t{1} << 20;

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {data_, size_}; }
    // The file as it stood when it was mapped.
    const FileStamp& Stamp() const { return stamp_; }
    // Fails with kFileChangedWhileRead when the file changed since it was mapped.
    std::optional<FileError> Verify() const;

  private:
    friend std::optional<FileError> MapWholeFile(const std::string&, MappedFile&,
                                                 const ReadOptions&);
    friend int ReadStreamToEnd(NativeHandle fd, MappedFile& file);
    void Release();
    // The system's part: maps the whole file open at fd, which then stays open with the mapping;
    // false, fd left to the caller, when it cannot be mapped.
    bool MapOpen(NativeHandle fd, std::size_t size);
    // Takes the mapping down (the system's part).
    void Unmap();
    // Reads the whole file open at fd into copy_, checked against stamp_.
    std::optional<FileError> ReadOpen(NativeHandle fd);

    std::string path_;
    NativeHandle fd_ = kNoHandle;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    void* map_ = nullptr;    // the mapping, or nullptr when the bytes are held in copy_
    std::size_t mapped_ = 0; // the length of the mapping
    std::string copy_;       // a file that could not be mapped (empty, or no mapping slot free)
    int slot_ = -1;          // the mapping's entry in the table the SIGBUS handler looks in
    FileStamp stamp_;
};

// While one is alive, the files its thread reads rather than maps take their buffer from it and
// give it back: a worker that reads many small files allocates and clears one buffer, not one for
// each. Made and dropped on the thread that uses it, around the files it reads.
class ThreadReadBuffer {
  public:
    ThreadReadBuffer();
    ~ThreadReadBuffer();
    ThreadReadBuffer(const ThreadReadBuffer&) = delete;
    ThreadReadBuffer& operator=(const ThreadReadBuffer&) = delete;

  private:
    std::string buffer_;
    std::string* outer_; // the one this thread had before, back in use when this one goes
};

// Reads a pipe or any other descriptor to its end into memory of the process's own, grown as the
// bytes come without copying them again; Verify then has nothing to check. Returns 0, else errno.
int ReadStreamToEnd(NativeHandle fd, MappedFile& file);

// Opens and maps the file at path with the rules of ReadWholeFile (refused kinds of files, links,
// messages); a file smaller than kMapFrom, or one that cannot be mapped, is read instead. On
// failure file holds no bytes.
std::optional<FileError> MapWholeFile(const std::string& path, MappedFile& file,
                                      const ReadOptions& options = {});
