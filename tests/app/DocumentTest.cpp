// Documents: open, drop, reload and save byte for byte; failures reported with nothing lost.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "app/Menus.h"
#include "support/FileSizeLimit.h"
#include "support/Unprivileged.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <Qsci/qsciscintillabase.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// Builds the expected window title. The star for unsaved edits stands directly before the path,
// after five blanks. TitleFor("") therefore ends in those blanks, which is the title expected when
// no document was read.
std::string TitleFor(const std::string& path, bool modified = false) {
    return "Zorvane  v3.3     " + std::string(modified ? "*" : "") + path;
}

// Adds to the window fixture a document with unsaved edits, a check that it survived a failure,
// and helpers for paths and drops. Files and the ini have to be written before the window is
// opened, because the start-up load reads them.
class DocumentTest : public WindowTest {
  protected:
    // The window with doc loaded from a.bas and then edited, so that a failure has something
    // to lose: the text, the undo history, FileName and the title.
    MainWindow& OpenEdited() {
        WriteFile("a.bas", "x = 1\r\n");
        WriteIni("FileName=" + folder_ + "a.bas\n");
        MainWindow& w = OpenShown();
        // With an empty selection at position 0, ReplaceSel inserts. The text becomes "' edited",
        // then "x = 1", the document counts as modified and there is one step to undo.
        SCI_SetSel(w.hSci, 0, 0);
        SCI_ReplaceSel(w.hSci, "' edited\r\n");
        return w;
    }
    // Valid only after OpenEdited and as long as no load or save has succeeded, since it expects
    // exactly that text, name and starred title. It looks at the window and the settings, not at
    // the files; tests check those themselves.
    void ExpectNothingLost(MainWindow& w) {
        EXPECT_EQ(Text(), "' edited\r\nx = 1\r\n");
        EXPECT_TRUE(SCI_CanUndo(w.hSci)) << "the undo history is kept";
        EXPECT_EQ(AppSettings.FileName, folder_ + "a.bas");
        EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(folder_ + "a.bas", true));
    }
    // A plain joining of strings: folder_ already ends in a slash, so relative must not begin with
    // one.
    std::string Path(const std::string& relative) const { return folder_ + relative; }
    // Opens and shows the window while a message box may come up and be closed.
    void ShowWhileBoxesClose() {
        Open();
        window_->show();
        // Runs the event loop for 200 ms. The start-up message comes only after the window is
        // shown, so without this wait the call could return before the box appears.
        QTest::qWait(200);
    }
    // Folder open to every user, for the parts a test runs as "nobody" under root.
    void OpenFolderToAll() { ASSERT_EQ(chmod(dir_.path().toLocal8Bit().constData(), 0777), 0); }

    // Sends the two events a real drop would bring. The drop follows whether or not the enter
    // event was accepted, so a refusal has to hold in the drop handling too. Sending is
    // synchronous, which is why the mime data may live on the stack.
    void Drop(QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    QUrl Url(const std::string& relative) const {
        return QUrl::fromLocalFile(QString::fromStdString(Path(relative)));
    }
};

struct RoundTrip {
    const char* name;
    // A std::string, because some rows contain NUL bytes. Literals with an embedded NUL need the s
    // suffix; without it the string would end at the first NUL.
    std::string bytes;
    const char* encoding; // as the status line shows it
};

// The rows pin down how the encoding is chosen. A byte-order mark means UTF-8, even if invalid
// bytes follow. Without a mark, the whole text must be valid UTF-8 with at least one character
// beyond ASCII; anything else is ANSI. In the row cut short, the é is valid but E2 82 lacks its
// third byte, so the entire file loads as ANSI. Whatever the choice, saving must give back the
// same bytes.
const RoundTrip kRoundTrips[] = {
    {"CR LF", "SUB a\r\n  x = 1\r\nEND SUB\r\n", "ANSI"},
    {"LF", "SUB a\n  x = 1\nEND SUB\n", "ANSI"},
    {"mixed", "a\r\nb\nc\rd\r\n\n", "ANSI"},
    {"bytes 128-255",
     [] {
         std::string s;
         // The counter is an int because a signed char cannot reach 255. The run starts with 0x80,
         // a continuation byte with no lead byte before it, so it is not valid UTF-8 and the row
         // expects ANSI.
         for (int b = 128; b < 256; ++b) s += static_cast<char>(b);
         return s + "\r\n";
     }(),
     "ANSI"},
    {"ANSI 0x80-0x9F in a string", "z$ = \"\x80\x93\x94\x92\x85\xE9\"\r\n", "ANSI"},
    {"the five bytes Windows-1252 leaves undefined", "a\x81\x8D\x8F\x90\x9D\r\n", "ANSI"},
    {"NUL bytes", "PRINT \"a\"\0\0 tail\r\n\0end"s, "ANSI"},
    {"empty", "", "ANSI"},
    {"a binary file",
     [] {
         std::string s(64 * 1024, '\0');
         // A fixed starting value gives the same bytes on each run, so a failure can be repeated.
         std::uint32_t state = 12345;
         for (char& c : s) {
             state = state * 1664525u + 1013904223u;
             // The unsigned arithmetic wraps at 32 bits by rule. The top eight bits are taken
             // because the low bits of such a generator repeat after short cycles.
             c = static_cast<char>(state >> 24);
         }
         return s;
     }(),
     "ANSI"},
    {"UTF-8", "z$ = \"\u20AC\u201C\u201D\u2019\u00E9\"\r\n\0end"s, "UTF-8"},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFz$ = \"\u00E9\u2192\"\r\n", "UTF-8"},
    {"UTF-8 with a byte-order mark and plain ASCII", "\xEF\xBB\xBFPRINT 1\r\n", "UTF-8"},
    {"only a byte-order mark", "\xEF\xBB\xBF", "UTF-8"},
    {"a byte-order mark before bytes that form no character", "\xEF\xBB\xBF\xE9\xC3(\xFF", "UTF-8"},
    {"UTF-8 cut short at the end loads as ANSI", "caf\xC3\xA9 \xE2\x82", "ANSI"},
    {"an overlong form loads as ANSI", "a\xC0\xAF \xC3\xA9", "ANSI"},
    {"a surrogate loads as ANSI", "\xED\xA0\x80 \xC3\xA9", "ANSI"},
    {"past U+10FFFF loads as ANSI", "\xF4\x90\x80\x80 \xC3\xA9", "ANSI"},
};

TEST_F(DocumentTest, OpenedAndSavedFilesKeepEveryByte) {
    // One window serves all the rows, so each load must also replace the encoding left by the row
    // before, for instance going from UTF-8 back to ANSI.
    MainWindow& w = OpenShown();
    for (const auto& [name, bytes, encoding] : kRoundTrips) {
        SCOPED_TRACE(name);
        WriteFile("in.bas", bytes);
        // LoadFile and SaveFile return an empty optional on success and a FileError otherwise. The
        // assertion ends the test here, since the checks below mean nothing without a loaded file.
        ASSERT_EQ(LoadFile(*w.document, Path("in.bas")), std::nullopt);
        EXPECT_EQ(w.hEncodingText->text(), encoding);
        EXPECT_FALSE(SCI_CanUndo(w.hSci)) << "a load cannot be undone";
        // Saved first under another name, so that out.bas can only hold what the editor wrote;
        // in.bas would have the right bytes even if the save did nothing.
        ASSERT_EQ(SaveFile(*w.document, Path("out.bas")), std::nullopt);
        EXPECT_EQ(ReadFile("out.bas"), bytes);
        ASSERT_EQ(SaveFile(*w.document, Path("in.bas")), std::nullopt);
        EXPECT_EQ(ReadFile("in.bas"), bytes) << "saved in place";
        EXPECT_EQ(w.hEncodingText->text(), encoding);
    }
}

TEST_F(DocumentTest, AShorterTextOverALongerFileLeavesNoTail) {
    MainWindow& w = OpenEdited();
    // 5000 bytes are replaced by the 7 of "short" and its line end. A save that wrote over the
    // start without cutting the file would leave 4993 old bytes behind.
    WriteFile("long.bas", std::string(5000, 'x'));
    SCI_SetText(w.hSci, "short\r\n");
    ASSERT_EQ(SaveFile(*w.document, Path("long.bas")), std::nullopt);
    EXPECT_EQ(ReadFile("long.bas"), "short\r\n");
    EXPECT_TRUE(SCI_CanUndo(w.hSci)) << "a save keeps the undo history";
    // Saving under another path makes that file the current document: the setting and the title
    // follow, and the star goes.
    EXPECT_EQ(AppSettings.FileName, Path("long.bas"));
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(Path("long.bas")));
}

TEST_F(DocumentTest, AMissingFileInAnExistingFolderIsCreatedEmpty) {
    MainWindow& w = OpenEdited();
    // A missing file counts as a new, empty document as long as its folder exists, and it is
    // created on disk at once. With a missing folder the same call fails with ENOENT, as a later
    // test checks.
    ASSERT_EQ(LoadFile(*w.document, Path("new.bas")), std::nullopt);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("new.bas"))));
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(Path("new.bas")));
}

TEST_F(DocumentTest, OpenDialogLoadsTheChosenFile) {
    WriteFile("b.bas", "b = 2\r\n");
    MainWindow& w = OpenEdited();
    AnswerQuestionsWith(QMessageBox::Discard);
    // Taken before the command runs; the dialog is expected 100 pixels right of and below the
    // corner of the window frame.
    const QPoint corner = w.frameGeometry().topLeft() + QPoint(100, 100);
    const bool seen = DriveNextModal<QFileDialog>(
        [&] { Dispatch(w, IDC_Open); },
        [&](QFileDialog& d) {
            EXPECT_EQ(d.pos(), corner);
            EXPECT_EQ(d.windowTitle(), "Open");
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
            // The object name Qt gives the filter box in its own file dialog. A native dialog of
            // the desktop would have no such child.
            auto* types = d.findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            EXPECT_EQ(types->currentText(), "Source Code (*.bas,*.inc)");
            EXPECT_EQ(d.directory().absolutePath(), dir_.path());
            TypeFileName(d, "b.bas");
            // accept is protected in QFileDialog but public in QDialog. Because it is virtual, the
            // call through the base still runs the file dialog's own checks.
            static_cast<QDialog&>(d).accept(); // QFileDialog::accept, as the button calls it
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(Text(), "b = 2\r\n");
    EXPECT_EQ(AppSettings.FileName, Path("b.bas"));
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(Path("b.bas")));
    EXPECT_FALSE(SCI_CanUndo(w.hSci));
}

// The chosen file is deleted after the dialog has checked it and before the load: a message, and
// the editor keeps its text; no empty file is made in its place.
TEST_F(DocumentTest, AFileThatVanishesAfterTheOpenDialogIsReportedAndNothingIsLost) {
    WriteFile("gone.bas", "gone\r\n");
    MainWindow& w = OpenEdited();
    AnswerQuestionsWith(QMessageBox::Discard);
    const QString gone = QString::fromStdString(Path("gone.bas"));
    // The calls are nested because one Dispatch raises both windows in turn: the inner helper
    // deals with the file dialog, the outer one with the message box that follows.
    const BoxSeen box = CloseNextMessageBox([&] {
        DriveNextModal<QFileDialog>([&] { Dispatch(w, IDC_Open); },
                                    [&](QFileDialog& d) {
                                        // finished is emitted once the dialog has accepted the
                                        // name and is closing, before the command gets control
                                        // back. The file therefore disappears exactly between the
                                        // dialog's check and the load.
                                        QObject::connect(&d, &QDialog::finished,
                                                         [&] { QFile::remove(gone); });
                                        TypeFileName(d, "gone.bas");
                                        static_cast<QDialog&>(d).accept();
                                    });
    });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text.toStdString(),
              "Cannot open the document:\n\n" + Path("gone.bas") + ": " + std::strerror(ENOENT));
    ExpectNothingLost(w);
    EXPECT_FALSE(QFile::exists(gone));
}

TEST_F(DocumentTest, OpenDialogStartsInTheProgramFolderWhenTheFileIsGone) {
    WriteIni("FileName=" + Path("gone/old.bas") + "\n");
    // The message has to be closed before the command is sent, as it is modal too. The window is
    // opened by hand here because OpenShown makes no provision for a box at start-up.
    CloseNextMessageBox([&] { ShowWhileBoxesClose(); }); // the start-up message about it
    const bool seen =
        DriveNextModal<QFileDialog>([&] { Dispatch(*window_, IDC_Open); },
                                    [&](QFileDialog& d) {
                                        EXPECT_EQ(d.directory().absolutePath(), dir_.path());
                                        d.reject();
                                    });
    EXPECT_TRUE(seen);
}

TEST_F(DocumentTest, CancelledDialogsChangeNothing) {
    MainWindow& w = OpenEdited();
    for (int command : {IDC_Open, IDC_SaveAs}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(DriveNextModal<QFileDialog>([&] { Dispatch(w, command); },
                                                [](QFileDialog& d) { d.reject(); }));
        ExpectNothingLost(w);
        // The file on disk is checked as well, so that a cancelled Save As cannot have fallen back
        // to writing the current file.
        EXPECT_EQ(ReadFile("a.bas"), "x = 1\r\n");
    }
}

TEST_F(DocumentTest, SaveAsWritesTheNewFileAndReloadReadsIt) {
    MainWindow& w = OpenEdited();
    const bool seen = DriveNextModal<QFileDialog>(
        [&] { Dispatch(w, IDC_SaveAs); },
        [&](QFileDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Save As");
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(d.defaultSuffix(), "bas");
            EXPECT_EQ(d.directory().absolutePath(), dir_.path());
            // With the default suffix "bas" the dialog completes the name to copy.bas, which is
            // the file checked below.
            TypeFileName(d, "copy");           // no extension
            static_cast<QDialog&>(d).accept(); // QFileDialog::accept, as the button calls it
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(ReadFile("copy.bas"), "' edited\r\nx = 1\r\n");
    EXPECT_EQ(ReadFile("a.bas"), "x = 1\r\n");
    EXPECT_EQ(AppSettings.FileName, Path("copy.bas"));
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(Path("copy.bas")))
        << "the title names the file now edited";
    EXPECT_TRUE(SCI_CanUndo(w.hSci));

    // The file is changed behind the editor's back, so this text can only come from reading
    // copy.bas again. A reload that still used the old name would show "x = 1".
    WriteFile("copy.bas", "changed outside\r\n");
    Dispatch(w, IDC_Reload);
    EXPECT_EQ(Text(), "changed outside\r\n");
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(Path("copy.bas")));
}

TEST_F(DocumentTest, ReloadFromTheOpenMenuDiscardsTheEdits) {
    MainWindow& w = OpenEdited();
    AnswerQuestionsWith(QMessageBox::Discard);
    QAction* reload = MenuItem(w, IDC_Reload);
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->text(), "Reload");
    // Goes through the menu entry itself and not through Dispatch, so the link from the action to
    // the command is covered too.
    reload->trigger();
    EXPECT_EQ(Text(), "x = 1\r\n");
    EXPECT_FALSE(SCI_CanUndo(w.hSci));
}

TEST_F(DocumentTest, AFileThatCannotBeReadIsReportedAndNothingIsLost) {
    MainWindow& w = OpenEdited();
    QDir().mkpath(QString::fromStdString(Path("folder.bas")));
    WriteFile("locked.bas", "secret\r\n");
    ASSERT_EQ(chmod(Path("locked.bas").c_str(), 0), 0);
    OpenFolderToAll();
    // The name alone has 264 characters, more than the 255 common Linux file systems allow. The
    // reason expected is the program's own, so the length has to be checked before the system gets
    // to refuse the path.
    const std::string tooLong = folder_ + std::string(260, 'n') + ".bas";
    const std::pair<std::string, std::string> cases[] = {
        {Path("folder.bas"), std::strerror(EISDIR)},
        {Path("no-such-folder/a.bas"), std::strerror(ENOENT)},
        {Path("locked.bas"), std::strerror(EACCES)},
        {tooLong, "the path is longer than 259 characters"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        // Declared outside the block so that the result outlives the change of user. The
        // assertions and the test's own file access then run with the normal rights again.
        std::optional<FileError> error;
        {
            Unprivileged user; // root would read the locked file
            error = LoadFile(*w.document, path);
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Message(), path + ": " + reason);
        ExpectNothingLost(w);
    }
    // A load may create a missing file, but never the folder for it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("no-such-folder"))));

    // Reload of a document that has become a folder: the message names path and reason.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("a.bas"))));
    QDir().mkpath(QString::fromStdString(Path("a.bas")));
    // The document still has its edits, so Reload asks first. The answer is Discard, and yet the
    // text must survive: the edits may be given up only once the new content has been read.
    AnswerQuestionsWith(QMessageBox::Discard);
    const BoxSeen box = CloseNextMessageBox([&] { Dispatch(w, IDC_Reload); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text.toStdString(),
              "Cannot open the document:\n\n" + Path("a.bas") + ": " + std::strerror(EISDIR));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    ExpectNothingLost(w);
}

TEST_F(DocumentTest, AFailedSaveIsReportedAndNothingIsLost) {
    MainWindow& w = OpenEdited();
    QDir().mkpath(QString::fromStdString(Path("ro")));
    WriteFile("ro/kept.bas", "old\r\n");
    WriteFile("readonly.bas", "old\r\n");
    ASSERT_EQ(chmod(Path("readonly.bas").c_str(), 0444), 0);
    // The folder is closed after kept.bas has been written into it; the other way round, an
    // ordinary user could not create the file. Mode 0555 still allows the listing made at the end.
    ASSERT_EQ(chmod(Path("ro").c_str(), 0555), 0);
    QDir().mkpath(QString::fromStdString(Path("folder.bas")));
    OpenFolderToAll();
    const std::pair<std::string, std::string> cases[] = {
        {Path("readonly.bas"), std::strerror(EACCES)},
        {Path("ro/kept.bas"), std::strerror(EACCES)},
        {Path("ro/new.bas"), std::strerror(EACCES)},
        {Path("no-such-folder/a.bas"), std::strerror(ENOENT)},
        {Path("folder.bas"), std::strerror(EISDIR)},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        std::optional<FileError> error;
        {
            Unprivileged user; // permission bits do not stop root
            error = SaveFile(*w.document, path);
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Message(), path + ": " + reason);
        // After a failed save the document must keep its old name and its star, or the user would
        // take the edits for saved.
        ExpectNothingLost(w);
    }
    EXPECT_EQ(ReadFile("readonly.bas"), "old\r\n");
    EXPECT_EQ(ReadFile("ro/kept.bas"), "old\r\n");
    // The listing shows that new.bas was not created and that no temporary file was left beside
    // kept.bas.
    EXPECT_EQ(QDir(QString::fromStdString(Path("ro"))).entryList(QDir::Files),
              QStringList{"kept.bas"});
}

TEST_F(DocumentTest, AFullDiskDuringSaveAsKeepsTheOldFile) {
    MainWindow& w = OpenEdited();
    WriteFile("old.bas", "old\r\n");
    SCI_SetText(w.hSci, std::string(4096, 'x'));
    // Stands in for a full disk: files may grow to 1024 bytes and the text has 4096, so writing
    // fails part of the way with EFBIG. It is held in an optional so that it can be lifted before
    // the test ends.
    std::optional<FileSizeLimit> full(1024);
    const BoxSeen box = CloseNextMessageBox([&] {
        DriveNextModal<QFileDialog>(
            [&] { Dispatch(w, IDC_SaveAs); },
            [](QFileDialog& d) {
                // old.bas exists, so the dialog would otherwise ask about overwriting it, and that
                // question would be a message box ahead of the one the test waits for.
                d.setOption(QFileDialog::DontConfirmOverwrite);
                TypeFileName(d, "old.bas");
                static_cast<QDialog&>(d).accept(); // QFileDialog::accept, as the button calls it
            });
    });
    full.reset();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text.toStdString(),
              "Cannot save the document:\n\n" + Path("old.bas") + ": " + std::strerror(EFBIG));
    // The old content must be whole, so a save may not cut or overwrite the target before all the
    // new bytes have been written.
    EXPECT_EQ(ReadFile("old.bas"), "old\r\n");
    EXPECT_EQ(AppSettings.FileName, Path("a.bas"));
    EXPECT_TRUE(SCI_CanUndo(w.hSci));
}

TEST_F(DocumentTest, StartUpWithAnUnreadableDocumentReportsItAndRunsOn) {
    QDir().mkpath(QString::fromStdString(Path("folder.bas")));
    WriteIni("FileName=" + Path("folder.bas") + "\n");
    const BoxSeen box = CloseNextMessageBox([&] { ShowWhileBoxesClose(); });
    ASSERT_TRUE(box.shown) << "the message comes once the window is shown";
    EXPECT_EQ(box.text.toStdString(),
              "Cannot open the document:\n\n" + Path("folder.bas") + ": " + std::strerror(EISDIR));
    MainWindow& w = *window_;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor("")) << "no document was read";
    // The document has no name while the setting keeps the one that failed. The two must stay
    // apart here, or the empty window would pass for the content of folder.bas.
    EXPECT_EQ(w.document->FileName(), "");
    EXPECT_EQ(AppSettings.FileName, Path("folder.bas")) << "the next start tries again";

    WriteFile("b.bas", "b\r\n");
    DropFiles(*w.document, {QString::fromStdString(Path("b.bas"))});
    EXPECT_EQ(Text(), "b\r\n") << "the program runs on";
}

TEST_F(DocumentTest, StartUpInAMissingFolderReportsIt) {
    // Only the last part of a path can be created by a load. Here the folder is missing too, so
    // start-up has to report it, leave the window without a document and keep the setting.
    WriteIni("FileName=" + Path("nowhere/gone.bas") + "\n");
    const BoxSeen box = CloseNextMessageBox([&] { ShowWhileBoxesClose(); });
    ASSERT_TRUE(box.shown);
    EXPECT_TRUE(box.text.contains(QString::fromStdString(Path("nowhere/gone.bas"))));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(window_->windowTitle().toStdString(), TitleFor(""));
    EXPECT_EQ(AppSettings.FileName, Path("nowhere/gone.bas"));
}

TEST_F(DocumentTest, DropsLoadOnlyAnAcceptedFirstFile) {
    WriteFile("one.bas", "one\r\n");
    WriteFile("two.bas", "two\r\n");
    WriteFile("three.inc", "three\r\n");
    WriteFile("NOTES.TXT", "notes\r\n");
    WriteFile("header.bi", "bi\r\n");
    QDir().mkpath(QString::fromStdString(Path("dir.bas")));
    MainWindow& w = OpenEdited();

    // Only the first URL decides. one.bas would be accepted by itself, but it is not tried after a
    // refused header.bi or a folder that merely has a .bas name.
    Drop(&w, {Url("header.bi"), Url("one.bas")});
    Drop(&w, {Url("dir.bas"), Url("one.bas")});
    Drop(&w, {Url("gone.bas")});
    Drop(&w, {QUrl("https://example.com/x.bas")});
    ExpectNothingLost(w);
    // The document has unsaved edits, so a question would be due if a drop went ahead. The drop
    // has to be judged before the user is asked anything.
    EXPECT_EQ(questionsAsked_, 0) << "a refused drop asks nothing";

    AnswerQuestionsWith(QMessageBox::Discard);
    Drop(&w, {Url("two.bas"), Url("one.bas"), Url("three.inc")});
    EXPECT_EQ(Text(), "two\r\n") << "only the first of three";
    EXPECT_EQ(AppSettings.FileName, Path("two.bas"));
    EXPECT_EQ(w.windowTitle().toStdString(), TitleFor(Path("two.bas")));
    EXPECT_FALSE(SCI_CanUndo(w.hSci));

    // The editor is a widget of its own that receives drops itself, so files dropped there must
    // reach the same loading code and not be inserted as text.
    Drop(w.hSci->viewport(), {Url("NOTES.TXT")}); // onto the editor, upper-case .TXT
    EXPECT_EQ(Text(), "notes\r\n");
}

TEST_F(DocumentTest, DropTestSearchesTheLastFourCharactersInFileExt) {
    // The last four characters of the path, in lower case, are looked up as a piece of the
    // extension list. "/s/A.BAS" gives ".bas", which is found; "/s/a.bi" gives "a.bi" and
    // "/s/a.basic" gives "asic", which are not. The pieces need not start at a dot, so "c.tx" is
    // found inside ".inc.txt". Adding ".pbi" to the list is enough to accept that type.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"/s/a.bas", ".bas.inc.txt", true},     {"/s/A.BAS", ".bas.inc.txt", true},
        {"/s/a.Inc", ".bas.inc.txt", true},     {"/s/a.bi", ".bas.inc.txt", false},
        {"/s/a.basic", ".bas.inc.txt", false},  {"/s/s.inc", ".bas", false},
        {"/s/abc.tx", ".bas.inc.txt", true}, // any four in a row, "c.tx" among them
        {"/s/a.pbi", ".bas.inc.txt.pbi", true},
    };
    for (const auto& [path, ext, accepted] : cases)
        EXPECT_EQ(DropAccepted(QString::fromUtf8(path), ext), accepted) << path << " in " << ext;
}

TEST_F(DocumentTest, LineCommandsActOnTheSelectedLines) {
    WriteSample("a\r\nb\r\nc\r\n");
    MainWindow& w = OpenShown();
    // Each line takes three bytes with its CR LF, so 6 is the start of "c". A selection that ends
    // at the start of a line does not include that line, and "c" stays unchanged throughout.
    SCI_SetSel(w.hSci, 0, 6); // lines 1 and 2, up to the start of line 3
    Dispatch(w, IDC_Quote);
    EXPECT_EQ(Text(), "'a\r\n'b\r\nc\r\n");
    // The selection is not set again between the commands, so each one has to leave the same two
    // lines selected for the next.
    Dispatch(w, IDC_UnQuote);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n");
    Dispatch(w, IDC_Indent);
    EXPECT_EQ(Text(), "   a\r\n   b\r\nc\r\n") << "one level of the indent size, in blanks";
    Dispatch(w, IDC_Outdent);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n");
}

} // namespace
