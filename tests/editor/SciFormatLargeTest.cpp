// Format of documents of a megabyte and more, which are formatted on a worker thread and written
// back while the pass runs: the same result, undo step, caret and view as for a small document,
// and the lines that the result leaves alone keep what lies on them.
#include "EditorFixture.h"

#include "editor/BackgroundFormat.h"
#include "editor/SciCommands.h"
#include "format/Format.h"
#include "format/Structure.h"
#include "settings/FormatSettings.h"

#include <QObject>
#include <Qsci/qsciscintillabase.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int kIndicator = 8;

// About 1.4 MB of CR LF lines, none of them indented.
std::string Unindented() {
    std::string doc;
    for (int proc = 0; doc.size() < 1'400'000; ++proc)
        doc += "SUB Work" + std::to_string(proc) +
               "\r\nx = 1\r\nIF x THEN\r\ny = 2\r\nELSE\r\ny = 3\r\nEND IF\r\nEND SUB\r\n";
    return doc;
}

std::string Formatted(std::string_view doc) {
    return FormatText(doc, FormatOptionsFrom(AppSettings), FormatMode::Document, "\r\n");
}

// The start of line `line` of text.
std::size_t LineStart(std::string_view text, int line) {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) at = text.find('\n', at) + 1;
    return at;
}

// text with the indentation of line `line` removed.
std::string Unindent(std::string text, int line) {
    const std::size_t start = LineStart(text, line);
    text.erase(start, text.find_first_not_of(' ', start) - start);
    return text;
}

class SciFormatLargeTest : public EditorTest {
  protected:
    bool Marked(sptr_t pos) {
        return (SCI_Send(sci, QsciScintillaBase::SCI_INDICATORALLONFOR, pos) & (1 << kIndicator)) !=
               0;
    }
};

TEST_F(SciFormatLargeTest, FormatsAsASmallDocumentDoes) {
    const std::string unindented = Unindented();
    const std::string formatted = Formatted(unindented);
    ASSERT_EQ(Formatted(formatted), formatted);
    ASSERT_NE(formatted, unindented);
    const int middle = 20'000;
    struct Case {
        const char* name;
        std::string doc;
        // Lines [keptBefore] at the start and the last [keptAfter] lines are not rewritten.
        int keptBefore, keptAfter;
    };
    const Case cases[] = {
        // Every line but the procedure lines changes: the whole text is written.
        {"unindented", unindented, 0, 0},
        {"one line in the middle", Unindent(formatted, middle + 1), middle, 1000},
        {"the first indented line", Unindent(formatted, 1), 1, 1000},
        // The result is the first bytes of the text.
        {"blank lines at the end", formatted + "\r\n\r\n\r\n", 1000, 0},
        {"formatted already", formatted, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.doc);
        SCI_SetSavePoint(sci);
        window.resize(400, 300);
        sci->resize(400, 300);
        SCI_Send(sci, QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
        SCI_Send(sci, QsciScintillaBase::SCI_INDICATORFILLRANGE, 0, SCI_GetLength(sci));
        const sptr_t caret = SCI_PositionFromLine(sci, 30'000) + 5;
        SCI_SetSel(sci, caret, caret);
        SCI_SetFirstVisibleLine(sci, 29'990);

        SciFormat(sci);
        ASSERT_EQ(Text(), formatted);
        const sptr_t lines = SCI_GetLineCount(sci);
        for (int line = 0; line < c.keptBefore; line += 97)
            EXPECT_TRUE(Marked(SCI_PositionFromLine(sci, line))) << "line " << line;
        for (sptr_t line = lines - c.keptAfter; line < lines; line += 97)
            EXPECT_TRUE(Marked(SCI_PositionFromLine(sci, line))) << "line " << line;
        EXPECT_EQ(SCI_GetCurrentPos(sci), std::min(SCI_PositionFromLine(sci, 30'000) + 5,
                                                   SCI_GetLineEndPosition(sci, 30'000)));
        EXPECT_EQ(SCI_GetAnchor(sci), SCI_GetCurrentPos(sci));
        EXPECT_EQ(SCI_GetFirstVisibleLine(sci), 29'990);
        if (c.doc == formatted) {
            EXPECT_FALSE(SCI_CanUndo(sci));
            EXPECT_FALSE(SCI_GetModify(sci));
        } else {
            EXPECT_TRUE(SCI_GetModify(sci));
            ExpectOneUndoStepBackTo(c.doc);
            // Undo puts the caret back where it stood, not at the end of the text written.
            EXPECT_EQ(SCI_GetCurrentPos(sci), caret);
            EXPECT_EQ(SCI_GetAnchor(sci), caret);
        }
    }
}

// The structure report comes from the pass that formats the document, on the worker thread for
// a large one that changes everywhere and on this one otherwise: it is the report of the result
// as it stands in the editor, also where the pass took blank lines out before the fault.
TEST_F(SciFormatLargeTest, TheReportIsTheResultsOwn) {
    const std::string faulty = "\r\n\r\n" + Unindented() + "\r\n\r\n\r\nx = 1\r\nNEXT\r\n";
    for (const std::string& doc : {faulty, Formatted(faulty), faulty.substr(2)}) {
        Load(doc);
        const std::vector<StructureReport> reports = SciFormatReporting(sci);
        const std::vector<StructureReport> fresh = ReportStructure(Text());
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(reports[0].line, fresh[0].line);
        EXPECT_EQ(ReportMessage(reports[0]), ReportMessage(fresh[0]));
        EXPECT_EQ(static_cast<sptr_t>(reports[0].line), SCI_GetLineCount(sci)); // the NEXT, last
    }
}

// A result written while the pass runs goes to the editor in a few large writes, each of which
// Undo reports to the widget at a cost in proportion to the document: at most eight of about an
// eighth of the text, four shorter ones towards its end and the rest.
TEST_F(SciFormatLargeTest, ALargeResultIsWrittenInAFewWrites) {
    const std::string doc = Unindented() + Unindented() + Unindented();
    Load(doc);
    SciFormat(sci);
    ASSERT_EQ(Text(), Formatted(doc));
    int removed = 0;
    const auto counting =
        QObject::connect(sci, &QsciScintillaBase::SCN_MODIFIED,
                         [&](int, int type, const char*, int, int, int, int, int, int, int) {
                             if ((type & QsciScintillaBase::SC_MOD_DELETETEXT) != 0) ++removed;
                         });
    ExpectOneUndoStepBackTo(doc);
    QObject::disconnect(counting);
    EXPECT_GT(removed, 0);
    EXPECT_LE(removed, 8 + 4 + 1);
}

// The pass fails when the result would be too large: blocks nested 100,000 deep. Part of the
// result has been written by then; the text and its undo history are left as they were, and the
// failure goes on to the command.
TEST_F(SciFormatLargeTest, AFormatThatFailsPartWayLeavesTheText) {
    std::string doc;
    for (int i = 0; i < 100'000; ++i) doc += "IF a THEN\r\n";
    Load(doc);
    SCI_SetSavePoint(sci);
    const sptr_t caret = SCI_PositionFromLine(sci, 500) + 2;
    SCI_SetSel(sci, caret, caret);
    EXPECT_THROW(SciFormat(sci), std::length_error);
    EXPECT_EQ(Text(), doc);
    EXPECT_FALSE(SCI_GetModify(sci));
    EXPECT_EQ(SCI_GetCurrentPos(sci), caret);
    // Nothing of it is left in the history: no step to undo, and Redo brings back no part of it.
    EXPECT_FALSE(SCI_CanUndo(sci));
    SCI_Redo(sci);
    EXPECT_EQ(Text(), doc);
}

TEST(BackgroundFormat, GivesTheBytesOfTheWholePass) {
    UseDefaultSettings();
    const std::string doc = Unindented();
    for (const FormatMode mode : {FormatMode::Document, FormatMode::Selection}) {
        BackgroundFormat pass(doc, FormatOptions{}, mode, "\r\n");
        std::string result;
        std::size_t pieces = 0;
        while (const auto piece = pass.Next()) {
            result += *piece;
            ++pieces;
        }
        EXPECT_GT(pieces, 1u);
        EXPECT_EQ(result, FormatText(doc, FormatOptions{}, mode, "\r\n"));
        EXPECT_FALSE(pass.Next());
    }
}

// Pieces gathered to the size asked for, and the comparison with the text made on the way: the
// text itself, a text that differs only at its end, and one the result is only the start of.
TEST(BackgroundFormat, GathersItsPiecesAndTellsWhetherTheResultIsTheText) {
    UseDefaultSettings();
    const std::string formatted = Formatted(Unindented());
    const struct {
        const char* name;
        std::string text;
        bool same;
    } cases[] = {
        {"formatted", formatted, true},
        {"last line unindented", formatted + "SUB z\r\nx = 1\r\nEND SUB\r\n", false},
        {"a blank run to drop at the end", formatted + "\r\n\r\n\r\n", false},
    };
    const std::size_t size = 600 * 1024;
    for (const auto& c : cases) {
        ASSERT_EQ(Formatted(c.text) == c.text, c.same) << c.name;
        BackgroundFormat pass(c.text, FormatOptions{}, FormatMode::Document, "\r\n", nullptr, size);
        std::string result;
        std::vector<std::size_t> sizes;
        while (const auto piece = pass.Next()) {
            result += *piece;
            sizes.push_back(piece->size());
        }
        EXPECT_EQ(result, Formatted(c.text)) << c.name;
        ASSERT_GT(sizes.size(), 1u) << c.name;
        for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_GE(sizes[i], size) << c.name;
        EXPECT_EQ(pass.SameAsText(), c.same) << c.name;
    }
}

// Every pass runs on the one worker thread, kept from one pass to the next; two passes asked for
// at once run one after the other, each over its own text.
TEST(BackgroundFormat, RunsEveryPassOnOneThreadKept) {
    UseDefaultSettings();
    // Notes the thread that walks the lines.
    struct ThreadOfPass : PassListener {
        std::thread::id id;
        void Line(const WalkedLine&, std::size_t) override { id = std::this_thread::get_id(); }
    };
    const std::string first = Unindented();
    const std::string second = "SUB Other\r\nx = 1\r\nEND SUB\r\n" + first;
    ThreadOfPass heard[3];
    std::string results[3];
    {
        BackgroundFormat a(first, FormatOptions{}, FormatMode::Document, "\r\n", &heard[0]);
        BackgroundFormat b(second, FormatOptions{}, FormatMode::Document, "\r\n", &heard[1]);
        while (const auto piece = b.Next()) results[1] += *piece;
        while (const auto piece = a.Next()) results[0] += *piece;
    }
    {
        BackgroundFormat c(first, FormatOptions{}, FormatMode::Document, "\r\n", &heard[2]);
        while (const auto piece = c.Next()) results[2] += *piece;
    }
    EXPECT_TRUE(results[0] == Formatted(first));
    EXPECT_TRUE(results[1] == Formatted(second));
    EXPECT_TRUE(results[2] == results[0]);
    EXPECT_NE(heard[0].id, std::this_thread::get_id());
    EXPECT_NE(heard[0].id, std::thread::id{});
    EXPECT_EQ(heard[1].id, heard[0].id);
    EXPECT_EQ(heard[2].id, heard[0].id);
}

// Left before its end (the command failed while writing), the pass stops and is waited for.
TEST(BackgroundFormat, EndsAPassThatIsNotTakenToTheEnd) {
    const std::string doc = Unindented();
    for (int taken = 0; taken < 3; ++taken) {
        BackgroundFormat pass(doc, FormatOptions{}, FormatMode::Document, "\r\n");
        for (int i = 0; i < taken; ++i) ASSERT_TRUE(pass.Next());
    }
    // One given up while it waits for the worker, busy with another, ends too; the other still
    // gives its whole result.
    BackgroundFormat busy(doc, FormatOptions{}, FormatMode::Document, "\r\n");
    { BackgroundFormat waiting(doc, FormatOptions{}, FormatMode::Document, "\r\n"); }
    std::string result;
    while (const auto piece = busy.Next()) result += *piece;
    EXPECT_TRUE(result == FormatText(doc, FormatOptions{}, FormatMode::Document, "\r\n"));
}

} // namespace
