// Nothing the user typed is lost: the title marks modified text, a load or a close asks first,
// Save writes the current file, and Undo reaches back past a save.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "support/Unprivileged.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <Qsci/qsciscintillabase.h>

#include <sys/stat.h>

namespace {

const std::string kOriginal = "x = 1\r\n";
const std::string kEdited = "' edited\r\nx = 1\r\n";

class UnsavedChangesTest : public WindowTest {
  protected:
    // a.bas loaded and edited; b.bas beside it to load instead.
    MainWindow& OpenEdited() {
        WriteFile("a.bas", kOriginal);
        WriteFile("b.bas", "b = 2\r\n");
        WriteIni("FileName=" + Path("a.bas") + "\n");
        MainWindow& w = OpenShown();
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
        SCI_SetSel(w.hSci, 0, 0);
        SCI_ReplaceSel(w.hSci, "' edited\r\n");
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", true));
        return w;
    }
    std::string Path(const std::string& relative) const { return folder_ + relative; }
    std::string Title(const std::string& relative, bool modified) const {
        return "Zorvane  v3.3     " + std::string(modified ? "*" : "") + Path(relative);
    }
    void DropB(MainWindow& w) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("b.bas")))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drop);
    }
    void OpenB(MainWindow& w) {
        DriveNextModal<QFileDialog>([&] { Dispatch(w, IDC_Open); },
                                    [](QFileDialog& d) {
                                        TypeFileName(d, "b.bas");
                                        static_cast<QDialog&>(d).accept();
                                    });
    }
};

// What one way of replacing the text or closing the window leaves behind when it goes on.
enum class Ends { LoadsB, ReloadsA, Closes };

} // namespace

// Every way of replacing modified text asks once; Save writes it first, Discard goes on, Cancel
// changes nothing at all.
TEST_F(UnsavedChangesTest, LoadsAndCloseAskFirst) {
    const std::tuple<const char*, std::function<void(MainWindow&)>, Ends> triggers[] = {
        {"Open", [this](MainWindow& w) { OpenB(w); }, Ends::LoadsB},
        {"drop", [this](MainWindow& w) { DropB(w); }, Ends::LoadsB},
        {"Reload", [](MainWindow& w) { Dispatch(w, IDC_Reload); }, Ends::ReloadsA},
        {"Ctrl+L", [](MainWindow& w) { QTest::keyClick(w.hSci, Qt::Key_L, Qt::ControlModifier); },
         Ends::ReloadsA},
        {"close", [](MainWindow& w) { w.close(); }, Ends::Closes},
    };
    for (const auto& [name, run, ends] : triggers) {
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Save}) {
            SCOPED_TRACE(std::string(name) + ", answer " + std::to_string(answer));
            window_.reset();
            MainWindow& w = OpenEdited();
            AppSettings.IndentSize = 7; // reaches the settings file only if the window closes
            questionsAsked_ = 0;
            AnswerQuestionsWith(answer);
            run(w);
            EXPECT_EQ(questionsAsked_, 1);
            EXPECT_EQ(lastQuestion_.toStdString(),
                      "The text of " + Path("a.bas") + " has changed. Save it?");
            EXPECT_EQ(ReadFile("a.bas"), answer == QMessageBox::Save ? kEdited : kOriginal);
            const bool goesOn = answer != QMessageBox::Cancel;
            EXPECT_EQ(w.isVisible(), !(goesOn && ends == Ends::Closes));
            EXPECT_EQ(Saved().first.IndentSize, goesOn && ends == Ends::Closes ? 7 : 3);
            if (!goesOn || ends == Ends::Closes) {
                EXPECT_EQ(Text(), kEdited);
                EXPECT_EQ(AppSettings.FileName, Path("a.bas"));
                EXPECT_TRUE(SCI_CanUndo(w.hSci));
                continue;
            }
            const bool loadsB = ends == Ends::LoadsB;
            EXPECT_EQ(Text(), loadsB ? "b = 2\r\n" : ReadFile("a.bas"));
            EXPECT_EQ(w.windowTitle().toStdString(), Title(loadsB ? "b.bas" : "a.bas", false));
            EXPECT_FALSE(SCI_CanUndo(w.hSci)) << "a load starts a fresh history";
        }
    }
}

TEST_F(UnsavedChangesTest, EscapeInTheQuestionIsCancel) {
    MainWindow& w = OpenEdited();
    AnswerQuestionsWith(QMessageBox::Escape);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(questionsAsked_, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Text(), kEdited);
}

TEST_F(UnsavedChangesTest, UnmodifiedTextIsReplacedWithoutAQuestion) {
    MainWindow& w = OpenEdited();
    SCI_Undo(w.hSci); // back onto the text as loaded
    EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
    Dispatch(w, IDC_Reload);
    DropB(w);
    EXPECT_EQ(Text(), "b = 2\r\n");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(questionsAsked_, 0);
}

// The question's Save fails on a read-only file: the message says why, the window stays open
// with the text, and nothing else is replaced.
TEST_F(UnsavedChangesTest, AFailedSaveInTheQuestionKeepsTheWindowAndTheText) {
    MainWindow& w = OpenEdited();
    ASSERT_EQ(chmod(Path("a.bas").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.path().toLocal8Bit().constData(), 0777), 0); // for "nobody" under root
    AnswerQuestionsWith(QMessageBox::Save);
    for (const auto& run : std::vector<std::function<bool()>>{
             [&] { return w.close(); },
             [&] {
                 DropB(w);
                 return false;
             },
         }) {
        questionsAsked_ = 0;
        BoxSeen box;
        bool closed = true;
        {
            Unprivileged user;
            box = CloseNextMessageBox([&] { closed = run(); });
        }
        EXPECT_EQ(questionsAsked_, 1);
        ASSERT_TRUE(box.shown);
        EXPECT_TRUE(box.text.startsWith("Cannot save the document:")) << box.text.toStdString();
        EXPECT_FALSE(closed);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Text(), kEdited);
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", true));
    }
    EXPECT_EQ(ReadFile("a.bas"), kOriginal);
}

// Save writes the current file and keeps the history: Undo goes back past the save and makes
// the text modified again, Redo comes back to the saved text.
TEST_F(UnsavedChangesTest, SaveWritesTheCurrentFileAndUndoReachesPastIt) {
    const std::tuple<const char*, std::function<void(MainWindow&)>> saves[] = {
        {"the Save command", [](MainWindow& w) { Dispatch(w, IDC_Save); }},
        {"Ctrl+S", [](MainWindow& w) { QTest::keyClick(w.hSci, Qt::Key_S, Qt::ControlModifier); }},
        {"the Open menu's Save", [](MainWindow& w) { MenuItem(w, IDC_Save)->trigger(); }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        window_.reset();
        MainWindow& w = OpenEdited();
        Dispatch(w, IDC_Plain); // a command to take back after the save
        const std::string plain = Text();
        save(w);
        EXPECT_EQ(ReadFile("a.bas"), plain);
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
        ASSERT_TRUE(SCI_CanUndo(w.hSci));
        SCI_Undo(w.hSci);
        EXPECT_EQ(Text(), kEdited) << "the Plain before the save is undone";
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", true));
        SCI_Redo(w.hSci);
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
        EXPECT_TRUE(w.close()) << "the saved text closes without a question";
        EXPECT_EQ(questionsAsked_, 0);
    }
}

// Ctrl+Shift+S, and Save when there is no file name yet, ask for the file in the Save As dialog;
// the title then names the new file.
TEST_F(UnsavedChangesTest, SaveAsWritesTheChosenFileAndTheTitleNamesIt) {
    const std::tuple<const char*, std::function<void(MainWindow&)>> ways[] = {
        {"Ctrl+Shift+S",
         [](MainWindow& w) {
             QTest::keyClick(w.hSci, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"Save without a file name",
         [](MainWindow& w) {
             w.document->SetFileName("");
             Dispatch(w, IDC_Save);
         }},
    };
    for (const auto& [name, saveAs] : ways) {
        SCOPED_TRACE(name);
        window_.reset();
        MainWindow& w = OpenEdited();
        // Bound by name: clang 14 cannot capture a structured binding.
        const bool seen = DriveNextModal<QFileDialog>([&, &saveAs = saveAs] { saveAs(w); },
                                                      [](QFileDialog& d) {
                                                          EXPECT_EQ(d.windowTitle(), "Save As");
                                                          TypeFileName(d, "new.bas");
                                                          static_cast<QDialog&>(d).accept();
                                                      });
        ASSERT_TRUE(seen);
        EXPECT_EQ(ReadFile("new.bas"), kEdited);
        EXPECT_EQ(AppSettings.FileName, Path("new.bas"));
        EXPECT_EQ(w.windowTitle().toStdString(), Title("new.bas", false));
        SCI_Undo(w.hSci);
        EXPECT_EQ(w.windowTitle().toStdString(), Title("new.bas", true));
        QFile::remove(QString::fromStdString(Path("new.bas")));
    }
}
