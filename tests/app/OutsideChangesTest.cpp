// The window never overwrites what it did not read: a failed start-up load leaves no document to
// save over, Save asks before it replaces a file another program changed or deleted, and the
// window asks once about such a change when it gets the focus back.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "app/OutsideChanges.h"
#include "support/Unprivileged.h"

#include <QPointer>
#include <Qsci/qsciscintillabase.h>

#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kOriginal = "sub main\r\nprint 1\r\nend sub\r\n";
const std::string kEdited = "' edited\r\nsub main\r\nprint 1\r\nend sub\r\n";
const std::string kOutside = "' from the IDE\r\nsub main\r\nend sub\r\n";

// Answers the message boxes other than the unsaved-changes question (the fixture answers that
// one) by the caption of a button, in order, and keeps their texts. A box nobody expected fails
// the test and is closed, instead of waiting for ever.
class Boxes {
  public:
    Boxes() {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
    }
    // Clicks the button captioned button in the next box, after running before (another
    // program's change while the box is up).
    void Answer(const QString& button, std::function<void()> before = {}) {
        answers_.push_back({button, std::move(before)});
    }
    bool AllAnswered() const { return answers_.empty(); }
    QStringList seen;
    // The captions of each box's buttons, sorted (the order on screen is the platform's).
    QStringList seenButtons;

  private:
    static QString Caption(const QAbstractButton* b) { return b->text().remove('&'); }
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == last_ || box->button(QMessageBox::Discard) != nullptr) return;
        last_ = box;
        seen << box->text();
        QStringList captions;
        for (QAbstractButton* b : box->buttons()) captions << Caption(b);
        QStringList sorted = captions;
        sorted.sort();
        seenButtons << sorted.join('|');
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected box: " << box->text().toStdString();
            box->done(QMessageBox::Cancel);
            return;
        }
        auto [button, before] = answers_.front();
        answers_.pop_front();
        if (before) before();
        for (QAbstractButton* b : box->buttons()) {
            if (Caption(b) == button) return b->click();
        }
        ADD_FAILURE() << "no button " << button.toStdString() << " in "
                      << captions.join('|').toStdString();
        box->done(QMessageBox::Cancel);
    }

    QTimer poll_;
    QPointer<QMessageBox> last_;
    std::deque<std::pair<QString, std::function<void()>>> answers_;
};

class OutsideChangesTest : public WindowTest {
  protected:
    std::string Path(const std::string& relative) const { return folder_ + relative; }
    QString Name(const std::string& relative) const {
        return QString::fromStdString(Path(relative));
    }
    QString Changed(const std::string& relative) const {
        return Name(relative) +
               " was changed by another program since it was opened. Overwrite it?";
    }
    QString DeletedSave(const std::string& relative) const {
        return Name(relative) + " was deleted by another program. Save it again?";
    }
    QString Reload(const std::string& relative) const {
        return Name(relative) + " was changed by another program. Reload it?";
    }
    QString Deleted(const std::string& relative) const {
        return Name(relative) + " was deleted by another program.";
    }
    std::string Title(const std::string& relative, bool modified) const {
        return "Zorvane  v3.3     " + std::string(modified ? "*" : "") +
               (relative.empty() ? "" : Path(relative));
    }

    // a.bas loaded; with edited, a line typed in front.
    MainWindow& OpenA(bool edited) {
        WriteFile("a.bas", kOriginal);
        WriteIni("FileName=" + Path("a.bas") + "\n");
        MainWindow& w = OpenShown();
        if (edited) {
            SCI_SetSel(w.hSci, 0, 0);
            SCI_ReplaceSel(w.hSci, "' edited\r\n");
        }
        return w;
    }
    // Ctrl+S. The headless platform does not give the focus back to the window when a box
    // closes, as a window manager does; without it the key would not reach the window.
    void Save(MainWindow& w) {
        Activate(w);
        QTest::keyClick(w.hSci, Qt::Key_S, Qt::ControlModifier);
    }
    void Activate(MainWindow& w) {
        if (w.isActiveWindow()) return;
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QCoreApplication::processEvents();
    }

    // The user goes to another program and comes back to the window.
    void LeaveAndComeBack(MainWindow& w) {
        QWidget other;
        other.setWindowTitle("another program");
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // The check runs from the event loop once the window is active.
        for (int i = 0; i < 5; ++i) QTest::qWait(10);
    }

    // Another program's ways of changing the file.
    void Rewrite(const std::string& relative) { WriteFile(relative, kOutside); }

    bool Exists(const std::string& relative) const {
        return QFile::exists(QString::fromStdString(Path(relative)));
    }
};

// Another program's ways of changing a file, each seen through the stamp: a rewrite in place, one
// of the same size where only the modification time tells (as a fast tool may leave it), and a
// new file renamed over it (git checkout, most editors' saves).
struct Change {
    const char* name;
    std::function<void(OutsideChangesTest&, const std::string& path)> make;
    std::string leaves;
};

const std::string kSameSize = "SUB MAIN\r\nPRINT 1\r\nEND SUB\r\n";

std::vector<Change> Changes() {
    return {
        {"rewritten in place",
         [](OutsideChangesTest&, const std::string& path) {
             QFile f(QString::fromStdString(path));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(kOutside.data(), static_cast<qint64>(kOutside.size()));
         },
         kOutside},
        {"same size, another modification time",
         [](OutsideChangesTest&, const std::string& path) {
             QFile f(QString::fromStdString(path));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(kSameSize.data(), static_cast<qint64>(kSameSize.size()));
             f.close();
             const timespec later[2] = {{2'000'000'000, 0}, {2'000'000'000, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
         },
         kSameSize},
        {"replaced by a rename",
         [](OutsideChangesTest&, const std::string& path) {
             const std::string temp = path + ".new";
             QFile f(QString::fromStdString(temp));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(kOutside.data(), static_cast<qint64>(kOutside.size()));
             f.close();
             ASSERT_EQ(rename(temp.c_str(), path.c_str()), 0);
         },
         kOutside},
    };
}

} // namespace

// The start-up load fails (a file the user may not read, as with mode 0200, or a FIFO); Save and
// Ctrl+S then ask for a file instead of writing the empty editor over the file never read, the
// settings keep its name for the next start, and Reload tries it again.
TEST_F(OutsideChangesTest, AFailedStartUpLoadLeavesNothingToSaveOver) {
    const std::string secret = "' 33 bytes the window never read\n";
    ASSERT_EQ(secret.size(), 33u);
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"write-only file",
         [&](const std::string& path) {
             WriteFile("doc.bas", secret);
             ASSERT_EQ(chmod(path.c_str(), 0200), 0);
         },
         "Permission denied"},
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "not a regular file"},
    };
    ASSERT_EQ(chmod(dir_.path().toLocal8Bit().constData(), 0777), 0); // for "nobody" under root
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.reset();
        QFile::remove(Name("doc.bas"));
        const std::string path = Path("doc.bas");
        c.make(path);
        WriteIni("FileName=" + path + "\n");
        {
            Unprivileged user; // root would read the write-only file
            Open();
        }
        const BoxSeen error = CloseNextMessageBox([&] {
            window_->show();
            QTest::qWait(200);
        });
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ASSERT_TRUE(error.shown);
        EXPECT_EQ(error.text.toStdString(),
                  "Cannot open the document:\n\n" + path + ": " + c.reason);
        MainWindow& w = *window_;
        EXPECT_EQ(w.windowTitle().toStdString(), Title("", false)) << "no document was read";
        EXPECT_EQ(w.document->FileName(), "");

        // Without editing, and with a line typed: Save is Save As, and cancelling it writes
        // nothing at all.
        for (const bool typed : {false, true}) {
            if (typed) SCI_ReplaceSel(w.hSci, "x = 1\r\n");
            for (const auto& save : std::vector<std::function<void()>>{
                     [&] { Save(w); }, [&] { Dispatch(w, IDC_Save); }}) {
                bool nameEmpty = false;
                QString folder;
                const bool asked = DriveNextModal<QFileDialog>(save, [&](QFileDialog& d) {
                    EXPECT_EQ(d.windowTitle(), "Save As");
                    nameEmpty = d.findChild<QLineEdit*>("fileNameEdit")->text().isEmpty();
                    folder = d.directory().absolutePath();
                    d.reject();
                });
                EXPECT_TRUE(asked) << "Save asks for a file";
                EXPECT_TRUE(nameEmpty) << "the file never read is not offered to save over";
                EXPECT_EQ(folder.toStdString() + "/", folder_);
            }
        }
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        if (S_ISREG(st.st_mode)) {
            EXPECT_EQ(st.st_mode & 07777, 0200u);
            EXPECT_EQ(st.st_size, 33);
            ASSERT_EQ(chmod(path.c_str(), 0600), 0);
            EXPECT_EQ(ReadFile("doc.bas"), secret);
        } else {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }

        // The name is kept for the next start.
        AnswerQuestionsWith(QMessageBox::Discard);
        EXPECT_TRUE(w.close());
        AnswerQuestionsWith(QMessageBox::NoButton);
        EXPECT_EQ(Saved().first.FileName, path);
        EXPECT_EQ(AppSettings.FileName, path);
    }

    // Once the file can be read, Reload takes it, and it becomes the document.
    window_.reset();
    QFile::remove(Name("doc.bas"));
    WriteFile("doc.bas", secret);
    ASSERT_EQ(chmod(Path("doc.bas").c_str(), 0200), 0);
    {
        Unprivileged user;
        Open();
    }
    CloseNextMessageBox([&] {
        window_->show();
        QTest::qWait(200);
    });
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    MainWindow& w = *window_;
    ASSERT_EQ(w.document->FileName(), "");
    ASSERT_EQ(chmod(Path("doc.bas").c_str(), 0644), 0);
    Activate(w);
    QTest::keyClick(w.hSci, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Text(), secret);
    EXPECT_EQ(w.document->FileName(), Path("doc.bas"));
    EXPECT_EQ(w.windowTitle().toStdString(), Title("doc.bas", false));
}

// Save of a file another program changed since it was loaded asks first: Overwrite writes the
// text (and a later Save asks no more), Save As… writes it to another file, Cancel writes
// nothing and leaves the text as it was.
TEST_F(OutsideChangesTest, SaveOverAnOutsideChangeAsksFirst) {
    for (const Change& change : Changes()) {
        for (const QString& answer : {QStringLiteral("Overwrite"), QStringLiteral("Save As\u2026"),
                                      QStringLiteral("Cancel")}) {
            SCOPED_TRACE(std::string(change.name) + ", " + answer.toStdString());
            window_.reset();
            QFile::remove(Name("other.bas"));
            Boxes boxes;
            MainWindow& w = OpenA(true);
            change.make(*this, Path("a.bas"));
            boxes.Answer(answer);
            bool dialog = false;
            DriveNextModal<QFileDialog>([&] { Save(w); },
                                        [&](QFileDialog& d) {
                                            dialog = true;
                                            TypeFileName(d, "other.bas");
                                            static_cast<QDialog&>(d).accept();
                                        });
            ASSERT_EQ(boxes.seen, QStringList{Changed("a.bas")});
            EXPECT_EQ(boxes.seenButtons.front(), "Cancel|Overwrite|Save As\u2026");
            EXPECT_EQ(dialog, answer.startsWith("Save As"));
            EXPECT_EQ(Text(), kEdited) << "the text is never touched";
            if (answer == "Overwrite") {
                EXPECT_EQ(ReadFile("a.bas"), kEdited);
                EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
                // The window's own save is no outside change.
                SCI_ReplaceSel(w.hSci, "' again\r\n");
                Save(w);
                EXPECT_EQ(ReadFile("a.bas"), Text());
                LeaveAndComeBack(w);
                EXPECT_EQ(boxes.seen.size(), 1);
            } else if (answer == "Cancel") {
                EXPECT_EQ(ReadFile("a.bas"), change.leaves);
                EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", true));
                EXPECT_EQ(AppSettings.FileName, Path("a.bas"));
                // Asked again at the next Save: Cancel does not make the change the document's.
                boxes.Answer("Cancel");
                Save(w);
                EXPECT_EQ(boxes.seen.size(), 2);
                EXPECT_EQ(ReadFile("a.bas"), change.leaves);
            } else {
                EXPECT_EQ(ReadFile("a.bas"), change.leaves);
                EXPECT_EQ(ReadFile("other.bas"), kEdited);
                EXPECT_EQ(w.windowTitle().toStdString(), Title("other.bas", false));
            }
            EXPECT_TRUE(boxes.AllAnswered());
            EXPECT_EQ(questionsAsked_, 0);
        }
    }
}

// The file changes again while the question is up, or while the text is being saved (here while
// the UTF-8 question waits, between the look before the write and the write itself): the
// Overwrite given for the first change does not cover the second; the user is asked again.
TEST_F(OutsideChangesTest, AChangeDuringTheSaveIsAskedAboutAgain) {
    Boxes boxes;
    MainWindow& w = OpenA(true);
    Rewrite("a.bas");
    boxes.Answer("Overwrite", [&] { WriteFile("a.bas", "second change\r\n"); });
    boxes.Answer("Cancel");
    Save(w);
    EXPECT_EQ(boxes.seen, (QStringList{Changed("a.bas"), Changed("a.bas")}));
    EXPECT_EQ(ReadFile("a.bas"), "second change\r\n");

    // An arrow in the ANSI file makes the write ask about UTF-8 first; the file changes then.
    SCI_ReplaceSel(w.hSci, "' \u2192\r\n");
    boxes.seen.clear();
    boxes.Answer("Overwrite");
    boxes.Answer("Save as UTF-8", [&] { WriteFile("a.bas", "third change\r\n"); });
    boxes.Answer("Cancel");
    Save(w);
    ASSERT_EQ(boxes.seen.size(), 3);
    EXPECT_EQ(boxes.seen[0], Changed("a.bas"));
    EXPECT_TRUE(boxes.seen[1].endsWith("Save as UTF-8 instead?"));
    EXPECT_EQ(boxes.seen[2], Changed("a.bas")) << "the write itself found the change";
    EXPECT_EQ(ReadFile("a.bas"), "third change\r\n");
    EXPECT_TRUE(boxes.AllAnswered());
}

// Coming back to the window after another program changed the file asks once per change: No
// is remembered for that state of the file, a further change asks again, Yes reloads.
TEST_F(OutsideChangesTest, TheFocusAsksOnceAboutEachOutsideChange) {
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        window_.reset();
        Boxes boxes;
        MainWindow& w = OpenA(false);
        LeaveAndComeBack(w);
        EXPECT_TRUE(boxes.seen.isEmpty()) << "nothing changed";
        change.make(*this, Path("a.bas"));
        boxes.Answer("No");
        LeaveAndComeBack(w);
        EXPECT_EQ(boxes.seen, QStringList{Reload("a.bas")});
        EXPECT_EQ(boxes.seenButtons.front(), "No|Yes");
        LeaveAndComeBack(w);
        LeaveAndComeBack(w);
        EXPECT_EQ(boxes.seen.size(), 1) << "not asked again about the same change";
        EXPECT_EQ(Text(), kOriginal);

        // A Save still asks: No to the reload does not make the change the document's.
        boxes.Answer("Cancel");
        Save(w);
        EXPECT_EQ(boxes.seen.last(), Changed("a.bas"));

        WriteFile("a.bas", "changed once more\r\n");
        boxes.Answer("Yes");
        LeaveAndComeBack(w);
        EXPECT_EQ(boxes.seen.size(), 3);
        EXPECT_EQ(boxes.seen.last(), Reload("a.bas"));
        EXPECT_EQ(Text(), "changed once more\r\n");
        EXPECT_FALSE(SCI_CanUndo(w.hSci));
        EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
        SCI_ReplaceSel(w.hSci, "' mine\r\n");
        Save(w);
        EXPECT_EQ(ReadFile("a.bas"), "' mine\r\nchanged once more\r\n")
            << "saved without a question";
        EXPECT_TRUE(boxes.AllAnswered());
        EXPECT_EQ(questionsAsked_, 0);
    }
}

// With unsaved text, Yes to the reload first asks about the text. Its Save would overwrite the
// other program's change, so it asks that too: Overwrite keeps the text (and its undo history)
// as the file, Save As… keeps it in another file and loads the changed one, Cancel changes
// nothing; Discard loads the changed file; Cancel in the first question changes nothing.
TEST_F(OutsideChangesTest, TheFocusAsksAboutUnsavedTextBeforeReloading) {
    struct Case {
        QMessageBox::StandardButton unsaved;
        const char* overwrite; // the answer to the overwrite question, nullptr when not asked
        std::string text;      // what the editor then holds
        std::string file;      // what a.bas then holds
    };
    const Case cases[] = {
        {QMessageBox::Save, "Overwrite", kEdited, kEdited},
        {QMessageBox::Save, "Save As\u2026", kOutside, kOutside},
        {QMessageBox::Save, "Cancel", kEdited, kOutside},
        {QMessageBox::Discard, nullptr, kOutside, kOutside},
        {QMessageBox::Cancel, nullptr, kEdited, kOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unsaved) + " " + (c.overwrite ? c.overwrite : ""));
        window_.reset();
        QFile::remove(Name("other.bas"));
        Boxes boxes;
        MainWindow& w = OpenA(true);
        Rewrite("a.bas");
        questionsAsked_ = 0;
        AnswerQuestionsWith(c.unsaved);
        boxes.Answer("Yes");
        if (c.overwrite) boxes.Answer(c.overwrite);
        DriveNextModal<QFileDialog>([&] { LeaveAndComeBack(w); },
                                    [&](QFileDialog& d) {
                                        TypeFileName(d, "other.bas");
                                        static_cast<QDialog&>(d).accept();
                                    });
        EXPECT_EQ(questionsAsked_, 1);
        EXPECT_EQ(lastQuestion_, "The text of " + Name("a.bas") + " has changed. Save it?");
        QStringList expected{Reload("a.bas")};
        if (c.overwrite) expected << Changed("a.bas");
        EXPECT_EQ(boxes.seen, expected);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(ReadFile("a.bas"), c.file);
        const bool saveAs = c.overwrite && QString(c.overwrite).startsWith("Save As");
        EXPECT_EQ(ReadFile("other.bas"), saveAs ? kEdited : "");
        EXPECT_EQ(w.document->FileName(), Path("a.bas"));
        if (c.text == kEdited && std::string(c.overwrite ? c.overwrite : "") == "Overwrite") {
            EXPECT_TRUE(SCI_CanUndo(w.hSci)) << "not reloaded: the text is the file";
        }
        // Whatever the answers, this change is not asked about again.
        AnswerQuestionsWith(QMessageBox::NoButton);
        LeaveAndComeBack(w);
        EXPECT_EQ(boxes.seen, expected);
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

// A file deleted by another program is told once when the window gets the focus back; Save then
// makes it again only when the user says so.
TEST_F(OutsideChangesTest, ADeletedFileIsToldAndSavedAgainOnlyWhenConfirmed) {
    Boxes boxes;
    MainWindow& w = OpenA(true);
    ASSERT_TRUE(QFile::remove(Name("a.bas")));
    boxes.Answer("OK");
    LeaveAndComeBack(w);
    LeaveAndComeBack(w);
    EXPECT_EQ(boxes.seen, QStringList{Deleted("a.bas")});
    EXPECT_EQ(Text(), kEdited);
    EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", true));

    boxes.Answer("Cancel");
    Save(w);
    EXPECT_EQ(boxes.seen.last(), DeletedSave("a.bas"));
    EXPECT_EQ(boxes.seenButtons.last(), "Cancel|Save|Save As\u2026");
    EXPECT_FALSE(Exists("a.bas"));
    EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", true));

    boxes.Answer("Save");
    Save(w);
    EXPECT_EQ(boxes.seen.size(), 3);
    EXPECT_EQ(ReadFile("a.bas"), kEdited);
    EXPECT_EQ(w.windowTitle().toStdString(), Title("a.bas", false));
    LeaveAndComeBack(w);
    EXPECT_EQ(boxes.seen.size(), 3) << "the window's own file is no outside change";

    // Deleted and made again by another program before the question is answered: the Save the
    // user gave for a missing file does not cover the new one.
    ASSERT_TRUE(QFile::remove(Name("a.bas")));
    SCI_ReplaceSel(w.hSci, "' more\r\n");
    boxes.Answer("Save", [&] { WriteFile("a.bas", "made again\r\n"); });
    boxes.Answer("Cancel");
    Save(w);
    EXPECT_EQ(boxes.seen.size(), 5);
    EXPECT_EQ(boxes.seen[3], DeletedSave("a.bas"));
    EXPECT_EQ(boxes.seen[4], Changed("a.bas"));
    EXPECT_EQ(ReadFile("a.bas"), "made again\r\n");
    EXPECT_TRUE(boxes.AllAnswered());
}
