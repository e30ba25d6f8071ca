// The editing commands of the toolbar on the real editor: Format, Plain, Clear, Copy All, Paste,
// Undo and Redo.
#include "WindowFixture.h"
#include "support/MisreadProgram.h"

#include "app/Commands.h"
#include "format/Format.h"
#include "settings/FormatSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>

#include <fstream>
#include <sstream>

namespace {

FormatOptions Options() {
    return FormatOptionsFrom(AppSettings);
}

const std::string Program = "\r\n\r\nsub Main()\r\nif a then\r\nx = 1 'one\r\nend if\r\n\r\n\r\n"
                            "end sub\r\n";

} // namespace

TEST_F(WindowTest, FormatWholeDocumentAndUndo) {
    WriteSample(Program);
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_IndentSize0 + 2);
    Dispatch(w, IDC_Format);
    const std::string formatted = Text();
    EXPECT_EQ(formatted, FormatDocument(Program, Options()));
    EXPECT_NE(formatted.find("\r\n    x = 1"), std::string::npos) << formatted;
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), Program) << "one Undo takes back the whole Format";
    Dispatch(w, IDC_Redo);
    EXPECT_EQ(Text(), formatted);
}

TEST_F(WindowTest, FormatSelectionWidensToWholeLinesAndUndo) {
    const std::string doc = "sub Main()\r\nif a then\r\nx = 1\r\nend if\r\nend sub\r\n";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    // From inside "if a then" to inside "end if".
    SCI_SetSel(w.hSci, 14, 27);
    Dispatch(w, IDC_Format);
    const std::string lines = "if a then\r\nx = 1\r\nend if";
    EXPECT_EQ(Text(), "sub Main()\r\n" +
                          FormatText(lines, Options(), FormatMode::Selection, "\r\n") +
                          "\r\nend sub\r\n");
    EXPECT_NE(Text(), doc);
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), doc);
}

TEST_F(WindowTest, FormatSelectionInContextIndentsAsTheWholeDocumentDoes) {
    const std::string doc = "sub Main()\r\nif a then\r\nx = 1\r\nend if\r\nend sub\r\n";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    EXPECT_TRUE(w.hStatusText->text().endsWith("   InContext: No"));
    Dispatch(w, IDC_FormatSelectionInContext);
    EXPECT_EQ(AppSettings.FormatInContext, 1);
    EXPECT_TRUE(w.hStatusText->text().endsWith("   InContext: Yes"));
    // From inside "x = 1" to inside "end if".
    SCI_SetSel(w.hSci, 24, 32);
    Dispatch(w, IDC_Format);
    EXPECT_EQ(Text(), "sub Main()\r\nif a then\r\n      x = 1\r\n   end if\r\nend sub\r\n");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), doc);
}

// The bytes the command line and the language server write too; the status line names the stray
// NEXT, the one line that does not balance.
TEST_F(WindowTest, FormatKeepsAMisreadInsideItsProcedure) {
    WriteSample(std::string(kMisreadProgram));
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_Format);
    EXPECT_EQ(Text(), kMisreadProgramFormatted);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Line 5: NEXT closes nothing open");
}

TEST_F(WindowTest, FormatKeepsLfLineEnds) {
    const std::string doc = "sub Main()\nx = 1\nend sub\n";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_Format);
    EXPECT_EQ(Text(), FormatDocument(doc, Options()));
    EXPECT_NE(Text().find("\n   x = 1\n"), std::string::npos) << Text();
    EXPECT_EQ(Text().find('\r'), std::string::npos) << "no CR LF put into an LF document";
}

// 100,000 nested IF blocks would be indented to 30 GB, enough to bring the machine down with
// the document unsaved: the command says so and the document stays as it was.
TEST_F(WindowTest, FormatTooLargeToBuildIsReportedAndChangesNothing) {
    std::string doc;
    for (int i = 0; i < 100'000; ++i) doc += "IF a THEN\r\n";
    for (int i = 0; i < 100'000; ++i) doc += "END IF\r\n";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    SCI_SetSel(w.hSci, 0, 0);
    SCI_ReplaceSel(w.hSci, "' edited\r\n");
    const BoxSeen box = CloseNextMessageBox([&] { Dispatch(w, IDC_Format); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text.toStdString(),
              std::string("The command could not be completed:\n\n") + kFormattedTextTooLarge);
    EXPECT_TRUE(Text() == "' edited\r\n" + doc);
    Dispatch(w, IDC_Undo);
    EXPECT_TRUE(Text() == doc) << "the edit before is still the one to undo";
}

TEST_F(WindowTest, PlainWholeDocumentWithBlankRemovalAndUndo) {
    const std::string doc = "   a\r\n\r\n  \r\n  b";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_Plain);
    EXPECT_EQ(Text(), "a\r\nb");
    // Left-justify and blank removal together are one undo step.
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), doc);
}

TEST_F(WindowTest, PlainKeepsBlankLinesWhenRemovalIsOff) {
    const std::string doc = "   a\r\n\r\n  b";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_RemoveBlanksInPlain);
    Dispatch(w, IDC_Plain);
    EXPECT_EQ(Text(), "a\r\n\r\nb");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), doc);
}

TEST_F(WindowTest, PlainOnSelectionAndUndo) {
    const std::string doc = "  a\r\n  b\r\n  c";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_RemoveBlanksInPlain);
    SCI_SetSel(w.hSci, 5, 8); // "  b"
    Dispatch(w, IDC_Plain);
    EXPECT_EQ(Text(), "  a\r\nb\r\n  c");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), doc);
}

TEST_F(WindowTest, PlainOnASelectionKeepsTheBlankLinesOutsideIt) {
    const std::string doc = "SUB a\r\n\r\n  x = 1\r\n\r\n  y = 2\r\n\r\nEND SUB";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    SCI_SetSel(w.hSci, 9, 29); // "  x = 1", "", "  y = 2" with the last line break
    Dispatch(w, IDC_Plain);
    EXPECT_EQ(Text(), "SUB a\r\n\r\nx = 1\r\ny = 2\r\n\r\nEND SUB");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), doc);
}

// A dialog program of the form designer's, with commented-out code, a comment table and header
// comments: the window's Format gives the bytes zorvane-format and the server give (its golden
// pair, checked against both there), less the final line break the window drops.
TEST_F(WindowTest, FormatGivesTheCommandLinesBytesForAFormsProgram) {
    const auto read = [](const char* name) {
        std::ifstream in(std::string(ZORVANE_GOLDEN_DIR) + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string input = read("forms-comments.input");
    ASSERT_FALSE(input.empty());
    WriteSample(input);
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_Format);
    EXPECT_EQ(Text(), read("forms-comments.golden"));
}

TEST_F(WindowTest, ClearUndoRedo) {
    WriteSample("print 1\r\n");
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_Clear);
    EXPECT_EQ(Text(), "");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), "print 1\r\n");
    Dispatch(w, IDC_Redo);
    EXPECT_EQ(Text(), "");
}

TEST_F(WindowTest, CopyAllPutsWholeTextOnClipboardAsUnicode) {
    WriteSample("print \"caf\xE9\"\r\nend\r\n");
    MainWindow& w = OpenShown();
    SCI_SetSel(w.hSci, 0, 3); // a selection does not limit Copy All
    QGuiApplication::clipboard()->setText("old");
    Dispatch(w, IDC_CopyAll);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("print \"café\"\r\nend\r\n"));
}

TEST_F(WindowTest, PasteInsertsClipboardAtCaret) {
    WriteSample("ab");
    MainWindow& w = OpenShown();
    QGuiApplication::clipboard()->setText("X = 1");
    SCI_SetSel(w.hSci, 1, 1);
    Dispatch(w, IDC_Paste);
    EXPECT_EQ(Text(), "aX = 1b");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), "ab");
}
