// The structure report kept through changes (StructureCheckpoints) is the report of the text made
// from scratch, whatever the change: random programs, random changes, checkpoints close together
// so that changes meet them from every side.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format/Structure.h"
#include "format/StructureCheckpoints.h"
#include "tests/support/MisreadProgram.h"

namespace {

// Lines that open, divide and close blocks, and those the rules treat apart: continued lines,
// PREFIX blocks, #IF branches, format-off regions and comments above headers.
const char* const kLines[] = {
    "SUB Main",
    "END SUB",
    "FUNCTION f(a AS LONG) AS LONG",
    "END FUNCTION",
    "IF a THEN",
    "IF unbalanced THEN",
    "If a Then b = 1",
    "ELSEIF b THEN",
    "ELSE",
    "END IF",
    "FOR i = 1 TO 10",
    "NEXT",
    "x = 0 : FOR k = 1 TO 3",
    "y = 1 : NEXT : NEXT",
    "DO",
    "LOOP",
    "WHILE a",
    "WEND",
    "SELECT CASE x",
    "CASE 1",
    "END SELECT",
    "#IF %DEF(%UNICODE)",
    "#ELSE",
    "#ENDIF",
    "THREAD FUNCTION Worker(BYVAL p AS LONG) AS LONG",
    "CLASS c",
    "METHOD m",
    "END METHOD",
    "END CLASS",
    "TYPE t",
    "next AS LONG",
    "END TYPE",
    "MACRO m",
    "END MACRO",
    "PREFIX \"g.\"",
    "type = 1",
    "END PREFIX",
    "' zorvane-format: off",
    "' zorvane-format: on",
    "#PBFORMS BEGIN DIALOG %IDD_DIALOG1->->",
    "#PBFORMS END DIALOG",
    "' a comment above",
    "REM old",
    "IF a AND _",
    "b THEN",
    "FOR i = 1 TO _",
    "3 : NEXT",
    "DO _",
    ": LOOP",
    "x = a + _",
    "Label1:",
    "x = 1",
    "",
    "",
    "   ",
};

std::string Pick(std::mt19937& random) {
    return kLines[std::uniform_int_distribution<std::size_t>(0, std::size(kLines) - 1)(random)];
}

std::string Lines(std::mt19937& random, std::size_t count, std::string_view eol) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) text += Pick(random) + std::string(eol);
    return text;
}

// The starts of the lines of text, and its end.
std::vector<std::size_t> LineStarts(const std::string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n') starts.push_back(k + 1);
    return starts;
}

struct Edit {
    std::size_t begin, end;
    std::string text;
};

// A change as an editor makes one: whole lines put in or taken out, a line rewritten, bytes typed
// or deleted anywhere (a break, half a CR LF or a continuation mark among them), at the first and
// the last line too, and now and then the whole text.
Edit RandomEdit(std::mt19937& random, const std::string& text, std::string_view eol) {
    const auto starts = LineStarts(text);
    const auto any = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    std::size_t line = any(starts.size() - 1);
    if (random() % 6 == 0) line = random() % 2 ? 0 : starts.size() - 1;
    const std::size_t at = starts[line];
    switch (random() % 7) {
    case 0: return {at, at, Lines(random, 1 + any(3), eol)};
    case 1: {
        const std::size_t last = std::min(starts.size() - 1, line + 1 + any(4));
        return {at, starts[last], ""};
    }
    case 2: {
        const std::size_t next = line + 1 < starts.size() ? starts[line + 1] : text.size();
        return {at, next, Lines(random, any(2), eol)};
    }
    case 3: {
        const char* const typed[] = {" _", "\n", "\r", "\r\n", "x", " THEN", ":", "'", ""};
        const std::size_t begin = any(text.size());
        return {begin, std::min(text.size(), begin + any(2)), typed[random() % std::size(typed)]};
    }
    case 4: {
        const std::size_t begin = any(text.size());
        return {begin, std::min(text.size(), begin + any(200)), ""};
    }
    case 5: return {0, text.size(), Lines(random, any(60), eol)};
    default: {
        const std::size_t begin = any(text.size());
        return {begin, begin, Lines(random, 1 + any(2), eol)};
    }
    }
}

std::string Shown(const std::vector<StructureReport>& reports) {
    std::string shown;
    for (const StructureReport& r : reports)
        shown += std::to_string(r.line) + ": " + ReportMessage(r) + " | " + ReportBrief(r) + "\n";
    return shown;
}

TEST(StructureCheckpoints, ChangedTextReportsAsFromScratch) {
    std::mt19937 random(20261226);
    for (int program = 0; program < 300; ++program) {
        const std::string_view eol = random() % 4 == 0 ? "\n" : "\r\n";
        std::string text = Lines(random, random() % 120, eol);
        const std::size_t spacing = 1 + random() % 9;
        // The report is the same whatever the blank-line options the walk had, made by a walk of
        // its own or heard from a Format pass.
        FormatOptions options;
        options.IndentSize = static_cast<int>(random() % 5);
        options.ManageBlankLines = random() % 3 != 0;
        options.maxB = static_cast<int>(random() % 3);
        options.procB = static_cast<int>(random() % 3);
        StructureCheckpoints kept = [&] {
            if (random() % 2) return StructureCheckpoints(text, options, spacing);
            StructureCheckpoints::Recorder recorder(text, options, spacing);
            FormatTextTo(
                text, options, FormatMode::Document, DocumentLineEnding(text),
                [](std::string_view) { return true; }, &recorder);
            return recorder.Take();
        }();
        ASSERT_EQ(Shown(kept.Reports()), Shown(ReportStructure(text))) << text;
        for (int change = 0; change < 25; ++change) {
            const Edit edit = RandomEdit(random, text, eol);
            const TextChange made = ChangeOf(text, edit.begin, edit.end, edit.text.size());
            const std::string before = text;
            text.replace(edit.begin, edit.end - edit.begin, edit.text);
            kept.Update(text, made);
            ASSERT_EQ(Shown(kept.Reports()), Shown(ReportStructure(text)))
                << "spacing " << spacing << ", bytes " << edit.begin << " to " << edit.end
                << " of\n"
                << before << "\nbecame\n"
                << edit.text;
        }
    }
}

// A change that unbalances one procedure of many walks a few checkpoints, not the whole text:
// the walk comes back into step after the procedure.
TEST(StructureCheckpoints, ChangeInOneProcedureKeepsTheRest) {
    std::string text;
    for (int k = 0; k < 200; ++k) text += std::string(kMisreadProgram) + "\r\n";
    StructureCheckpoints kept(text, FormatOptions{}, 16);
    const std::size_t before = kept.Count();
    const std::size_t middle = text.find("SUB Load", text.size() / 2);
    const std::string line = "IF unbalanced THEN\r\n";
    const TextChange made = ChangeOf(text, middle + 10, middle + 10, line.size());
    text.insert(middle + 10, line);
    kept.Update(text, made);
    EXPECT_EQ(Shown(kept.Reports()), Shown(ReportStructure(text)));
    EXPECT_LE(kept.Count(), before + 2);
}

} // namespace
