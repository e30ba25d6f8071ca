#include "frontend/StandardOutput.h"

#include "fileio/Descriptor.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cstring>
#include <string>

namespace {

// A pipe's buffer as large as an unprivileged process may make it, so that the formatted text
// goes out in pieces of its own size instead of waiting for the reader every 64 KiB. A pipe that
// keeps its size is no failure.
void WidenPipe([[maybe_unused]] NativeHandle fd) {
#ifdef F_SETPIPE_SZ
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    for (int size = 1 << 20; size > 65536; size /= 2)
        if (fcntl(fd, F_SETPIPE_SZ, size) >= 0) return;
#endif
}

} // namespace

constexpr std::size_t kGathered = 64 * 1024;

bool StandardOutput::Write(std::string_view bytes) {
    if (error_ != 0) return false;
    if (gathered_.size() + bytes.size() <= kGathered) {
        gathered_.append(bytes);
        return true;
    }
    if (!Flush()) return false;
    if (bytes.size() < kGathered) {
        gathered_.append(bytes);
        return true;
    }
    if (!widened_) {
        widened_ = true;
        WidenPipe(StandardOutputHandle());
    }
    error_ = WriteAll(StandardOutputHandle(), bytes);
    return error_ == 0;
}

bool StandardOutput::Flush() {
    if (error_ == 0 && !gathered_.empty()) error_ = WriteAll(StandardOutputHandle(), gathered_);
    gathered_.clear();
    return error_ == 0;
}

void ReportStandardOutputFailure(int code) {
    WriteMessage(std::string("zorvane-format: cannot write to standard output: ") +
                 std::strerror(code) + "\n");
}
