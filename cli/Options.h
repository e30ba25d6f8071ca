// The command line of zorvane-format: what to read, what to do with the result, engine options.
#pragma once

#include "format/Format.h"
#include "format/OptionTable.h"

#include <array>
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

// Lines first to last, counted from 1, both included.
struct LineRange {
    std::size_t first = 1;
    std::size_t last = 1;
};

// The formatting options the command line gave, by their rows of the option table: they win
// over any settings file.
class FormatOptionsGiven {
  public:
    bool& operator[](const OptionRow& row) { return given_[&row - kOptionTable]; }
    bool operator[](const OptionRow& row) const { return given_[&row - kOptionTable]; }

  private:
    std::array<bool, std::size(kOptionTable)> given_{};
};

// target with every option the command line gave taken from commandLine.
void OverrideGiven(const FormatOptionsGiven& given, const FormatOptions& commandLine,
                   FormatOptions& target);

struct CliOptions {
    std::vector<std::string> paths;      // empty: standard input; "-" also names it
    std::vector<std::string> extensions; // lower case, without the dot
    OutputMode mode = OutputMode::Print;
    FormatOptions format;
    std::optional<LineRange> lines;
    unsigned jobs = 1;
    FormatOptionsGiven given;
    bool projectSettings = true; // look for .zorvane.ini (neither --settings nor --no-config)
    std::string stdinFilename;   // --stdin-filename: where standard input belongs, its name
    bool structure = false;      // --structure: report unbalanced blocks instead of formatting
    bool settingsFile = false;   // --settings was given: its keys and the options win
    bool lsp = false;            // --lsp: serve the Language Server Protocol on standard input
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
