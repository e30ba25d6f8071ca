// The PowerBASIC tools: path choices, Open in IDE, Compile and Execute, against fake tools that
// record what they were given.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "editor/Beep.h"
#include "settings/Settings.h"
#include "support/FifoWatchdog.h"
#include "support/FileSizeLimit.h"
#include "support/Unprivileged.h"
#include "tools/CompileProgress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qsciscintillabase.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// What a message box showed, answered with one of its buttons.
struct Answered {
    // Stays false when no box came, which is how a test tells a silent command from one that
    // showed a box.
    bool shown = false;
    QString title;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// A message box runs its own event loop inside the action, so code after the call could not answer
// it; the timer fires within that loop and does. Only the first box is recorded and answered. If
// none appears, the result is the default value with shown false.
Answered AnswerNextMessageBox(const std::function<void()>& action,
                              QMessageBox::StandardButton answer = QMessageBox::Ok) {
    Answered seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen.shown) return;
        // Copied before the click, because the click ends the box. Setting shown here also makes
        // later ticks of the timer ignore any further box.
        seen = {true, box->windowTitle(), box->text(), box->informativeText(), box->icon()};
        if (QAbstractButton* button = box->button(answer)) {
            button->click();
        } else {
            // A box without the expected button is recorded as a failure and ended anyway, so the
            // test goes on instead of waiting inside the box.
            ADD_FAILURE() << "the box has no such button: " << box->text().toStdString();
            box->done(answer);
        }
    });
    poll.start();
    // A backstop for modal windows that the poll does not answer, such as a second box: after ten
    // seconds the one then active is closed. The poll timer is the context object, so this shot is
    // dropped when the function returns and cannot close a window of a later step.
    QTimer::singleShot(10000, &poll, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    action();
    return seen;
}

class ToolsTest : public WindowTest {
  protected:
    // The base class goes first, since folder_ is used right after it. The current folder and PATH
    // belong to the whole process, so they are saved here before a test changes them. The IDE
    // script appends one line with its folder, its argument count and its arguments.
    void SetUp() override {
        WindowTest::SetUp();
        startFolder_ = QDir::currentPath();
        path_ = qgetenv("PATH");
        tools_ = folder_ + "fake tools/";
        ASSERT_TRUE(QDir().mkpath(Q(tools_)));
        WriteScript("pbwin.exe", kCompiler);
        WriteScript("pbedit.exe", "printf 'ide|%s|%s|%s\\n' \"$(pwd -P)\" \"$#\" \"$*\" >> "
                                  "\"$tools/events\"\n");
        // The tools resolve relative names against the current folder; the commands must not
        // rely on it being the program's.
        QDir::setCurrent(Q(folder_ + "files"));
    }
    // Puts the process-wide folder and PATH back before the base class tears down, so the next
    // test starts from the same state whether or not this one failed halfway.
    void TearDown() override {
        QDir::setCurrent(startFolder_);
        qputenv("PATH", path_);
        WindowTest::TearDown();
    }

    static QString Q(const std::string& path) { return QString::fromStdString(path); }
    // The scripts report their folder with pwd -P, which resolves symbolic links, so expected
    // folders must be resolved the same way. For a path that does not exist the result is an empty
    // string.
    static std::string Canonical(const std::string& path) {
        return QFileInfo(Q(path)).canonicalFilePath().toStdString();
    }

    // A shell script in the fake tools folder, which knows that folder as $tools.
    std::string WriteScript(const std::string& name, const std::string& body, mode_t mode = 0755) {
        const std::string path = tools_ + name;
        // The folder is written into the script as an absolute path because the script runs with
        // another current folder. The quotes are needed, since "fake tools" contains a space.
        WriteFile("fake tools/" + name, "#!/bin/sh\ntools='" + tools_ + "'\n" + body);
        // The mode is set explicitly, so a test can also make a tool without execute permission,
        // and the process's umask has no say in it.
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
    // What the compiler puts beside the source: a log, and a built program with its mode.
    void CompilerWritesLog(const std::string& log) { WriteFile("fake tools/log", log); }
    // The mode matters as much as the bytes: the fake compilers copy this file with cp -p, so the
    // program in the work folder is executable, or not, exactly as set here.
    void CompilerBuilds(const std::string& bytes, mode_t mode) {
        WriteFile("fake tools/built", bytes);
        ASSERT_EQ(chmod((tools_ + "built").c_str(), mode), 0);
    }
    void CompilerBuildsProgram() { CompilerBuilds(Program(), 0755); }

    // The tool paths go into the settings file before the window is opened, so the program starts
    // with them. Tests that need other tools set AppSettings after this call.
    MainWindow& OpenWithTools() {
        WriteIni("PathCompiler=" + tools_ + "pbwin.exe\nPathIDE=" + tools_ + "pbedit.exe\n");
        return OpenShown();
    }

    std::string Tool(const std::string& name) const { return ReadFile("fake tools/" + name); }
    // Reads back the one-argument-per-line record of the fake compiler. Empty parts are skipped to
    // drop what follows the last newline, so an empty argument would not show up here either.
    std::vector<std::string> CompilerArguments() const {
        std::vector<std::string> lines;
        const QString text = Q(Tool("compiler.args"));
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }
    // The lines the detached programs wrote, once one starting with prefix is there.
    std::string EventsOnce(const std::string& prefix) const {
        // A newline is put before both the text and the prefix so that a match counts only at the
        // start of a line: "exe|" matches the line "exe|/work" but not the middle of
        // "ide|/a.exe|1". Detached programs write in their own time, hence the wait of up to ten
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ("\n" + Tool("events")).find("\n" + prefix) != std::string::npos; },
            10000))
            << "nothing started with " << prefix << "; events: " << Tool("events");
        return Tool("events");
    }
    // The built program did not start: the IDE, started after the command, is the only program
    // that wrote.
    void ExpectNothingElseStarted(MainWindow& w) {
        // That something did not start cannot be waited for, so the IDE serves as a marker: once
        // its line has arrived, a program started earlier is expected to have written too. The
        // path is set here, so the check does not depend on what the test did to it.
        AppSettings.PathIDE = tools_ + "pbedit.exe";
        Dispatch(w, IDC_IDE);
        const std::string events = EventsOnce("ide|");
        EXPECT_EQ(events.find("exe|"), std::string::npos) << events;
        EXPECT_EQ(events.find("wine|"), std::string::npos) << events;
        // Removed so that the next EventsOnce waits for a new line instead of finding this one.
        QFile::remove(Q(tools_ + "events"));
    }
    // SetUp leaves the current folder at files/, so the first time this passes in a test it also
    // shows that the command moved there. Later calls show that the stay in the work folder during
    // a compile was undone.
    void ExpectInProgramFolder() const {
        EXPECT_EQ(QDir::currentPath().toStdString(), Canonical(folder_));
    }
    // Valid only while the folder exists; without it the canonical path is empty.
    std::string WorkFolder() const { return Canonical(folder_ + "tempfiles"); }

    // Records its arguments (one a line), its folder and the source it finds there; waits while
    // the file "hold" is there; then writes the log and the program the test put ready.
    static constexpr const char* kCompiler =
        "pwd -P > \"$tools/compiler.cwd\"\n"
        ": > \"$tools/compiler.args\"\n"
        "for arg do printf '%s\\n' \"$arg\" >> \"$tools/compiler.args\"; done\n"
        "/bin/cp zorvane_temp.bas \"$tools/compiled.bas\"\n"
        "n=0\n"
        "while [ -e \"$tools/hold\" ] && [ $n -lt 600 ]; do /bin/sleep 0.05; n=$((n + 1)); done\n"
        "/bin/sleep 0.05\n"
        "if [ -e \"$tools/log\" ]; then /bin/cp \"$tools/log\" zorvane_temp.log; fi\n"
        "if [ -e \"$tools/built\" ]; then /bin/cp -p \"$tools/built\" zorvane_temp.exe; fi\n";
    // Notes its process and the one it starts, which sleeps for long; with the file "stubborn"
    // both ignore the request to end. Notes "finished" if it ever gets to its end.
    static constexpr const char* kSlowCompiler =
        "if [ -e \"$tools/stubborn\" ]; then trap '' TERM; fi\n"
        "printf '%s' $$ > \"$tools/compiler.pid\"\n"
        "if [ -e \"$tools/log\" ]; then /bin/cp \"$tools/log\" zorvane_temp.log; fi\n"
        "/bin/cp -p \"$tools/built\" zorvane_temp.exe\n"
        // Written last: the tests cancel once they see it, with the outputs whole.
        "/bin/sleep 30 &\n"
        "printf '%s' $! > \"$tools/sleeper.pid\"\n"
        "wait\n"
        ": > \"$tools/finished\"\n";
    // The progress box of the compile under way, while it is shown.
    static CompileProgress* ShownProgress(MainWindow& w) {
        // A progress box that exists but is hidden counts as none, so pollers act only while the
        // user could see it.
        auto* progress = w.findChild<CompileProgress*>();
        return progress && progress->isVisible() ? progress : nullptr;
    }
    // A built program of this system: notes in the events file where it runs.
    std::string Program() const {
        // The events path is written out in full, because this program runs on its own and has no
        // $tools variable. The first line lets the system start it directly as a script.
        return "#!/bin/sh\nprintf 'exe|%s\\n' \"$(pwd -P)\" >> '" + tools_ + "events'\n";
    }

    // The current folder and the PATH as they were before the test, for TearDown to put back.
    QString startFolder_;
    QByteArray path_;
    // Ends with a slash, so file names are appended directly. The space in it makes the tests also
    // cover paths that need quoting.
    std::string tools_;
};

// ---- The work folder ---------------------------------------------------------------------------

TEST_F(ToolsTest, StartUpKeepsAWorkFolderThatIsThereAndItsFiles) {
    QDir().mkpath(Q(folder_ + "tempfiles"));
    WriteFile("tempfiles/zorvane_temp.exe", "old");
    Open();
    EXPECT_EQ(ReadFile("tempfiles/zorvane_temp.exe"), "old");
    // The first window goes before its work folder is replaced, and the second Open starts from a
    // plain file standing under the folder's name.
    window_.reset();
    QDir(Q(folder_ + "tempfiles")).removeRecursively();
    WriteFile("tempfiles", "a file in the way");
    Open(); // starts all the same; the commands report the folder when they need it
    EXPECT_EQ(ReadFile("tempfiles"), "a file in the way");
}

// ---- Missing tools -----------------------------------------------------------------------------

TEST_F(ToolsTest, MissingToolsStartNothingAndWriteNothing) {
    MainWindow& w = OpenShown();
    QDir().mkpath(Q(folder_ + "a folder.exe"));
    // Four ways to have no tool: a Windows path that means nothing here, a folder whose name ends
    // in .exe, a file that is not there and no path at all. Existence alone is therefore not
    // enough; the folder has to be refused as well.
    const std::string paths[] = {"c:\\pbwin10\\bin\\pbwin.exe", folder_ + "a folder.exe",
                                 folder_ + "missing.exe", ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        AppSettings.PathCompiler = path;
        AppSettings.PathIDE = path;
        const QString shown = QString::fromStdString(path);
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
        EXPECT_EQ(box.text, "PowerBASIC compiler not found!");
        EXPECT_EQ(box.title, "Compile & Execute");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.informative,
                  (path.empty() ? QString("No compiler is set.") : "Path tried: " + shown) +
                      "\nChoose the compiler with Run \u25B8 Select Compiler.");

        // Not a beep alone: the path that is set, or that none is, and where to choose one.
        const Answered ide = AnswerNextMessageBox([&] { Dispatch(w, IDC_IDE); });
        EXPECT_EQ(ide.title, "Open in IDE");
        EXPECT_EQ(ide.text, path.empty() ? QString("No PowerBASIC IDE is set.")
                                         : "PowerBASIC IDE not found: " + shown);
        EXPECT_EQ(ide.informative, "Choose the IDE with Run \u25B8 Select IDE.");
        // Checked after both commands: the tool has to be looked for before the source is written,
        // or a copy would be left behind by a command that did nothing.
        EXPECT_TRUE(WorkFolderEmpty());
    }
}

// ---- Open in IDE -------------------------------------------------------------------------------

TEST_F(ToolsTest, OpenInIDEHandsTheTextAndOneRelativeArgument) {
    MainWindow& w = OpenWithTools();
    // One CR LF is added whatever the text ends with: empty text gives a file of one line end, and
    // text that already ends in CR LF gets a second one. The last case needs the s suffix, because
    // a plain literal would stop at the zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", "\r\n"},
        {"a\r\nb\r\nc", "a\r\nb\r\nc\r\n"},
        {"x\0y\u00FF\u20AC\r\n"s, "x\0y\xff\x80\r\n\r\n"s}, // ANSI: y with diaeresis, euro
    };
    for (const auto& [text, file] : cases) {
        SCOPED_TRACE(text);
        SCI_SetText(w.hSci, text);
        const int beeps = BeepCount();
        Dispatch(w, IDC_IDE);
        EXPECT_EQ(ReadFile("tempfiles/zorvane_temp.bas"), file);
        // The line reads folder, argument count, arguments. The current folder is the program's,
        // not the files/ folder set by SetUp, and the relative path arrives as one argument.
        EXPECT_EQ(EventsOnce("ide|"),
                  "ide|" + Canonical(folder_) + "|1|tempfiles/zorvane_temp.bas\n");
        EXPECT_EQ(BeepCount(), beeps);
        QFile::remove(Q(tools_ + "events"));
    }
}

// For each encoding the tool must find the bytes of the loaded file unchanged, including a
// byte-order mark, with only the final CR LF added. The second half covers text that the
// document's encoding cannot hold.
TEST_F(ToolsTest, TheToolCopyIsInTheDocumentsEncoding) {
    MainWindow& w = OpenWithTools();
    const std::pair<const char*, std::string> cases[] = {
        {"ANSI", "z$ = \"\x80\x93\x94\x92\xE9\x81\""},
        {"UTF-8", "z$ = \"\u20AC\u2192\""},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFz$ = \"\u20AC\""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteFile("doc.bas", bytes);
        ASSERT_EQ(LoadFile(*w.document, folder_ + "doc.bas"), std::nullopt);
        Dispatch(w, IDC_IDE);
        EventsOnce("ide|");
        EXPECT_EQ(ReadFile("tempfiles/zorvane_temp.bas"), bytes + "\r\n");
        QFile::remove(Q(tools_ + "events"));
    }

    // A character the ANSI copy cannot hold: said with its line, nothing written or started.
    WriteFile("doc.bas", "x = 1\r\n");
    ASSERT_EQ(LoadFile(*w.document, folder_ + "doc.bas"), std::nullopt);
    // The loop above left a copy in the work folder. It has to go, or the check for an empty
    // folder below could not show that nothing was written.
    QFile::remove(Q(folder_ + "tempfiles/zorvane_temp.bas"));
    SCI_SetSel(w.hSci, 7, 7);
    SCI_ReplaceSel(w.hSci, "' \u2192");
    for (const int command : {IDC_IDE, IDC_Run}) {
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, command); });
        EXPECT_EQ(box.text, QString::fromUtf8("Line 2 holds characters that Windows-1252 cannot "
                                              "store (first: \u2192). The tools get this "
                                              "document in Windows-1252: remove them, or save "
                                              "the document as UTF-8 first."));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_TRUE(WorkFolderEmpty());
        EXPECT_EQ(Tool("events"), "");
        EXPECT_EQ(Tool("compiler.args"), "");
    }
}

// ---- Compile: arguments and source -------------------------------------------------------------

TEST_F(ToolsTest, TheCompilerGetsItsArgumentsAndTheSourceInTheWorkFolder) {
    MainWindow& w = OpenWithTools();
    QDir().mkpath(Q(folder_ + "pb inc"));
    QDir().mkpath(Q(folder_ + "vm inc"));
    // The two include folders differ, so the /I argument shows which one was chosen. The second is
    // a Windows path that does not exist here and still has to reach the compiler as it is, with
    // its trailing backslash.
    AppSettings.PathIncludePB = folder_ + "pb inc";
    AppSettings.PathIncludeVM = "c:\\pbwin10\\velmont\\";
    // The quotes are part of the argument itself, with /L directly behind the closing one. The
    // fake compiler records arguments as received, so quotes lost or added on the way would show.
    const std::string source = "\"" + folder_ + "tempfiles/zorvane_temp.bas\"/L";
    struct Case {
        std::string text;
        std::string file;
        // Toggles the setting before the case, and it stays toggled for the next one. The first
        // case uses the starting state, the Velmont folder; the second switches to the PowerBASIC
        // folder; the third switches back. The cases therefore depend on their order.
        bool flipVelmont;
        std::string include;
    };
    const Case cases[] = {
        {"", "\r\n", false, "/I\"c:\\pbwin10\\velmont\\\""},
        {"PRINT 1", "PRINT 1\r\n", true, "/I\"" + folder_ + "pb inc\""},
        {"a\r\n\0\u20AC\r\n"s, "a\r\n\0\x80\r\n\r\n"s, true, "/I\"c:\\pbwin10\\velmont\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include);
        if (c.flipVelmont) Dispatch(w, IDC_UseVelmontIncludes);
        SCI_SetText(w.hSci, c.text);
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
        // Compared as a whole list, so the order, the number of arguments and the spaces inside
        // the folder names are all checked: a path split at its space would give more than three
        // entries.
        EXPECT_EQ(CompilerArguments(), (std::vector<std::string>{c.include, source, "/Q"}));
        EXPECT_EQ(Tool("compiler.cwd"), WorkFolder() + "\n");
        EXPECT_EQ(Tool("compiled.bas"), c.file) << "the source as the compiler found it";
        EXPECT_EQ(box.text, "Cannot locate EXE file!") << "the compiler built nothing";
        ExpectInProgramFolder();
    }
}

// ---- Compile: failures -------------------------------------------------------------------------

TEST_F(ToolsTest, AWorkFolderThatCannotTakeTheSourceShowsTheNumberedError) {
    MainWindow& w = OpenWithTools();
    const QString work = Q(folder_ + "tempfiles");
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0); // for the part run as "nobody"
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
        // Whether the command runs without root's rights. Root is not held back by mode bits, so a
        // folder with mode 0555 would still take the file and the case would not fail as intended.
        bool unprivileged = false;
        // Limit on the size of a written file, with 0 for none. The "full disk" case sets 1024 for
        // a source of 8192 characters, so the write cannot be completed.
        rlim_t sizeLimit = 0;
    };
    const Case cases[] = {
        {"missing", [&] { QDir(work).removeRecursively(); }, "Error  76 Path not found"},
        {"a file",
         [&] {
             QDir(work).removeRecursively();
             WriteFile("tempfiles", "x");
         },
         "Error  76 Path not found"},
        {"read-only", [&] { chmod(work.toLocal8Bit().constData(), 0555); },
         "Error  70 Permission denied", true},
        {"full disk", [&] { SCI_SetText(w.hSci, std::string(8192, 'x')); }, "Error  61 Disk full",
         false, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before, whatever it left: a plain file under the folder's name is
        // removed, a missing folder is made again, and the mode is opened after the read-only
        // case.
        QFile::remove(work);
        QDir().mkpath(work);
        chmod(work.toLocal8Bit().constData(), 0777);
        c.prepare();
        for (const auto& [command, caption] :
             {std::pair{IDC_Run, "Compile and Execute"}, std::pair{IDC_IDE, "Open in IDE"}}) {
            const Answered box = AnswerNextMessageBox([&, command = command, &c = c] {
                // Both restrictions last only for the dispatch. They end with this lambda, in
                // reverse order, so the checks and the next case's preparation run with normal
                // rights and without the size limit.
                std::optional<Unprivileged> user;
                if (c.unprivileged) user.emplace();
                std::optional<FileSizeLimit> full;
                if (c.sizeLimit != 0) full.emplace(c.sizeLimit);
                Dispatch(w, command);
            });
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.title, caption);
            EXPECT_EQ(box.icon, QMessageBox::NoIcon);
            ExpectInProgramFolder();
        }
        // The fake compiler creates this file before it does anything else, so its absence shows
        // that the compiler was not started, not just that it failed.
        EXPECT_FALSE(QFile::exists(Q(tools_ + "compiler.args"))) << "the compiler ran";
        EXPECT_FALSE(QFile::exists(Q(tools_ + "events"))) << "the IDE ran";
    }
}

TEST_F(ToolsTest, ACompilerThatDoesNotStartShowsTheNumberedError) {
    MainWindow& w = OpenWithTools();
    struct Case {
        const char* name;
        std::string bytes;
        mode_t mode;
        const char* message;
        const char* explanation;
    };
    // The system refuses each file for its own reason. Without execute permission the start fails
    // with "permission denied", shown as error 70; an executable text without an interpreter line
    // is an unknown format, shown as error 5. The Windows program fails like the first, but its
    // box has to add a hint.
    const Case cases[] = {
        {"not executable", "#!/bin/sh\n", 0644, "Error  70 Permission denied", ""},
        {"no interpreter line", "echo hi\n", 0755, "Error  5 Illegal function call", ""},
        {"a Windows program", "MZ\x90\0"s, 0644, "Error  70 Permission denied", "pb-wine.sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("fake tools/tool.exe", c.bytes);
        ASSERT_EQ(chmod((tools_ + "tool.exe").c_str(), c.mode), 0);
        AppSettings.PathCompiler = tools_ + "tool.exe";
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
        EXPECT_EQ(box.text, c.message);
        // An empty explanation is contained in every string, so the further text is checked only
        // for the Windows program.
        EXPECT_TRUE(box.informative.contains(c.explanation)) << box.informative.toStdString();
        ExpectInProgramFolder();
    }
}

// ---- Compile: the log --------------------------------------------------------------------------

TEST_F(ToolsTest, AnErrorInTheLogStopsTheRunAndOffersTheLog) {
    MainWindow& w = OpenWithTools();
    // A runnable program is put ready as well, so only the error found in the log can be what
    // keeps it from running.
    CompilerBuildsProgram();
    UrlCatcher viewer("file");
    // The word counts in any case and anywhere in the log as long as a space follows it, as in
    // "ERROR 519" or "error 5". None of these lines has the file(line:column) form, so the box
    // asks only about the log.
    const std::pair<const char*, QMessageBox::StandardButton> cases[] = {
        {"PowerBASIC Compiler\r\nError 426 in line 3: Variable expected\r\n", QMessageBox::Cancel},
        {"COMPILE ERROR 519\r\n", QMessageBox::Ok},
        {"x = 1 error 5", QMessageBox::Cancel},
    };
    for (const auto& [log, answer] : cases) {
        SCOPED_TRACE(log);
        CompilerWritesLog(log);
        viewer.opened.clear();
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); }, answer);
        EXPECT_EQ(box.text, "Error during compilation. Open compile log?");
        EXPECT_EQ(box.title, "Compile and Execute");
        EXPECT_EQ(box.icon, QMessageBox::Information);
        if (answer == QMessageBox::Ok) {
            // Only OK hands the log to the viewer, and exactly once, as a local file address with
            // the full path. Cancel must open nothing.
            EXPECT_EQ(viewer.opened,
                      QList<QUrl>{QUrl::fromLocalFile(Q(folder_ + "tempfiles/zorvane_temp.log"))});
        } else {
            EXPECT_TRUE(viewer.opened.isEmpty());
        }
        ExpectInProgramFolder();
        ExpectNothingElseStarted(w);
    }
}

// Presses the button named button in the next message box; returns what the box showed and
// which of its buttons it had.
struct ErrorBox {
    // Its shown flag also serves as the guard that lets only the first box be read and pressed.
    Answered seen;
    QStringList buttons;
};
// The order of a message box's buttons depends on the platform's style, so button lists are sorted
// before they are compared.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}
ErrorBox PressNamedButton(const std::function<void()>& action, const char* button) {
    ErrorBox box;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || box.seen.shown) return;
        box.seen = {true, shown->windowTitle(), shown->text(), shown->informativeText(),
                    shown->icon()};
        for (QAbstractButton* b : shown->buttons()) box.buttons << b->text();
        // A missing button falls back to Cancel, so the box still ends and the test fails on its
        // checks instead of hanging.
        if (auto* named = shown->findChild<QPushButton*>(button))
            named->click();
        else
            shown->button(QMessageBox::Cancel)->click();
    });
    poll.start();
    action();
    return box;
}

TEST_F(ToolsTest, AnErrorWithItsPlaceOffersItsLineAndTheCaretGoesThere) {
    std::string doc;
    // Fifteen lines that each name their own number, with a TAB in front, so that both the line
    // and the column of the caret can be checked against the log's (12:005).
    for (int i = 1; i <= 15; ++i)
        doc += "\tx" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    WriteSample(doc);
    MainWindow& w = OpenWithTools();
    UrlCatcher viewer("file");
    CompilerWritesLog("PowerBASIC for Windows\r\n"
                      "Error 516 in C:\\PB\\tempfiles\\zorvane_temp.bas(12:005):  Variable "
                      "expected\r\nLine 12: x12 = 12\r\n");
    const ErrorBox box = PressNamedButton([&] { Dispatch(w, IDC_Run); }, "GoToError");
    EXPECT_EQ(box.seen.text, "Error during compilation.");
    // The log's path is that of the source copy, so it stands for the open document and is left
    // out, as is the column. The two spaces before "Variable" become one.
    EXPECT_EQ(box.seen.informative, "Error 516 in line 12: Variable expected");
    EXPECT_EQ(Sorted(box.buttons), (QStringList{"&Go to line 12", "&Open Log", "Cancel"}));
    const sptr_t caret = SCI_GetCurrentPos(w.hSci);
    EXPECT_EQ(SCI_LineFromPosition(w.hSci, caret), 11);
    // Column 5 of a line that starts with a TAB as wide as the indent (3): after "\tx".
    EXPECT_EQ(caret - SCI_PositionFromLine(w.hSci, 11), 2);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Error 516 in line 12: Variable expected");
    EXPECT_TRUE(viewer.opened.isEmpty()) << "the log stays closed";
    ExpectNothingElseStarted(w);

    // An error in an #INCLUDE file: the file is named, and only the log is offered.
    SCI_SetSel(w.hSci, 0, 0);
    // The line number 2051 belongs to another file. Going there in the open document would be
    // wrong, so the caret, set to 0 above, has to stay, and the full path is given on a line of
    // its own.
    CompilerWritesLog("Error 426 in C:\\PBWIN10\\WINAPI\\WIN32API.INC(2051:12): Syntax error\r\n");
    const ErrorBox include = PressNamedButton([&] { Dispatch(w, IDC_Run); }, "OpenLog");
    EXPECT_EQ(
        include.seen.informative,
        "Error 426 in WIN32API.INC line 2051: Syntax error\nin C:\\PBWIN10\\WINAPI\\WIN32API.INC");
    EXPECT_EQ(Sorted(include.buttons), (QStringList{"&Open Log", "Cancel"}));
    EXPECT_EQ(SCI_GetCurrentPos(w.hSci), 0);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Error 426 in WIN32API.INC line 2051: Syntax error");
    EXPECT_EQ(viewer.opened,
              QList<QUrl>{QUrl::fromLocalFile(Q(folder_ + "tempfiles/zorvane_temp.log"))});
    ExpectInProgramFolder();
}

TEST_F(ToolsTest, WithoutAProgramToShowTheLogItsPathIsShown) {
    MainWindow& w = OpenWithTools();
    CompilerWritesLog("Error 426 in line 3\r\n");
    // No handler for files: the desktop has no program to show the log (offscreen has none).
    std::vector<Answered> boxes;
    // Unlike AnswerNextMessageBox, this poll answers every box, because two follow each other
    // within one dispatch: the question about the log, then the error that nothing could open it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box that has been answered but is still the active modal widget is hidden; skipping it
        // keeps it from being recorded twice.
        if (!box || box->isHidden()) return;
        boxes.push_back(
            {true, box->windowTitle(), box->text(), box->informativeText(), box->icon()});
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    Dispatch(w, IDC_Run);
    poll.stop();
    // Stops the test here if the number is wrong, since the lines below index into the list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Error during compilation. Open compile log?");
    EXPECT_EQ(boxes[1].text, "Error  53 File not found");
    EXPECT_EQ(boxes[1].informative, "No program to show the compile log was found. The log is " +
                                        Q(folder_ + "tempfiles/zorvane_temp.log"));
    ExpectInProgramFolder();
}

TEST_F(ToolsTest, WithoutTheErrorWordTheBuiltProgramRuns) {
    MainWindow& w = OpenWithTools();
    struct Case {
        const char* name;
        std::optional<std::string> log;
        bool compilerBuilds;
        bool builtBefore;
        bool runs;
    };
    // The counterpart to the logs that stop a run: here "error" is followed by a letter, a colon,
    // a TAB or nothing, never by a space, so "0 errors, 0 warnings" lets the program start.
    // Without such a word only the presence of a program decides, even one left by an earlier
    // compile.
    const Case cases[] = {
        {"plural", "0 errors, 0 warnings\r\n", true, false, true},
        {"colon", "error: none\r\n", true, false, true},
        {"at the end", "no error", true, false, true},
        {"tab", "error\t5", true, false, true},
        {"no log", std::nullopt, true, false, true},
        {"no log, an earlier program", std::nullopt, false, true, true},
        {"no log, no program", std::nullopt, false, false, false},
        {"clean log, no program", "done\r\n", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a log, a program to copy or a program in the work folder.
        // Otherwise what one case left could make the next one run.
        QFile::remove(Q(tools_ + "log"));
        QFile::remove(Q(tools_ + "built"));
        QFile::remove(Q(folder_ + "tempfiles/zorvane_temp.exe"));
        // An old log that would stop the run, unless it goes before the compile.
        WriteFile("tempfiles/zorvane_temp.log", "error 1 of an earlier compile");
        if (c.log) CompilerWritesLog(*c.log);
        // An earlier program is left in the work folder while the compiler builds nothing. The
        // case expects it to run, so the old program, unlike the old log, must not be deleted
        // before the compile.
        if (c.builtBefore) {
            WriteFile("tempfiles/zorvane_temp.exe", Program());
            ASSERT_EQ(chmod((folder_ + "tempfiles/zorvane_temp.exe").c_str(), 0755), 0);
        }
        if (c.compilerBuilds) CompilerBuildsProgram();
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
        ExpectInProgramFolder();
        if (c.runs) {
            EXPECT_FALSE(box.shown) << box.text.toStdString();
            EXPECT_EQ(EventsOnce("exe|"), "exe|" + WorkFolder() + "\n");
            QFile::remove(Q(tools_ + "events"));
        } else {
            EXPECT_EQ(box.text, "Cannot locate EXE file!");
            EXPECT_EQ(box.title, "Compile and Execute");
            EXPECT_EQ(box.icon, QMessageBox::Information);
        }
    }
}

TEST_F(ToolsTest, TheCannotLocateBoxIgnoresItsHelpButton) {
    MainWindow& w = OpenWithTools();
    bool stayed = false;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen) return;
        seen = true;
        // Pressing Help is followed by a round of event handling, so that a close caused by it
        // would have taken effect before visibility is read. Only then does OK end the box.
        box->button(QMessageBox::Help)->click();
        QCoreApplication::processEvents();
        stayed = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    Dispatch(w, IDC_Run);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stayed) << "Help closed the box";
}

// ---- Compile: how the built program starts -----------------------------------------------------

TEST_F(ToolsTest, TheBuiltProgramRunsItselfOrThroughWine) {
    MainWindow& w = OpenWithTools();
    const std::string winePath = tools_ + "wine path";
    const std::string nothingPath = tools_ + "empty path";
    QDir().mkpath(Q(winePath));
    QDir().mkpath(Q(nothingPath));
    WriteScript("wine path/wine",
                "printf 'wine|%s|%s\\n' \"$(pwd -P)\" \"$*\" >> \"$tools/events\"\n");
    // "MZ" is how a Windows executable begins. The file has no execute permission, so it is told
    // by these bytes and not by its mode. The s suffix keeps the zero bytes in the string.
    const std::string windows = "MZ\x90\0\x03\0\0\0"s;
    const std::string exe = folder_ + "tempfiles/zorvane_temp.exe";
    struct Case {
        const char* name;
        std::string bytes;
        mode_t mode;
        std::string path;
        std::string event; // what started, or the error box
        const char* explanation = "";
    };
    const Case cases[] = {
        {"a program of this system", Program(), 0755, winePath, "exe|" + WorkFolder()},
        {"a Windows program", windows, 0644, winePath, "wine|" + WorkFolder() + "|" + exe},
        {"a Windows program without wine", windows, 0644, nothingPath, "Error  53 File not found",
         "Wine"},
        {"neither", "data", 0644, winePath, "Error  70 Permission denied", "Windows program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompilerBuilds(c.bytes, c.mode);
        // The programs started by the command inherit this PATH, which holds a fake wine or
        // nothing at all. That is why the fake compiler calls /bin/cp and /bin/sleep by their full
        // paths.
        qputenv("PATH", QByteArray::fromStdString(c.path));
        const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
        qputenv("PATH", path_);
        ExpectInProgramFolder();
        // An event that begins with "Error" is the text of the expected box; anything else is the
        // line the started program writes.
        if (c.event.starts_with("Error")) {
            EXPECT_EQ(box.text.toStdString(), c.event);
            EXPECT_TRUE(box.informative.contains(c.explanation)) << box.informative.toStdString();
        } else {
            EXPECT_FALSE(box.shown) << box.text.toStdString();
            // Four characters are enough to tell who wrote: "exe|" for the program itself and
            // "wine" for the fake wine. The whole line is then compared, with the folder and, for
            // wine, the full path of the program.
            EXPECT_EQ(EventsOnce(c.event.substr(0, 4)), c.event + "\n");
            QFile::remove(Q(tools_ + "events"));
        }
    }
}

// ---- Compile: a slow compiler ------------------------------------------------------------------

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not keep it from
    // painting.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(ToolsTest, TheWindowRepaintsAndTakesNoInputWhileTheCompilerRuns) {
    MainWindow& w = OpenWithTools();
    SCI_SetText(w.hSci, "PRINT 1");
    // While this file exists the fake compiler waits, so the checks below happen during a compile
    // and not after a fast one. It gives up after 600 rounds of 0.05 seconds, about 30 seconds, so
    // a failed test does not leave it waiting forever.
    WriteFile("fake tools/hold", "");
    PaintCounter counter;
    w.hSci->viewport()->installEventFilter(&counter);
    bool sawProgress = false;
    QString compiling;
    QString elapsed;
    bool keptText = false;
    int paintsWhileCompiling = 0;
    QString afterBox;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Runs once, in the event loop that the command keeps going while it waits for the
        // compiler. The checks need the compile to be under way, so the "hold" file is removed
        // only as the last step.
        if (auto* progress = ShownProgress(w); progress && !sawProgress) {
            sawProgress = true;
            compiling = progress->findChild<QLabel*>("Compiling")->text();
            elapsed = progress->findChild<QLabel*>("Elapsed")->text();
            // Tries both ways into the text, a command and the keyboard. Either one getting
            // through would change "PRINT 1".
            Dispatch(w, IDC_Clear);
            QTest::keyClicks(w.hSci, "typed");
            keptText = Text() == "PRINT 1";
            // Only paints after this point count, because showing the progress box may itself have
            // caused some.
            const int before = counter.paints;
            w.hSci->viewport()->update();
            QTest::qWait(50);
            paintsWhileCompiling = counter.paints - before;
            QFile::remove(Q(tools_ + "hold"));
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            afterBox = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start();
    // Returns only after the compile and the box that follows it, so every value filled in by the
    // timer is final below.
    Dispatch(w, IDC_Run);
    poll.stop();
    w.hSci->viewport()->removeEventFilter(&counter);
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(compiling, QString::fromUtf8("Compiling\u2026"));
    // Minutes, a colon and two digits of seconds, such as "0:00". The exact value depends on the
    // machine and is not checked.
    EXPECT_TRUE(QRegularExpression("^\\d+:\\d\\d$").match(elapsed).hasMatch())
        << elapsed.toStdString();
    EXPECT_TRUE(keptText) << "a command or a key reached the text during the compile";
    EXPECT_GT(paintsWhileCompiling, 0) << "the window did not repaint";
    EXPECT_EQ(afterBox, "Cannot locate EXE file!") << "the compile went on after the wait";
    EXPECT_EQ(Tool("compiled.bas"), "PRINT 1\r\n");
    ExpectInProgramFolder();
    // The same command and keys as during the compile, now expected to work: this shows that they
    // were refused because of the compile and not because they do nothing here.
    Dispatch(w, IDC_Clear);
    QTest::keyClicks(w.hSci, "typed");
    EXPECT_EQ(Text(), "typed") << "commands and keys reach the text again after the compile";
}

// ---- Compile: Cancel ---------------------------------------------------------------------------

// Whether the window was blocked by a modal window (then the window system's close request
// never reaches it).
class BlockWatch : public QObject {
  public:
    // Follows the latest of the two events, so it tells the state at the moment it is read and not
    // whether a block ever happened.
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked = true;
        if (event->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
};

// Whether the process is gone: no longer there, or a zombie that only waits to be reaped.
bool Gone(const std::string& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromStdString(pid).trimmed()));
    // An empty pid counts as gone. Callers therefore first wait until the pid file has content, or
    // the check would pass for a process that was never started.
    if (pid.empty() || !stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // The line has the form "42 (sh) Z 1": the name stands in parentheses and may itself contain
    // spaces or a closing one, so the last ")" is taken. Here it is at index 6, and the state
    // letter two further on, at 8.
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && (line[state] == 'Z' || line[state] == 'X');
}
// A process that was signalled together with one that has been waited for: it goes a moment
// later.
bool GoneSoon(const std::string& pid) {
    return QTest::qWaitFor([&] { return Gone(pid); }, 5000);
}

TEST_F(ToolsTest, CancelEndsTheCompilerAndRunsNothing) {
    // A log that would stop the run with a question and a program that would run: neither may
    // be acted on after a cancel, nor removed.
    WriteScript("slow.exe", kSlowCompiler);
    WriteSample("PRINT \"mine\"\r\n");
    WriteIni("PathCompiler=" + tools_ + "slow.exe\nPathIDE=" + tools_ + "pbedit.exe\n");
    MainWindow& w = OpenShown();
    CompilerWritesLog("Error 426 in line 1\r\n");
    CompilerBuildsProgram();
    BlockWatch watch;
    w.installEventFilter(&watch);
    struct Case {
        const char* name;
        bool ignoresTerminate; // then it is killed after the grace
        std::function<void(CompileProgress&)> cancel;
    };
    const Case cases[] = {
        {"Cancel button", false,
         [](CompileProgress& p) {
             p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
         }},
        {"Esc", false, [](CompileProgress& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
        {"close box", false, [](CompileProgress& p) { p.close(); }},
        {"a compiler that ignores the request to end", true,
         [](CompileProgress& p) {
             p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pid files of the case before have to go: the poll takes a filled sleeper.pid as the
        // sign that the compiler is fully under way and would otherwise cancel too early.
        for (const char* file : {"compiler.pid", "sleeper.pid", "finished", "events"})
            QFile::remove(Q(tools_ + file));
        if (c.ignoresTerminate) WriteFile("fake tools/stubborn", "");
        // Cleared so that the message checked below can only come from this case.
        w.statusBar()->clearMessage();
        bool cancelled = false;
        bool blockedWhileCompiling = false;
        bool inputHeldOff = false;
        QString cancelling;
        QString box;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // No box is expected at all. One that comes is noted for the check below and ended, so
            // that the dispatch can return.
            if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box = modal->text();
                modal->done(QMessageBox::Cancel);
                return;
            }
            CompileProgress* progress = ShownProgress(w);
            // The script writes sleeper.pid after it has copied the log and the program and
            // started its child. Waiting for it means there is something to be wrongly acted on
            // and a second process to end.
            if (!progress || cancelled || Tool("sleeper.pid").empty()) return;
            cancelled = true;
            blockedWhileCompiling = watch.blocked;
            // The window is not blocked by a modal box, so that its close box keeps working. Input
            // therefore has to be held off by disabling the editor and the toolbar.
            inputHeldOff = !w.hSci->isEnabled() && !w.hToolbar->isEnabled();
            c.cancel(*progress);
            // Read right after the cancel, while the command is still ending the compiler and the
            // progress box is there.
            cancelling = progress->findChild<QLabel*>("Compiling")->text();
        });
        poll.start();
        Dispatch(w, IDC_Run);
        poll.stop();
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(blockedWhileCompiling) << "the window's close box was blocked";
        EXPECT_TRUE(inputHeldOff);
        EXPECT_EQ(cancelling, QString::fromUtf8("Cancelling\u2026"));
        // The compiler itself has to be gone when the command returns, with no further wait; the
        // process it started is allowed a moment more.
        EXPECT_TRUE(Gone(Tool("compiler.pid"))) << Tool("compiler.pid");
        EXPECT_TRUE(GoneSoon(Tool("sleeper.pid"))) << "what the compiler started is still there";
        EXPECT_FALSE(QFile::exists(Q(tools_ + "finished"))) << "the compiler ran to its end";
        EXPECT_EQ(w.statusBar()->currentMessage(), "Compilation cancelled.");
        EXPECT_EQ(box, "") << "a box came after the cancel";
        ExpectInProgramFolder();
        EXPECT_EQ(Text(), "PRINT \"mine\"\r\n");
        EXPECT_EQ(ReadFile("files/sample.bas"), "PRINT \"mine\"\r\n");
        // The outputs of the cancelled compile stay as the compiler left them, and the user's
        // document and its file are unchanged.
        EXPECT_EQ(ReadFile("tempfiles/zorvane_temp.log"), "Error 426 in line 1\r\n");
        EXPECT_EQ(ReadFile("tempfiles/zorvane_temp.exe"), Program());
        EXPECT_TRUE(w.hSci->isEnabled() && w.hToolbar->isEnabled());
        ExpectNothingElseStarted(w);
        QFile::remove(Q(tools_ + "stubborn"));
    }
}

TEST_F(ToolsTest, ClosingTheWindowDuringACompileAsksToCancelFirst) {
    WriteScript("slow.exe", kSlowCompiler);
    WriteIni("PathCompiler=" + tools_ + "slow.exe\nPathIDE=" + tools_ + "pbedit.exe\n");
    MainWindow& w = OpenShown();
    CompilerBuildsProgram();
    AppSettings.maxB = 4; // reaches the settings file only if the window closes
    BlockWatch watch;
    w.installEventFilter(&watch);
    // One close of the window an answer; what each close showed and left.
    struct Close {
        // Starts as true, the value that fails the check, so a close whose state was never read
        // cannot pass.
        bool blockedBefore = true;
        bool asked = false;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        bool compilerAliveAfter = false;
        bool windowOpenAfter = false;
    };
    // The order matters: No has to leave the compile running, or there would be nothing left to
    // ask about at the second close.
    const QMessageBox::StandardButton answers[] = {QMessageBox::No, QMessageBox::Yes};
    std::vector<Close> closes;
    bool closing = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Ends a box that belongs to no close, or a second one within the same close, without
            // recording it. The test of closing comes first because closes may still be empty, and
            // back() must not be called then.
            if (!closing || closes.back().asked) return box->done(QMessageBox::Cancel);
            Close& close = closes.back();
            close.asked = true;
            close.title = box->windowTitle();
            close.text = box->text();
            close.buttons = box->standardButtons();
            close.defaultButton = box->standardButton(box->defaultButton());
            // The number of closes so far picks the answer: the first close gets No, the second
            // Yes.
            box->button(answers[closes.size() - 1])->click();
            return;
        }
        // The next close starts only when the one before has finished, answers are left, and the
        // compiler has started its child, so that each close meets a running compile.
        if (closing || closes.size() == std::size(answers) || !ShownProgress(w) ||
            Tool("sleeper.pid").empty())
            return;
        // As the window's close box does; outside this timer, so that the timer can answer.
        closing = true;
        closes.emplace_back().blockedBefore = watch.blocked;
        QTimer::singleShot(0, &w, [&] {
            w.close();
            // Looked at as soon as close() returns, that is, after the question was answered:
            // after Yes the compiler has to be gone by then already.
            closes.back().compilerAliveAfter = !Gone(Tool("compiler.pid"));
            closes.back().windowOpenAfter = w.isVisible();
            closing = false;
        });
    });
    poll.start();
    Dispatch(w, IDC_Run);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closing; }, 5000)); // the last close's own look
    poll.stop();
    // Needed before the loop, which uses the same index for both lists.
    ASSERT_EQ(closes.size(), std::size(answers));
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const Close& c = closes[i];
        const bool yes = answers[i] == QMessageBox::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        EXPECT_FALSE(c.blockedBefore) << "the window's close box was blocked";
        EXPECT_TRUE(c.asked);
        EXPECT_EQ(c.title, "Compile and Execute");
        EXPECT_EQ(c.text, "A compile is running. Cancel it and close?");
        EXPECT_EQ(c.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(c.defaultButton, QMessageBox::No);
        // No must leave both the compiler and the window as they were; Yes must end both.
        EXPECT_EQ(c.compilerAliveAfter, !yes);
        EXPECT_EQ(c.windowOpenAfter, !yes);
    }
    EXPECT_FALSE(QFile::exists(Q(tools_ + "finished"))) << "the compiler ran to its end";
    EXPECT_TRUE(GoneSoon(Tool("sleeper.pid")));
    EXPECT_EQ(Tool("events"), "") << "the built program ran";
    EXPECT_EQ(Saved().first.maxB, 4) << "the settings were not saved on close";
    ExpectInProgramFolder();
}

// ---- A tool path that names no program file ----------------------------------------------------

TEST_F(ToolsTest, AToolThatIsAFifoOrADeviceIsReportedWithItsPath) {
    MainWindow& w = OpenWithTools();
    const std::string fifo = tools_ + "pipe.exe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0755), 0);
    struct Command {
        int command;
        // A pointer to the settings field, so that one loop can put the same bad path into the
        // compiler's setting and the IDE's.
        std::string SettingsRecord::*field;
        const char* caption;
    };
    const Command commands[] = {
        {IDC_Run, &SettingsRecord::PathCompiler, "Compile and Execute"},
        {IDC_IDE, &SettingsRecord::PathIDE, "Open in IDE"},
    };
    const std::pair<std::string, const char*> paths[] = {
        {fifo, "is a FIFO (named pipe), not a program"},
        {"/dev/null", "is a device, not a program"},
    };
    for (const Command& tool : commands) {
        for (const auto& [path, explanation] : paths) {
            SCOPED_TRACE(tool.caption + (": " + path));
            AppSettings.*tool.field = path;
            const int beeps = BeepCount();
            Answered box;
            bool hung = false;
            {
                // Opening a FIFO for reading waits until someone opens it for writing, so a
                // command that tried to read the tool's first bytes could hang. The result has to
                // be read before the watchdog's scope ends.
                const FifoWatchdog watchdog(fifo, std::chrono::seconds(10));
                box = AnswerNextMessageBox([&] { Dispatch(w, tool.command); });
                hung = watchdog.Fired();
            }
            EXPECT_FALSE(hung) << "the command waited on the FIFO";
            EXPECT_EQ(box.title, tool.caption);
            EXPECT_EQ(box.text, "Error  54 Bad file mode");
            EXPECT_TRUE(box.informative.startsWith(Q(path + " " + explanation)))
                << box.informative.toStdString();
            EXPECT_EQ(BeepCount(), beeps);
            ExpectInProgramFolder();
        }
    }
    EXPECT_EQ(QFileInfo(Q(fifo)).isFile(), false) << "the FIFO is still there, untouched";
}

// ---- Path choices ------------------------------------------------------------------------------

TEST_F(ToolsTest, ProgramChoicesStartFromTheCurrentPathAndStoreTheChosenOne) {
    MainWindow& w = OpenShown();
    // One path names a missing file and the other an existing one, so the dialog has to open with
    // an empty name for the IDE and with "pbwin.exe" for the compiler.
    AppSettings.PathIDE = tools_ + "missing.exe";
    AppSettings.PathCompiler = tools_ + "pbwin.exe";
    struct Case {
        int command;
        std::string SettingsRecord::*field;
        QString title;
        QString filter;
        QString startName;
        std::string chosen;
    };
    const Case cases[] = {
        {IDC_SelectIDE, &SettingsRecord::PathIDE, "Select IDE", "IDE", "", "pbedit.exe"},
        {IDC_SelectCompiler, &SettingsRecord::PathCompiler, "Select Compiler", "Compiler",
         "pbwin.exe", "pbwin.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Cancel goes first, while the starting path is still in the setting; accepting then
        // replaces it.
        for (bool accept : {false, true}) {
            const std::string before = AppSettings.*c.field;
            QString title, name, filter;
            QPoint position;
            EXPECT_TRUE(DriveNextModal<QFileDialog>(
                [&] { Dispatch(w, c.command); },
                [&](QFileDialog& dialog) {
                    title = dialog.windowTitle();
                    filter = dialog.nameFilters().join('|');
                    position = dialog.pos();
                    name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
                    // Typed as a user would; selectFile() leaves the name empty while the
                    // dialog's folder is still being read.
                    dialog.findChild<QLineEdit*>("fileNameEdit")->setText(Q(tools_ + c.chosen));
                    // QFileDialog declares accept() as protected, so it is called through QDialog,
                    // where it is public.
                    accept ? static_cast<QDialog&>(dialog).accept() : dialog.reject();
                }));
            EXPECT_EQ(title, c.title);
            // The brackets match each letter in both cases, so "PBWIN.EXE" is listed on a file
            // system that tells upper from lower case.
            EXPECT_EQ(filter, c.filter + " (*.[eE][xX][eE])");
            EXPECT_EQ(position, w.frameGeometry().topLeft() + QPoint(100, 100));
            if (!accept) {
                EXPECT_EQ(name, c.startName);
                EXPECT_EQ(AppSettings.*c.field, before) << "Cancel changes nothing";
            } else {
                EXPECT_EQ(AppSettings.*c.field, tools_ + c.chosen);
            }
        }
    }
    // The chosen tools are the ones the commands start.
    Dispatch(w, IDC_IDE);
    EXPECT_EQ(EventsOnce("ide|"), "ide|" + Canonical(folder_) + "|1|tempfiles/zorvane_temp.bas\n");
    // Nothing was put ready to be built, so a box is sure to come. It only has to be answered
    // here; what counts is that the chosen compiler left its arguments.
    AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
    EXPECT_EQ(CompilerArguments().size(), 3u);
}

TEST_F(ToolsTest, AChosenFolderIsStoredWithoutATrailingSlash) {
    MainWindow& w = OpenShown();
    const std::string include = folder_ + "my includes";
    QDir().mkpath(Q(include));
    struct Case {
        int command;
        std::string SettingsRecord::*field;
    };
    const Case cases[] = {
        {IDC_SelectPowerBASICIncludeFolder, &SettingsRecord::PathIncludePB},
        {IDC_SelectVelmontIncludeFolder, &SettingsRecord::PathIncludeVM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string before = AppSettings.*c.field;
        // Starts as true, so the check below fails if the dialog never came up.
        bool newFolderShown = true;
        QString title;
        DriveNextModal<QFileDialog>([&] { Dispatch(w, c.command); },
                                    [&](QFileDialog& dialog) {
                                        title = dialog.windowTitle();
                                        auto* button =
                                            dialog.findChild<QToolButton*>("newFolderButton");
                                        newFolderShown = button && button->isVisible();
                                        dialog.reject();
                                    });
        EXPECT_EQ(title, "Select Path to Include Files");
        EXPECT_FALSE(newFolderShown);
        EXPECT_EQ(AppSettings.*c.field, before) << "Cancel changes nothing";

        DriveNextModal<QFileDialog>([&] { Dispatch(w, c.command); },
                                    [&](QFileDialog& dialog) {
                                        // The slash is given on purpose, to check that the stored
                                        // path does not have it.
                                        dialog.setDirectory(Q(include + "/"));
                                        static_cast<QDialog&>(dialog).accept();
                                    });
        EXPECT_EQ(AppSettings.*c.field, include);

        // The stored folder is where the dialog opens next.
        QString opened;
        DriveNextModal<QFileDialog>([&] { Dispatch(w, c.command); },
                                    [&](QFileDialog& dialog) {
                                        opened = dialog.directory().absolutePath();
                                        dialog.reject();
                                    });
        EXPECT_EQ(opened, Q(include));
    }
}

} // namespace

// ---- An installed copy -------------------------------------------------------------------------

TEST_F(ToolsTest, AnInstalledCopyWorksInTheUsersDataFolder) {
    // The program's folder (files/) is not the user's; the work folder and the tools' current
    // folder are in the data folder.
    const std::string data = folder_ + "user data/";
    ASSERT_TRUE(QDir().mkpath(Q(data)));
    WriteIni("PathCompiler=" + tools_ + "pbwin.exe\nPathIDE=" + tools_ + "pbedit.exe\n");
    // Built directly with its own set of paths, since here the data folder differs from the
    // program's folder. The fixture still owns the window.
    window_ = std::make_unique<MainWindow>(ProgramPaths{true, folder_, ini_, data});
    MainWindow& w = Show();
    EXPECT_TRUE(QFileInfo(Q(data + "tempfiles")).isDir());
    EXPECT_FALSE(QFileInfo(Q(folder_ + "tempfiles")).exists()) << "nothing beside the program";

    SCI_SetText(w.hSci, "PRINT 1");
    Dispatch(w, IDC_IDE);
    EXPECT_EQ(EventsOnce("ide|"), "ide|" + Canonical(data) + "|1|tempfiles/zorvane_temp.bas\n");
    const Answered box = AnswerNextMessageBox([&] { Dispatch(w, IDC_Run); });
    EXPECT_EQ(box.text, "Cannot locate EXE file!");
    EXPECT_EQ(Tool("compiler.cwd"), Canonical(data + "tempfiles") + "\n");
    EXPECT_EQ(Tool("compiled.bas"), "PRINT 1\r\n");
    // After a compile the current folder is the data folder, where the other tests expect the
    // program's folder.
    EXPECT_EQ(QDir::currentPath().toStdString(), Canonical(data));
}

TEST_F(ToolsTest, AChosenFolderTooLongForTheSettingsIsRefused) {
    MainWindow& w = OpenShown();
    // Each name below the file system's limit, the whole path above the settings' 259.
    const std::string deep = folder_ + std::string(200, 'a') + "/" + std::string(100, 'b');
    ASSERT_TRUE(QDir().mkpath(Q(deep)));
    const std::string before = AppSettings.PathIncludePB;
    Answered box;
    DriveNextModal<QFileDialog>(
        [&] {
            // Two windows follow each other in one dispatch. The outer helper handles the folder
            // dialog; this one looks only for message boxes, so it passes over the dialog and
            // answers the refusal that comes after it.
            box = AnswerNextMessageBox([&] { Dispatch(w, IDC_SelectPowerBASICIncludeFolder); });
        },
        [&](QFileDialog& dialog) {
            dialog.setDirectory(Q(deep));
            static_cast<QDialog&>(dialog).accept();
        });
    EXPECT_EQ(box.text.toStdString(),
              "Cannot use the path:\n\n" + deep + ": the path is longer than 259 characters");
    // The refused path must not be stored, not even shortened: the setting keeps its earlier
    // value.
    EXPECT_EQ(AppSettings.PathIncludePB, before);
}
