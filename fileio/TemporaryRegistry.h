// The parts of the temporary files' handling that are the same on every system: their names, the
// once-a-second limit on sweeping a folder, and the table of temporaries that a signal (POSIX) or
// a console event (Windows) removes. Only the file layer uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What every temporary's name holds after ".BASE": ".zorvane-PID-N".
inline constexpr std::string_view kTemporaryMark = ".zorvane-";
// The longest path the table holds, its final NUL included (PATH_MAX on Linux).
inline constexpr std::size_t kLongestRegisteredPath = 4096;

// This process's id, as the system numbers processes.
std::uint64_t ThisProcessId();

// The id of the process whose temporary name is: ".BASE.zorvane-PID-N", BASE not empty, PID from
// 1 to largestId and N digits; nothing for any other name.
std::optional<std::uint64_t> TemporaryOwner(std::string_view name, std::uint64_t largestId);

// The name a temporary that has to be kept takes: ".BASE.zorvane-kept-PID-N", out of the pattern
// of stale temporaries that the next write would remove.
std::string KeptName(const std::string& temporary);

// Whether folder (a key that names it; a folder moved away and made again is a new one) was
// swept less than a second ago; otherwise it counts as swept now.
bool SweptLately(const std::string& folder, std::uint64_t device = 0, std::uint64_t inode = 0);

// For the handler only: calls remove once on each registered path and takes it from the table,
// so that it is never removed twice. Uses nothing but lock-free atomics and remove.
void RemoveRegisteredTemporaries(void (*remove)(const char* path));
