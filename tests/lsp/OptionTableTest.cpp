// The formatting options as every front end reads them: one range, one set of defaults.
#include "LspClient.h"

#include "cli/RunTool.h"
#include "format/OptionTable.h"
#include "frontend/FormatInput.h"
#include "settings/FormatSettings.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// A document every option changes: indentation, a blank-line run, a procedure after code and a
// comment to respace.
constexpr const char* kProbe = "x = 1\nSUB a\nIF b THEN\n\n\n\ny = 2 'c\nEND IF\nEND SUB\n";

// One bad value together with the option's name in each source: key for the ini files, flag for
// the command line, serverKey for the server's initializationOptions. The value stays text because
// the ini files and the command line take it as written; only the server test turns it into a
// number.
struct OutOfRange {
    const char* key;
    const char* flag;
    const char* serverKey;
    const char* value;
    const char* reason; // as the settings files say it, after "KEY is VALUE, "
};

// Each number, just past either end, from every source; and numbers too long for any integer.
const OutOfRange kOutOfRange[] = {
    {"IndentSize", "--indent-size", "indentSize", "-1", "less than 0 (range 0 to 100)"},
    {"IndentSize", "--indent-size", "indentSize", "101", "more than 100 (range 0 to 100)"},
    {"maxB", "--max-blank", "maxBlankLines", "-1", "less than 0 (range 0 to 100)"},
    {"maxB", "--max-blank", "maxBlankLines", "101", "more than 100 (range 0 to 100)"},
    {"procB", "--proc-blank", "procBlankLines", "-7", "less than 0 (range 0 to 100)"},
    {"procB", "--proc-blank", "procBlankLines", "1000", "more than 100 (range 0 to 100)"},
    {"CommentPad", "--comment-pad", "commentPad", "-1", "less than 0 (range 0 to 100)"},
    {"CommentPad", "--comment-pad", "commentPad", "100000", "more than 100 (range 0 to 100)"},
};

// The same text serves as a project file and as a file given with --settings, so a test can feed
// both readers identical bytes.
std::string Ini(const std::string& key, const std::string& value) {
    return "[All]\n" + key + "=" + value + "\n";
}

// Returns the whole response, so a caller can read the "error" member of a refused initialize.
// Each call starts its own client, and one refused handshake can't affect the next.
json InitializeAnswer(const json& options) {
    LspClient client;
    return client.Request("initialize",
                          {{"capabilities", json::object()}, {"initializationOptions", options}});
}

TEST(OptionTable, AValueOutOfRangeIsTheSameErrorFromEverySource) {
    for (const OutOfRange& c : kOutOfRange) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Both ini readers must end their message with this text, for example "IndentSize is 101,
        // more than 100 (range 0 to 100)". Only the file name before it differs.
        const std::string reason = std::string(c.key) + " is " + c.value + ", " + c.reason;
        TempDir dir;

        // The project file sits in p/, beside the source it governs, and not in the directory
        // where the --settings run below starts. The returned path is kept because the error names
        // the project file by it, while a --settings file is named just as it was typed.
        const auto project = dir.Write("p/.zorvane.ini", Ini(c.key, c.value));
        dir.Write("p/a.bas", kProbe);
        const ToolRun fromProject = RunTool({"p/a.bas"}, {}, dir.path());
        EXPECT_EQ(fromProject.exitCode, 2);
        // A refused option must leave standard output empty, so that no text formatted with some
        // other value is taken for the result.
        EXPECT_EQ(fromProject.out, "");
        EXPECT_EQ(fromProject.err, "zorvane-format: " + project.string() + ": " + reason + "\n");

        dir.Write("z.ini", Ini(c.key, c.value));
        const ToolRun fromSettings = RunTool({"--settings", "z.ini"}, kProbe, dir.path());
        EXPECT_EQ(fromSettings.exitCode, 2);
        EXPECT_EQ(fromSettings.err, "zorvane-format: z.ini: " + reason + "\n");

        // The command line words its refusal differently: it names the flag, not the key, and has
        // no program name in front.
        const ToolRun fromCommandLine = RunTool({c.flag, c.value}, kProbe);
        EXPECT_EQ(fromCommandLine.exitCode, 2);
        EXPECT_EQ(fromCommandLine.err, std::string(c.flag) + ": Value " + c.value +
                                           " not in range 0 to 100\nRun with --help for more "
                                           "information.\n");

        // The server must get a JSON number, as a string would test the type and not the range.
        // std::stoll throws on a number too long for it, so each value in kOutOfRange has to fit a
        // long long.
        const json answer = InitializeAnswer({{c.serverKey, std::stoll(c.value)}});
        EXPECT_EQ(answer.at("error").at("code"), -32602) << answer.dump();
        EXPECT_EQ(answer.at("error").at("message"), std::string("initializationOptions.") +
                                                        c.serverKey +
                                                        " must be a whole number from 0 to 100");
    }
}

// A switch is on or off in every source; anything else is refused, naming the key.
TEST(OptionTable, ASwitchOutOfRangeIsRefusedFromEverySource) {
    // The two ini readers word a bad switch differently: the project file quotes the value and
    // says "not 0 or 1", while the settings file reports a range as it does for numbers, here 0 to
    // 1.
    TempDir dir;
    const auto project = dir.Write("p/.zorvane.ini", Ini("ManageBlankLines", "2"));
    dir.Write("p/a.bas", kProbe);
    EXPECT_EQ(RunTool({"p/a.bas"}, {}, dir.path()).err,
              "zorvane-format: " + project.string() + ": ManageBlankLines is \"2\", not 0 or 1\n");
    dir.Write("z.ini", Ini("StdComment", "-1"));
    EXPECT_EQ(RunTool({"--settings", "z.ini"}, kProbe, dir.path()).err,
              "zorvane-format: z.ini: StdComment is -1, less than 0 (range 0 to 1)\n");
    // The 1 that turns a switch on in an ini file is refused here, since the command line takes
    // yes or no.
    const ToolRun fromCommandLine = RunTool({"--standardize-comments", "1"}, kProbe);
    EXPECT_EQ(fromCommandLine.exitCode, 2);
    // rfind with position 0 can match only at the start, so this checks the flag in front and
    // leaves the rest of the wording free.
    EXPECT_EQ(fromCommandLine.err.rfind("--standardize-comments: ", 0), 0u) << fromCommandLine.err;
    // The integer 1 is not a JSON boolean, so the server refuses it too.
    const json answer = InitializeAnswer({{"manageBlankLines", 1}});
    EXPECT_EQ(answer.at("error").at("message"),
              "initializationOptions.manageBlankLines must be true or false");
}

// A project file names a number of any length as out of range, never as no number.
TEST(OptionTable, AProjectFileNumberTooLongForAnyIntegerIsOutOfRange) {
    // Twenty nines exceed even an unsigned 64-bit integer. The last value is long only through its
    // leading zeros: it is worth 101, and the message must still repeat it with every zero.
    const std::pair<const char*, const char*> cases[] = {
        {"99999999999999999999", "more than 100"},
        {"-99999999999999999999", "less than 0"},
        {"0000000000000000000000101", "more than 100"},
    };
    for (const auto& [value, side] : cases) {
        TempDir dir;
        const auto project = dir.Write(".zorvane.ini", Ini("IndentSize", value));
        const ToolRun run = RunTool({}, kProbe, dir.path());
        EXPECT_EQ(run.exitCode, 2) << value;
        EXPECT_EQ(run.err, "zorvane-format: " + project.string() + ": IndentSize is " + value +
                               ", " + side + " (range 0 to 100)\n");
    }
}

// Both ends of the range are taken, and give the same bytes from every source.
TEST(OptionTable, TheEndsOfTheRangeAreTakenFromEverySource) {
    for (const char* value : {"0", "100"}) {
        for (const OptionRow& row : OptionTable()) {
            // Switches run from 0 to 1, so 100 is no end of theirs.
            if (row.isSwitch) continue;
            SCOPED_TRACE(std::string(row.key) + "=" + value);
            // Every other option keeps its default, as it does in the runs below, which name this
            // one option only.
            FormatOptions options;
            row.set(options, std::stoi(value));
            const std::string expected = FormatInput(kProbe, options, std::nullopt);

            TempDir dir;
            dir.Write(".zorvane.ini", Ini(row.key, value));
            dir.Write("z.ini", Ini(row.key, value));
            EXPECT_EQ(RunTool({}, kProbe, dir.path()).out, expected);
            EXPECT_EQ(RunTool({"--settings", "z.ini"}, kProbe, dir.path()).out, expected);
            EXPECT_EQ(RunTool({row.flag, value}, kProbe).out, expected);

            // The options are part of the initialize request, so each row and value needs a new
            // client.
            LspClient client;
            client.Initialize({{"capabilities", json::object()},
                               {"initializationOptions", {{row.serverKey, std::stoi(value)}}}});
            client.Open("file:///work/doc.bas", kProbe);
            const json edits = client.Request(
                "textDocument/formatting",
                {{"textDocument", {{"uri", "file:///work/doc.bas"}}}, {"options", json::object()}});
            // The server answers with edits, not text; they are applied to the probe before the
            // bytes can be compared.
            EXPECT_EQ(ApplyEdits(kProbe, edits.at("result"), PositionEncoding::Utf16), expected);
        }
    }
}

// The defaults are the table's: a fresh settings record, the command line without options and
// the server without options all format with them.
TEST(OptionTable, EveryFrontEndStartsFromTheTablesDefaults) {
    SettingsRecord fresh;
    WindowGeometry geometry;
    ParseSettings("", "/prog/", fresh, geometry);
    // Spelled out once here, so that a changed default is a decision, not an accident.
    const std::pair<const char*, int> expected[] = {
        {"IndentSize", 3},       {"maxB", 1},      {"procB", 2}, {"CommentPad", 1},
        {"ManageBlankLines", 1}, {"StdComment", 1}};
    for (const auto& [key, value] : expected) {
        const OptionRow* row = FindOption(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(row->Default(), value) << key;
        EXPECT_EQ(RecordValue(fresh, *row), value) << key;
        EXPECT_EQ(SettingsDefault(key), value) << key;
    }
    // With the lookups above, equal sizes mean that a new row in the table fails here until its
    // default is added to the list.
    EXPECT_EQ(std::size(kOptionTable), std::size(expected));

    // Ctrl+R gives the same record back.
    SettingsRecord changed = fresh;
    // 7 differs from each numeric default (3, 1, 2 and 1) and 0 from both switch defaults, so a
    // field the reset misses shows up in the comparison.
    for (const OptionRow& row : OptionTable()) RecordValue(changed, row) = row.isSwitch ? 0 : 7;
    changed.RemoveBlanks = 0;
    ResetFormatSettings(changed);
    EXPECT_EQ(changed, fresh);

    const std::string withDefaults = FormatInput(kProbe, FormatOptionsFrom(fresh), std::nullopt);
    // If the defaults left the probe as it is, a front end that did nothing would pass the
    // comparisons below.
    EXPECT_NE(withDefaults, kProbe);
    EXPECT_EQ(RunTool({"--no-config"}, kProbe).out, withDefaults);

    LspClient client;
    client.Initialize();
    client.Open("file:///work/doc.bas", kProbe);
    const json edits = client.Request(
        "textDocument/formatting",
        {{"textDocument", {{"uri", "file:///work/doc.bas"}}}, {"options", json::object()}});
    EXPECT_EQ(ApplyEdits(kProbe, edits.at("result"), PositionEncoding::Utf16), withDefaults);

    // The help page shows each option with its default ("--indent-size N=3").
    const std::string help = RunTool({"--help"}).out;
    for (const OptionRow& row : OptionTable()) {
        std::string shown = row.flag;
        shown += row.isSwitch ? " yes|no=" : " N=";
        shown += row.isSwitch ? (row.Default() != 0 ? "yes" : "no") : std::to_string(row.Default());
        // The two leading spaces are part of the search, hence the 2 added to the index below.
        const auto at = help.find("  " + shown);
        ASSERT_NE(at, std::string::npos) << shown;
        // The default must end here: without this, "N=1" would also be found in "N=10".
        EXPECT_TRUE(std::isspace(static_cast<unsigned char>(help[at + 2 + shown.size()]))) << shown;
    }
}

} // namespace
