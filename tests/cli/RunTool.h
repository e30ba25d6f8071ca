// Runs the built zorvane-format as a child process and collects what it does.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ToolRun {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
    long peakKb = 0; // the child's peak resident memory
};

// args exclude the program name; input is written to the child's standard input. When given,
// whileRunning is called with the child's process id once it is started, before its output is
// collected (so the child should not print much).
ToolRun RunTool(const std::vector<std::string>& args, std::string_view input = {},
                const std::filesystem::path& workingDirectory = {},
                const std::function<void(pid_t)>& whileRunning = {});

// The same with the child's standard output opened on standardOutput (a device such as
// /dev/full, or a file) instead of a pipe; out stays empty.
ToolRun RunToolInto(const std::filesystem::path& standardOutput,
                    const std::vector<std::string>& args, std::string_view input = {},
                    const std::filesystem::path& workingDirectory = {});

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a path relative to the folder, creating folders on the way; returns the path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes) const;

  private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
