// Every command identifier reaches its one handler.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Guard.h"
#include "app/HelpWindow.h"
#include "editor/SciSetup.h"
#include "settings/Settings.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <functional>
#include <new>
#include <stdexcept>

// Sends command identifiers to a shown main window through Dispatch and checks what each leaves
// behind in AppSettings, the menu check marks, the status line, the editor and the work folder. A
// modal dialog or message box holds up the Dispatch that raised it, so such calls are passed as a
// lambda to DriveNextModal, CloseNextMessageBox or PressInNextMessageBox, which act on the box
// while the command waits. AppSettings is shared by commands and tests, so tests either note a
// value beforehand or set it themselves. Files a command will read have to be written before it is
// dispatched.
TEST_F(WindowTest, ToolCommandsReachTheirHandlers) {
    MainWindow& w = OpenShown();
    // The four path choices open their dialogs; cancelled, they change nothing.
    const std::vector<std::pair<int, QString>> dialogs = {
        {IDC_SelectIDE, "Select IDE"},
        {IDC_SelectCompiler, "Select Compiler"},
        {IDC_SelectPowerBASICIncludeFolder, "Select Path to Include Files"},
        {IDC_SelectVelmontIncludeFolder, "Select Path to Include Files"},
    };
    // A copy of the whole record, so that the comparison after the loop also notices a change in a
    // setting no dialog here is about.
    const SettingsRecord before = AppSettings;
    for (const auto& [id, title] : dialogs) {
        // The title is copied out while the dialog is open, because the dialog is only reachable
        // inside the handler.
        QString seen;
        EXPECT_TRUE(DriveNextModal<QFileDialog>([&, id = id] { Dispatch(w, id); },
                                                [&](QFileDialog& dialog) {
                                                    seen = dialog.windowTitle();
                                                    dialog.reject();
                                                }))
            << id;
        EXPECT_EQ(seen, title) << id;
    }
    EXPECT_EQ(AppSettings, before);

    // With the default paths no tool is there: IDE and Run say so; nothing is written.
    const BoxSeen ide = CloseNextMessageBox([&] { Dispatch(w, IDC_IDE); });
    EXPECT_EQ(ide.title, "Open in IDE");
    const BoxSeen box = CloseNextMessageBox([&] { Dispatch(w, IDC_Run); });
    EXPECT_EQ(box.text, "PowerBASIC compiler not found!");
    // One check at the end covers both commands: neither the IDE nor the Run command may leave a
    // file in the work folder when its tool is not found.
    EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(WindowTest, TogglesFlipTheirSettingAndRefresh) {
    MainWindow& w = OpenShown();
    // Pointers to members let one loop read whichever field belongs to the command. A new toggle
    // needs only a row here, provided its field holds 0 or 1.
    const std::vector<std::pair<int, int SettingsRecord::*>> table = {
        {IDC_ShowTextInToolbar, &SettingsRecord::ToolbarText},
        {IDC_MinimalToolbarButtons, &SettingsRecord::MiniBar},
        {IDC_StandardizeComments, &SettingsRecord::StdComment},
        {IDC_RemoveBlanksInPlain, &SettingsRecord::RemoveBlanks},
        {IDC_ManageBlankLines, &SettingsRecord::ManageBlankLines},
        {IDC_FormatSelectionInContext, &SettingsRecord::FormatInContext},
        {IDC_UseVelmontIncludes, &SettingsRecord::UseVelmont},
    };
    for (auto [id, field] : table) {
        const int before = AppSettings.*field;
        Dispatch(w, id);
        // XOR with 1 turns 0 into 1 and 1 into 0, so the test does not depend on the value a
        // setting starts with.
        EXPECT_EQ(AppSettings.*field, before ^ 1) << id;
        EXPECT_EQ(MenuItem(w, id)->isChecked(), AppSettings.*field != 0) << id;
        // The second dispatch shows that the command flips both ways, and it puts the setting back
        // so that the next row starts from an unchanged record.
        Dispatch(w, id);
        EXPECT_EQ(AppSettings.*field, before) << id;
    }
}

TEST_F(WindowTest, ValueChoicesStoreTheirNumber) {
    MainWindow& w = OpenShown();
    // Each group gives its first and last identifier and the field they set. The identifiers of a
    // group must be consecutive and in order of value, because the value is the distance from the
    // first: IDC_MaxBlank0 + 4 stores 4 in maxB.
    const std::vector<std::tuple<int, int, int SettingsRecord::*>> groups = {
        {IDC_IndentSize0, IDC_IndentSize8, &SettingsRecord::IndentSize},
        {IDC_MaxBlank0, IDC_MaxBlank5, &SettingsRecord::maxB},
        {IDC_ProcBlank0, IDC_ProcBlank5, &SettingsRecord::procB},
        {IDC_CommentPad0, IDC_CommentPad5, &SettingsRecord::CommentPad},
    };
    for (auto [first, last, field] : groups) {
        for (int id = first; id <= last; ++id) {
            Dispatch(w, id);
            EXPECT_EQ(AppSettings.*field, id - first) << id;
            EXPECT_TRUE(MenuItem(w, id)->isChecked()) << id;
        }
    }
    // The loops end on the last identifier of each group, which leaves 8, 5, 5 and 5 in the four
    // numbers. The Yes and No entries are the values the window started with, as no toggle is
    // dispatched here.
    EXPECT_EQ(w.hStatusText->text().toStdString(),
              " ManageB: Yes   RemoveB: Yes   StandardC: Yes"
              "   Indent: 8   ProcB: 5   MaxB: 5   PadB: 5   InContext: No");
}

TEST_F(WindowTest, ResetRestoresFormattingDefaultsOnly) {
    MainWindow& w = OpenShown();
    // The values are moved off the defaults checked below (3, 1, 2 and 1), so that a reset that
    // did nothing could not pass: indent 6, maxB 4, procB 0 and pad 3.
    Dispatch(w, IDC_IndentSize0 + 6);
    Dispatch(w, IDC_MaxBlank0 + 4);
    Dispatch(w, IDC_ProcBlank0);
    Dispatch(w, IDC_CommentPad0 + 3);
    // Each toggle is dispatched once and stays flipped until the reset. The three formatting ones
    // must come back to 1, while MiniBar must keep its flipped value.
    Dispatch(w, IDC_ManageBlankLines);
    Dispatch(w, IDC_StandardizeComments);
    Dispatch(w, IDC_RemoveBlanksInPlain);
    Dispatch(w, IDC_MinimalToolbarButtons);
    Dispatch(w, IDC_UseVelmontIncludes);
    // The first round answers No and has to leave the numbers alone; only then is the same
    // question answered with Yes.
    const BoxSeen no =
        PressInNextMessageBox([&] { Dispatch(w, IDC_ResetFormatDefaults); }, QMessageBox::No);
    EXPECT_EQ(no.text, "Reset the formatting settings to their defaults?");
    EXPECT_EQ(AppSettings.IndentSize, 6) << "No keeps the settings";
    EXPECT_EQ(AppSettings.maxB, 4);
    PressInNextMessageBox([&] { Dispatch(w, IDC_ResetFormatDefaults); }, QMessageBox::Yes);
    EXPECT_EQ(AppSettings.IndentSize, 3);
    EXPECT_EQ(AppSettings.maxB, 1);
    EXPECT_EQ(AppSettings.procB, 2);
    EXPECT_EQ(AppSettings.CommentPad, 1);
    EXPECT_EQ(AppSettings.ManageBlankLines, 1);
    EXPECT_EQ(AppSettings.StdComment, 1);
    EXPECT_EQ(AppSettings.RemoveBlanks, 1);
    EXPECT_EQ(AppSettings.MiniBar, 1) << "toolbar settings keep their values";
    EXPECT_EQ(AppSettings.UseVelmont, 0);
    // The menu has to follow the reset as well: the mark moves from 6 back to 3 within the indent
    // group, without the user choosing anything there.
    EXPECT_TRUE(MenuItem(w, IDC_IndentSize0 + 3)->isChecked());
    EXPECT_FALSE(MenuItem(w, IDC_IndentSize0 + 6)->isChecked());
}

TEST_F(WindowTest, ColourCommandsAskForTheColourAndRecolourTheirStyle) {
    MainWindow& w = OpenShown();
    const std::vector<std::tuple<int, int SettingsRecord::*, int>> table = {
        {IDC_ColorKeyWord, &SettingsRecord::ColorKeyWord, SCE_B_KEYWORD},
        {IDC_ColorComment, &SettingsRecord::ColorComment, SCE_B_COMMENT},
        {IDC_ColorString, &SettingsRecord::ColorString, SCE_B_STRING},
        {IDC_ColorNumber, &SettingsRecord::ColorNumber, SCE_B_NUMBER},
        {IDC_ColorOperator, &SettingsRecord::ColorOperator, SCE_B_OPERATOR},
    };
    // Raised by one for each row, so the five styles get 0x102031 to 0x102035 and a match cannot
    // come from the colour of another row.
    int colour = 0x102030;
    for (auto [id, field, style] : table) {
        AppSettings.*field = ++colour; // what the chooser starts from, and keeps on cancel
        // id is copied in: clang 14 cannot capture a structured binding.
        const bool opened = DriveNextModal<QColorDialog>(
            [&, id = id] { Dispatch(w, id); },
            [](QColorDialog& d) { static_cast<QDialog&>(d).reject(); });
        EXPECT_TRUE(opened) << id;
        EXPECT_EQ(AppSettings.*field, colour) << id;
        // The field was set directly, without telling the editor, so the style can only show this
        // colour if the command applied it. That happens even though the chooser was cancelled.
        EXPECT_EQ(SCI_StyleGetFore(w.hSci, style), colour) << id;
    }
    EXPECT_NE(SCI_StyleGetFore(w.hSci, 0), colour) << "other styles keep their colour";
}

TEST_F(WindowTest, HelpShowsTheLocalHelpPageInAWindowOfItsOwn) {
    // The visible text holds "find" twice, once in the link and once in the second heading; the
    // href and id attributes are not part of the text searched. The search checks below rely on
    // exactly these two places.
    WriteFile("files/help.html",
              "<html><body><h1>Keys</h1><p><a href=\"#find\">Find</a></p>"
              "<p>filler</p><h2 id=\"find\">Find and Replace</h2><p>Wrap around</p></body></html>");
    MainWindow& w = OpenShown();
    // Collects the file URLs handed to the desktop, so no real browser starts and the test can
    // count them.
    UrlCatcher catcher("file");
    Dispatch(w, IDC_Help);
    auto* help = w.findChild<HelpWindow*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(catcher.opened.isEmpty()) << "no browser needed";
    EXPECT_EQ(help->Browser()->source(),
              QUrl::fromLocalFile(QString::fromStdString(folder_) + "files/help.html"));
    EXPECT_TRUE(help->Browser()->toPlainText().contains("Wrap around"));
    // The search finds the words, and again from the top after the last place.
    help->SearchBox()->setText("find");
    ASSERT_TRUE(help->FindNext());
    const int first = help->Browser()->textCursor().selectionStart();
    ASSERT_TRUE(help->FindNext());
    EXPECT_GT(help->Browser()->textCursor().selectionStart(), first);
    ASSERT_TRUE(help->FindNext());
    EXPECT_EQ(help->Browser()->textCursor().selectionStart(), first);
    help->SearchBox()->setText("no such words");
    EXPECT_FALSE(help->FindNext());
    // A second F1 brings the same window back.
    Dispatch(w, IDC_Help);
    EXPECT_EQ(w.findChildren<HelpWindow*>().size(), 1);
    // "Open in browser" hands the page to the desktop.
    help->findChild<QPushButton*>("OpenInBrowser")->click();
    // The catcher has been listening since before the first Help command, so a count of one also
    // shows that neither Help command opened the page in the browser. The assertion guards the
    // index below.
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0],
              QUrl::fromLocalFile(QString::fromStdString(folder_) + "files/help.html"));
}

TEST_F(WindowTest, AMissingHelpPageIsNamed) {
    MainWindow& w = OpenShown();
    // No help page is written in this test, so the command has to report the path it looked for.
    const BoxSeen box = CloseNextMessageBox([&] { Dispatch(w, IDC_Help); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, "The help page was not found.");
    EXPECT_EQ(box.informative,
              "The help page is " + QString::fromStdString(folder_) + "files/help.html");
}

TEST_F(WindowTest, ReloadReadsTheDocumentAgain) {
    WriteSample("print 1\r\n");
    MainWindow& w = OpenShown();
    // The editor and the file now differ from each other and from the text first loaded. Only a
    // fresh read of the file can give "print 2".
    SCI_SetText(w.hSci, "changed");
    WriteSample("print 2\r\n");
    AnswerQuestionsWith(QMessageBox::Discard);
    Dispatch(w, IDC_Reload);
    EXPECT_EQ(questionsAsked_, 1);
    EXPECT_EQ(Text(), "print 2\r\n");
    // The undo history goes with the old text; otherwise Undo could bring the discarded edit into
    // the document just read.
    EXPECT_FALSE(SCI_CanUndo(w.hSci));
}

TEST_F(WindowTest, IdentifiersWithoutActionChangeNothing) {
    WriteSample("a\r\n");
    MainWindow& w = OpenShown();
    const QString status = w.hStatusText->text();
    // Zero, numbers that belong to no command and identifiers of controls all have to pass through
    // Dispatch without effect. 65535 is the largest value that fits in 16 bits.
    for (int id : {0, 999, IDC_Editor, IDC_Toolbar, IDC_StatusBar, IDC_Separator, 1071, 65535}) {
        Dispatch(w, id);
    }
    EXPECT_EQ(Text(), "a\r\n");
    EXPECT_EQ(w.hStatusText->text(), status);
    EXPECT_TRUE(WorkFolderEmpty()) << "no tool command ran";
}

TEST_F(WindowTest, AnExceptionInACommandIsReportedAndTheProgramRunsOn) {
    MainWindow& w = OpenShown();
    // A runtime_error is reported with its own text, while bad_alloc gets a wording of its own
    // instead of what().
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { throw std::runtime_error("disk on fire"); }, "disk on fire"},
        {[] { throw std::bad_alloc(); }, "not enough memory"},
    };
    for (const auto& [command, reason] : cases) {
        // Bound by name: clang 14 cannot capture a structured binding.
        const BoxSeen box = CloseNextMessageBox([&, &command = command] { Guarded(w, command); });
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.text, "The command could not be completed:\n\n" + reason);
    }
    // An ordinary command afterwards shows that the window still takes commands once an exception
    // has been reported.
    Dispatch(w, IDC_IndentSize0 + 4);
    EXPECT_EQ(AppSettings.IndentSize, 4);
}
