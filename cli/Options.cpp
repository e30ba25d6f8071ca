/*
 * Turns the command line into the options of a run, or into an exit status when there is nothing
 * to run. The parser fills local variables and the option table's arrays; once it succeeds, these
 * are stored, a settings file is merged beneath the values given, and the combinations the parser
 * cannot judge are refused. The range check used while parsing also does the later conversion, so
 * the two agree on what is valid. Extensions are put into one form here, which the file name test
 * relies on.
 */
#include "cli/Options.h"

#include "bytes/Ascii.h"

#include "fileio/Descriptor.h"
#include "frontend/SettingsFile.h"
#include "frontend/StandardOutput.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <thread>

namespace {

// Also the status when the help page cannot be written to standard output.
constexpr int kUsageError = 2;

// The text ends at the first closing parenthesis followed by a double quote, so that pair must not
// occur inside it. It states limits and exit statuses that the code sets on its own, such as the
// numeric ranges taken from kOptionTable, so a change there needs one here.
const char* const kFooter =
    R"(With no PATH, or with PATH "-", standard input is formatted to standard output.
A directory PATH stands for every file below it whose name ends in one of the --ext
extensions (any letter case). Symbolic links met below it, to files or to folders, are
skipped; a PATH named on the command line is taken as given, a symbolic link too.

A file is read whole or not at all: one that changes while it is read is reported and
left out. -i leaves a read-only file as it is, and a file that changes on disk while it
is formatted too; each is reported.

-i and hard links: a file with more than one name keeps them all. Its formatted text is
first written whole to a temporary file beside it and synced, then written into the file
itself, so every name shows it; that write is not atomic, and if it fails the message names
the file that holds the formatted text. A walk that meets a file under two names formats it
once. The temporary files (.NAME.zorvane-PID-N) are removed on SIGINT, SIGTERM and SIGHUP;
one left by a process that no longer runs (kill -9, a crash) is removed when a file in its
folder is next written, by zorvane-format or the window.

Final line break: when the input ends with a line break and the formatted text is not
empty, the formatted text ends with one line break too (the window's Format command
drops it; a command-line formatter must not).

--lines formats the range as it sits in the file: every line of it gets the indentation a
whole-document Format gives it, and a range that starts inside a continued statement
continues it; blank lines are counted from line A on. (Earlier versions formatted the
range from level 0, as if it were a file of its own.)

Lines from a comment line ' zorvane-format: off to one ' zorvane-format: on (any letter
case, also with REM) are written exactly as they stand; the code after them is indented as
if they had been formatted.

--structure formats nothing: it prints FILE:LINE: message for every place where the blocks
the formatter sees do not balance (a NEXT with no FOR open, a block left open, a procedure
inside another); exit status 1 when any file has such a line.

Project settings: without --settings, each input file takes the formatting keys of the
first .zorvane.ini found in its folder or in a parent folder up to the root (the same [All]
keys IndentSize, maxB, procB, CommentPad, ManageBlankLines and StdComment as the window's
INI file); standard input looks in the current folder, or in the folder of
--stdin-filename. Options on the command line override it; --no-config ignores every such
file. A .zorvane.ini that cannot be read or holds a value that is not a whole number (0 or 1
for ManageBlankLines and StdComment, 0 to 100 for the others) is an error naming it
(exit status 2), and so is a folder on the way that cannot be searched. The search starts in
the folder as the PATH names it, relative to the current folder for a relative PATH.

Options given on the command line override those read with --settings. The Zorvane window
keeps its settings in zorvane.ini beside the program, or, when installed, in
~/.config/zorvane/zorvane.ini; --settings reads the formatting keys of either.
Numeric options take 0 to 100, also in a --settings file and in the server's
initializationOptions; a value out of range is an error naming the key and the range.

Editors: --lsp serves the Language Server Protocol on standard input and output for an
editor's LSP client: Format Document (the bytes zorvane-format writes), Format Selection (the
lines in context, as --lines), the outline (procedures, classes, types), folding of blocks
and comment runs, and the --structure report as diagnostics. Settings: the
.zorvane.ini found from the document's folder upwards, then the client's
initializationOptions (indentSize, maxBlankLines, procBlankLines, commentPad,
manageBlankLines, standardizeComments), then options on the server's command line. The
editor's tab size does not change the indent size. Exit status 0 after shutdown and exit,
2 when standard output cannot be written, 1 otherwise. Set-up for Neovim, VS Code, Kate, Helix and Emacs: see the README.

Exit status: 0 done, nothing to report; 1 --check or --diff found a file that would change,
or --structure a file whose blocks do not balance; 2 a usage error, a .zorvane.ini that
cannot be used, a PATH that could not be read, formatted or written, read-only or
changed meanwhile included (the other PATHs are still processed), or standard output that
could not be written.)";

bool ParseNumber(std::string_view text, std::size_t& value) {
    // Reading into an unsigned type, from_chars accepts neither a sign nor leading blanks. "12x"
    // stops before the end and is refused, and a number too large sets ec and leaves value as it
    // was.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Digits, perhaps after a minus sign: a number, whether or not it fits.
bool IsWholeNumber(std::string_view text) {
    // Tells a number out of range from text that is no number: "-5" counts as a number, "-" and
    // "5x" do not.
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr const char* kLineRangeForm = "expected A:B with 1 <= A <= B";

// A line number of --lines: 1 or more, as far as a size goes. Out of that range the message is
// the one every numeric option gives.
std::string LineNumberProblem(std::string_view text, std::size_t& value) {
    // "0" is read but is below 1, and being a whole number it gets the range message; "x" gets the
    // expected form instead. An empty result means the number is good.
    if (ParseNumber(text, value) && value >= 1) return {};
    if (!IsWholeNumber(text)) return kLineRangeForm;
    return "Value " + std::string(text) + " not in range 1 to " +
           std::to_string(std::numeric_limits<std::size_t>::max());
}

std::string NormalizeExtension(std::string ext) {
    // Takes off one leading dot and lowers the case, so ".BAS" and "bas" both become "bas".
    // HasSourceExtension lowers only the file name's letters, so an extension left in capitals
    // would match nothing.
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), LowerAscii);
    return ext;
}

// The table's options on the command line: a number N in the row's range, or yes|no for a
// switch, read into number or word (its default shown in the help), stored by StoreOptions.
struct TableOptions {
    // The three arrays run parallel to kOptionTable. The parser keeps references to the elements
    // of number and word and writes to them during parse, so the object must stay in place until
    // then.
    std::array<int, std::size(kOptionTable)> number{};
    std::array<std::string, std::size(kOptionTable)> word;
    std::array<CLI::Option*, std::size(kOptionTable)> option{};
};

void AddTableOptions(CLI::App& app, TableOptions& table) {
    for (std::size_t i = 0; i < std::size(kOptionTable); ++i) {
        const OptionRow& row = kOptionTable[i];
        CLI::Option* option = nullptr;
        if (row.isSwitch) {
            // The default goes in before the option is made, because capture_default_str below
            // copies the variable's current value into the help. It also remains as the value when
            // the option is not given.
            table.word[i] = row.Default() != 0 ? "yes" : "no";
            option = app.add_option(row.flag, table.word[i], row.help)
                         ->check(CLI::IsMember({"yes", "no"}).description(""))
                         ->type_name("yes|no");
        } else {
            table.number[i] = row.Default();
            // The bounds come from the row, so a value outside them ends the parse with an error
            // and does not reach StoreOptions. The check's own description is emptied to keep it
            // out of the help.
            option = app.add_option(row.flag, table.number[i], row.help)
                         ->check(CLI::Range(row.least, row.most).description(""))
                         ->type_name("N");
        }
        table.option[i] = option->capture_default_str();
    }
}

// The values the checks let through into format; given notes which were on the command line.
void StoreOptions(const TableOptions& table, FormatOptions& format, FormatOptionsGiven& given) {
    for (std::size_t i = 0; i < std::size(kOptionTable); ++i) {
        const OptionRow& row = kOptionTable[i];
        // Options left out store their default here, so format is complete even when no settings
        // file is read.
        row.set(format, row.isSwitch ? (table.word[i] == "yes" ? 1 : 0) : table.number[i]);
        // Counts appearances instead of comparing values: an option given with its default value
        // still has to win over a settings file.
        given[row] = table.option[i]->count() > 0;
    }
}

// The file fills in only what the command line left out.
std::optional<std::string> MergeSettingsFile(const FormatOptionsGiven& given,
                                             const std::string& path, FormatOptions& format) {
    // Works on a copy, so a file that cannot be used leaves format unchanged. The copy starts from
    // the current values, the file is read over them, and the options given on the command line
    // are then laid on top again.
    FormatOptions fromFile = format;
    if (auto error = ReadSettingsFile(path, fromFile)) return error;
    OverrideGiven(given, format, fromFile);
    format = fromFile;
    return std::nullopt;
}

} // namespace

std::string LineRangeProblem(std::string_view text, LineRange* parsed) {
    // Cuts at the first colon only, so "1:2:3" leaves "2:3" as the second number, which is refused
    // with the expected form.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return kLineRangeForm;
    LineRange range;
    if (auto problem = LineNumberProblem(text.substr(0, colon), range.first); !problem.empty())
        return problem;
    if (auto problem = LineNumberProblem(text.substr(colon + 1), range.last); !problem.empty())
        return problem;
    // Both numbers are valid here but in the wrong order, as in "5:3"; "3:3" is a range of one
    // line.
    if (range.last < range.first) return kLineRangeForm;
    // Written only once every test has passed, so a caller's range is not left half filled. The
    // parser's check needs just the message and passes no range.
    if (parsed) *parsed = range;
    return {};
}

std::optional<LineRange> ParseLineRange(std::string_view text) {
    LineRange range;
    // An empty problem text means success; the reason for a failure is dropped, which suits
    // callers that have already reported it or need only yes or no.
    if (!LineRangeProblem(text, &range).empty()) return std::nullopt;
    return range;
}

// Expects extensions in lower case and without their dot, as ParseCommandLine stores them. For
// "a.BAS" and "bas" the tail is "BAS", the character before it is the dot, and the letters match
// once lowered.
bool HasSourceExtension(std::string_view name, const std::vector<std::string>& extensions) {
    for (const auto& ext : extensions) {
        // Room for the extension and its dot; without this test the subtractions below would wrap
        // around for a short name. The name ".bas" is just long enough and matches.
        if (name.size() < ext.size() + 1) continue;
        const auto tail = name.substr(name.size() - ext.size());
        if (name[name.size() - ext.size() - 1] != '.') continue;
        if (std::equal(tail.begin(), tail.end(), ext.begin(),
                       [](char a, char b) { return LowerAscii(a) == b; }))
            return true;
    }
    return false;
}

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CliOptions options;
    // Stands as the number of jobs unless -j overwrites it during parse.
    options.jobs = DefaultJobs(std::thread::hardware_concurrency());
    // Used when --ext is absent; extensions given there replace this list and do not add to it.
    std::vector<std::string> extensions{"bas", "inc"};
    std::string lines;
    std::string settingsPath;
    bool inPlaceFlag = false, checkFlag = false, diffFlag = false;

    CLI::App app{"Re-indents PowerBASIC source files by their block structure, tidies blank lines\n"
                 "and the spacing after comment apostrophes.",
                 "zorvane-format"};
    app.set_version_flag("--version", "zorvane-format " ZORVANE_VERSION);
    app.footer(kFooter);
    // "/src/a.bas" is a path, on Windows too.
    app.allow_windows_style_options(false);
    // Room for the widest option and its default, so that no description starts right after it.
    app.get_formatter()->column_width(32);

    app.add_option("PATH", options.paths, "Files or directories to format; - is standard input")
        ->type_name("");
    auto* inPlace = app.add_flag(
        "-i,--in-place", inPlaceFlag,
        "Rewrite each file that changes, atomically (hard links kept); read-only files stay");
    auto* check =
        app.add_flag("--check", checkFlag, "Print the path of each file that would change");
    auto* diff =
        app.add_flag("--diff", diffFlag, "Print a unified diff of each file that would change");
    // An exclusion holds in both directions, so these two lines cover all three pairs and at most
    // one of the flags can be set after a successful parse.
    inPlace->excludes(check)->excludes(diff);
    check->excludes(diff);

    TableOptions tableOptions;
    AddTableOptions(app, tableOptions);
    // The validator hands back the problem text, where empty means accepted, so a bad range fails
    // inside parse like any other bad value. The text itself is kept and turned into numbers after
    // parse.
    app.add_option("--lines", lines,
                   "Format only lines A to B (from 1, inclusive) in context; other bytes stay "
                   "as they are")
        ->type_name("A:B")
        ->check(CLI::Validator([](std::string& value) { return LineRangeProblem(value); }, ""));
    // Accepts "bas,inc" as well as a repeated --ext, collecting them all. Without
    // allow_extra_args(false), a vector option would go on taking words, and in "--ext bas a.bas"
    // the path would be read as an extension.
    app.add_option("--ext", extensions, "File name extensions searched for in directories")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("EXT,...")
        ->capture_default_str();
    app.add_option("-j,--jobs", options.jobs,
                   "Files formatted in parallel (default: the number of cores, at most 16)")
        ->check(CLI::Range(1u, 1024u).description(""))
        ->type_name("N");
    auto* settings = app.add_option("--settings", settingsPath,
                                    "Read IndentSize, maxB, procB, CommentPad, ManageBlankLines "
                                    "and StdComment from this INI file")
                         ->type_name("FILE");
    auto* structure = app.add_flag("--structure", options.structure,
                                   "Report where the blocks of each PATH do not balance, as "
                                   "FILE:LINE: message; format nothing");
    structure->excludes(inPlace)->excludes(check)->excludes(diff);
    bool noConfig = false;
    app.add_flag("--no-config", noConfig, "Read no .zorvane.ini project settings file");
    app.add_option("--stdin-filename", options.stdinFilename,
                   "Name standard input PATH in messages; look for .zorvane.ini from its folder")
        ->type_name("PATH");

    auto* lsp = app.add_flag("--lsp", options.lsp,
                             "Serve the Language Server Protocol on standard input and output "
                             "(see Editors below)");
    lsp->excludes(inPlace)->excludes(check)->excludes(diff)->excludes(structure);

    try {
        // Throws for --help and --version as well as for mistakes, so the handler also serves
        // requests that succeed.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The help page and the version go out through a descriptor, whose failure is seen
        // (a stream would drop it at exit).
        std::ostringstream page, problems;
        // Sends the help or version text to page and error messages to problems. The parser's own
        // error codes are folded into kUsageError below, while 0 is kept for help and version.
        const int code = app.exit(error, page, problems);
        WriteMessage(problems.view());
        if (const int failed = WriteAll(StandardOutputHandle(), page.view())) {
            ReportStandardOutputFailure(failed);
            return {std::nullopt, kUsageError};
        }
        return {std::nullopt, code == 0 ? 0 : kUsageError};
    }

    // Has to come before the settings file is merged, as the merge needs to know which options
    // were given and what their values are.
    StoreOptions(tableOptions, options.format, options.given);
    // Naming a file with --settings turns off the search for project files just as --no-config
    // does, so the two sources are not mixed.
    options.projectSettings = settings->count() == 0 && !noConfig;
    options.settingsFile = settings->count() > 0;
    if (settings->count() > 0) {
        if (auto error = MergeSettingsFile(options.given, settingsPath, options.format)) {
            WriteMessage("zorvane-format: " + *error + '\n');
            return {std::nullopt, kUsageError};
        }
    }

    // The exclusions above let at most one of these apply, so their order does not matter; with
    // none set, the mode keeps its initial value.
    if (inPlaceFlag) options.mode = OutputMode::InPlace;
    if (checkFlag) options.mode = OutputMode::Check;
    if (diffFlag) options.mode = OutputMode::Diff;
    // The check during parse has already accepted this text, so the conversion gives a range;
    // without --lines the option stays empty and whole documents are formatted.
    if (!lines.empty()) options.lines = ParseLineRange(lines);
    for (auto& ext : extensions) {
        ext = NormalizeExtension(ext);
        // An extension given as "." is empty by now. Kept, it would make HasSourceExtension accept
        // any name that ends in a dot.
        if (!ext.empty()) options.extensions.push_back(ext);
    }

    if (options.lsp && !options.paths.empty()) {
        WriteMessage("zorvane-format: --lsp takes no PATH: the editor sends the documents\n"
                     "Run with --help for more information.\n");
        return {std::nullopt, kUsageError};
    }
    // No PATH at all means standard input, and "-" counts wherever it stands among other paths.
    const bool readsStandardInput =
        options.paths.empty() ||
        std::find(options.paths.begin(), options.paths.end(), "-") != options.paths.end();
    // Standard input has no file to write back to, so the whole run is refused here, before any of
    // the other paths is touched.
    if (options.mode == OutputMode::InPlace && readsStandardInput) {
        WriteMessage("zorvane-format: --in-place needs file or directory paths, not standard "
                     "input\nRun with --help for more information.\n");
        return {std::nullopt, kUsageError};
    }
    // Options present tell the caller to go on; the earlier returns carry none, and their status
    // is what the program ends with.
    return {std::move(options), 0};
}
