// The command line of zorvane-format: what to read, what to do with the result, engine options.
#pragma once

#include "frontend/FrontEndOptions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class OutputMode {
    Print,   // formatted text to standard output
    InPlace, // rewrite files that change
    Check,   // list files that would change
    Diff,    // unified diff of files that would change
};

// The command line: the options of every front end, and those of the command line alone.
struct CliOptions : FrontEndOptions {
    std::vector<std::string> paths;      // empty: standard input; "-" also names it
    std::vector<std::string> extensions; // lower case, without the dot
    OutputMode mode = OutputMode::Print;
    std::optional<LineRange> lines;
    unsigned jobs = 1;
    std::string stdinFilename; // --stdin-filename: where standard input belongs, its name
    bool structure = false;    // --structure: report unbalanced blocks instead of formatting
    bool lsp = false;          // --lsp: serve the Language Server Protocol on standard input
};

// Either the options to run with, or the exit code to end with at once (help, version, usage
// error).
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    int exitCode = 0;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

// "A:B" with 1 <= A <= B; anything else gives nothing.
std::optional<LineRange> ParseLineRange(std::string_view text);
// Why text is not such a range, as the usage error says it, or empty when it is one (then parsed,
// when given, receives it). A number out of range names the range.
std::string LineRangeProblem(std::string_view text, LineRange* parsed = nullptr);

// The name ends in "." and one of the extensions, ignoring ASCII letter case.
bool HasSourceExtension(std::string_view name, const std::vector<std::string>& extensions);

// The job count when none is given, for a machine of cores cores (0: unknown): one a core, but
// no more than kMostDefaultJobs. Measured over a tree of 16,000 files (bench/cli/check_jobs.py),
// with the folders listed on the workers, 15 jobs on 15 cores were faster than 8, quiet and busy
// with other work; past that the file system's own locks are what more jobs wait for.
inline constexpr unsigned kMostDefaultJobs = 16;
constexpr unsigned DefaultJobs(unsigned cores) {
    return cores == 0 ? 1 : cores < kMostDefaultJobs ? cores : kMostDefaultJobs;
}
