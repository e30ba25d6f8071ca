// The status line and the settings report, with the default settings and after changes.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/SettingsReport.h"
#include "app/StatusLine.h"
#include "settings/Settings.h"

#include <QLabel>

namespace {

// Checks the two texts made from a SettingsRecord, the one-line status and the settings report,
// first alone and then as the window shows them. The plain tests take a record from Defaults,
// change fields and compare the whole text. Defaults reads a settings path meant not to exist, so
// the record holds what applies without a file. The window tests change settings through Dispatch
// and read the status label or the message box.
SettingsRecord Defaults() {
    SettingsRecord s;
    WindowGeometry g;
    LoadSettings("/nonexistent/zorvane.ini", "/opt/zorvane/", s, g);
    return s;
}

} // namespace

TEST(StatusLineText, Defaults) {
    EXPECT_EQ(StatusLine(Defaults()),
              " ManageB: Yes   RemoveB: Yes   StandardC: Yes"
              "   Indent: 3   ProcB: 2   MaxB: 1   PadB: 1   InContext: No");
}

TEST(StatusLineText, ChangedFlagsAndNumbersIncludingNegativeAndOutOfRange) {
    SettingsRecord s = Defaults();
    s.ManageBlankLines = 0;
    s.RemoveBlanks = 2; // any value but 0 is on
    s.StdComment = 0;
    s.IndentSize = 9;
    s.procB = 0;
    s.maxB = -4;
    s.CommentPad = 12;
    // Numbers are printed as stored, without limiting them. A minus sign takes the place of the
    // space after the colon: 12 gives "PadB: 12" but -4 gives "MaxB:-4".
    EXPECT_EQ(StatusLine(s), " ManageB: No   RemoveB: Yes   StandardC: No"
                             "   Indent: 9   ProcB: 0   MaxB:-4   PadB: 12   InContext: No");
}

TEST(SettingsReport, Defaults) {
    // Lines are joined with CR LF and the last one has no line end. The flags come first, then an
    // empty line, then the numbers.
    EXPECT_EQ(SettingsReportText(Defaults()), "Manage blank lines: Yes\r\n"
                                              "Standard Comments: Yes\r\n"
                                              "Remove Plain Blanks: Yes\r\n"
                                              "\r\n"
                                              "Comment pad: 1\r\n"
                                              "Indentation size: 3\r\n"
                                              "Max consecutive blank lines: 1\r\n"
                                              "Blank lines preceding procedures: 2");
}

TEST(SettingsReport, ChangedValues) {
    SettingsRecord s = Defaults();
    s.ManageBlankLines = 0;
    s.StdComment = 0;
    s.RemoveBlanks = 0;
    s.CommentPad = 0;
    s.IndentSize = 8;
    s.maxB = 5;
    s.procB = -1;
    s.TBH = 40; // not part of the report
    // Unlike the status line, the report keeps the space before a negative number, so procB = -1
    // ends the text with ": -1".
    EXPECT_EQ(SettingsReportText(s), "Manage blank lines: No\r\n"
                                     "Standard Comments: No\r\n"
                                     "Remove Plain Blanks: No\r\n"
                                     "\r\n"
                                     "Comment pad: 0\r\n"
                                     "Indentation size: 8\r\n"
                                     "Max consecutive blank lines: 5\r\n"
                                     "Blank lines preceding procedures: -1");
}

TEST_F(WindowTest, StatusBarShowsStatusLineAfterEachChange) {
    MainWindow& w = OpenShown();
    // Nothing has been dispatched yet, so this checks that the label is already filled at
    // start-up.
    EXPECT_EQ(w.hStatusText->text().toStdString(), StatusLine(AppSettings));
    Dispatch(w, IDC_ManageBlankLines);
    // Compared with a literal instead of StatusLine(AppSettings), so a command that changed
    // nothing would fail here too.
    EXPECT_EQ(w.hStatusText->text().toStdString(),
              " ManageB: No   RemoveB: Yes   StandardC: Yes"
              "   Indent: 3   ProcB: 2   MaxB: 1   PadB: 1   InContext: No");
    // The command numbers of a choice run upward from its 0 entry, so IDC_CommentPad0 + 4 sets a
    // pad of 4.
    Dispatch(w, IDC_CommentPad0 + 4);
    Dispatch(w, IDC_ProcBlank0);
    // The changes add up: ManageB is still No from the first command, beside the new ProcB 0 and
    // PadB 4.
    EXPECT_EQ(w.hStatusText->text().toStdString(),
              " ManageB: No   RemoveB: Yes   StandardC: Yes"
              "   Indent: 3   ProcB: 0   MaxB: 1   PadB: 4   InContext: No");
}

TEST_F(WindowTest, SettingsButtonShowsReportOfCurrentSettings) {
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_IndentSize0 + 6);
    // This command toggles: the default is Yes, so one dispatch makes the report say No.
    Dispatch(w, IDC_StandardizeComments);
    const BoxSeen box = CloseNextMessageBox([&] { Dispatch(w, IDC_Settings); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, "Settings");
    EXPECT_EQ(box.icon, QMessageBox::Information);
    // The box has the report's lines with plain LF between them, where SettingsReportText itself
    // uses CR LF.
    EXPECT_EQ(box.text.toStdString(), "Manage blank lines: Yes\n"
                                      "Standard Comments: No\n"
                                      "Remove Plain Blanks: Yes\n"
                                      "\n"
                                      "Comment pad: 1\n"
                                      "Indentation size: 6\n"
                                      "Max consecutive blank lines: 1\n"
                                      "Blank lines preceding procedures: 2");
}
