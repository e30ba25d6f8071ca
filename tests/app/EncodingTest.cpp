// ANSI (Windows-1252) and UTF-8 documents in the window: shown, moved over, searched, copied,
// pasted, formatted and saved as characters, and nothing ever saved as '?'.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "fileio/TextEncoding.h"
#include "search/FindDialog.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <Qsci/qsciscintillabase.h>

using namespace std::string_literals;

namespace {

// The same line in both encodings: euro, quotation marks, apostrophe, e acute.
const std::string kAnsiLine = "z$ = \"\x80\x93\x94\x92\xE9\"\r\n";
const std::string kUtf8Line = "z$ = \"\u20AC\u201C\u201D\u2019\u00E9\"\r\n";
// The same line once more as a QString, for comparing by characters where the two strings above
// compare by bytes.
const QString kShown = QString::fromUtf8("z$ = \"\u20AC\u201C\u201D\u2019\u00E9\"\r\n");

struct Version {
    const char* name;
    std::string bytes;
    const char* encoding;
};
// Built from the two lines above, which have to stay before it: objects in one file are
// initialised from top to bottom. The byte-order mark is part of the file only, so this version
// must show the same text and label as plain UTF-8.
const Version kVersions[] = {
    {"ANSI", kAnsiLine, "ANSI"},
    {"UTF-8", kUtf8Line, "UTF-8"},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kUtf8Line, "UTF-8"},
};

// What the question about characters ANSI cannot store showed, and which button was pressed.
struct Question {
    // Stays false when no box came up, which tells a question that was never asked from one that
    // was answered.
    bool shown = false;
    QString text;
    QStringList buttons;
};

class EncodingTest : public WindowTest {
  protected:
    // Joins without a separator, so folder_ has to end in one.
    std::string Path(const std::string& relative) const { return folder_ + relative; }
    // The document and the settings naming it are both written before the window opens, because it
    // loads the file at its start.
    MainWindow& OpenWith(const std::string& bytes) {
        WriteFile("doc.bas", bytes);
        WriteIni("FileName=" + Path("doc.bas") + "\n");
        return OpenShown();
    }
    // The editor's text is UTF-8 whatever the file's encoding, so one conversion serves the ANSI
    // and the UTF-8 versions alike.
    QString Shown() const { return QString::fromStdString(Text()); }

    // Runs action; the question that comes up is answered with the button of that caption.
    static Question Answer(const QString& caption, const std::function<void()>& action) {
        Question seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Only the first message box is handled. Other modal windows, such as a file dialog,
            // fail the cast and the poll goes on waiting.
            if (box == nullptr || seen.shown) return;
            seen.shown = true;
            seen.text = box->text();
            for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption) return button->click();
            // No button has that caption: the box is closed all the same, or action() would never
            // return. The captions in seen.buttons then show what was offered.
            box->reject();
        });
        // Started before action(), which does not return while the box is open. The timer ends
        // with this function.
        poll.start();
        action();
        return seen;
    }
};

TEST_F(EncodingTest, EveryCharacterShowsAndMovesAsItselfInBothEncodings) {
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        MainWindow& w = OpenWith(v.bytes);
        EXPECT_EQ(Shown(), kShown);
        EXPECT_EQ(w.hEncodingText->text(), v.encoding);
        EXPECT_TRUE(w.statusBar()->isAncestorOf(w.hEncodingText));
        // The caret steps over the euro sign, and Delete removes it, as one character.
        const sptr_t euro = 6;
        SCI_SetSel(w.hSci, euro, euro);
        QTest::keyClick(w.hSci, Qt::Key_Right);
        EXPECT_EQ(SCI_GetCurrentPos(w.hSci), euro + 3);
        QTest::keyClick(w.hSci, Qt::Key_Left);
        QTest::keyClick(w.hSci, Qt::Key_Delete);
        // Here 6 is a character index, equal to the byte position only because the text before it
        // is ASCII. A copy is made because remove() changes the string it is called on.
        EXPECT_EQ(Shown(), QString(kShown).remove(6, 1));
        window_.reset();
    }
}

TEST_F(EncodingTest, CopyAllAndPasteCarryTheCharacters) {
    MainWindow& w = OpenWith(kAnsiLine);
    // Puts something else on the clipboard first, so that a Copy All that does nothing is noticed.
    QGuiApplication::clipboard()->setText("old");
    Dispatch(w, IDC_CopyAll);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kShown);

    // Pasted into an ANSI document and saved: the Windows-1252 bytes, not question marks.
    SCI_ClearAll(w.hSci);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("z$ = \"\u00E9\u20AC\u201C\u201D\""));
    Dispatch(w, IDC_Paste);
    EXPECT_EQ(Text(), "z$ = \"\u00E9\u20AC\u201C\u201D\"");
    ASSERT_EQ(SaveFile(*w.document, Path("pasted.bas")), std::nullopt);
    // One byte for each of the four characters, where the editor's UTF-8 text needs 2 + 3 + 3 + 3.
    EXPECT_EQ(ReadFile("pasted.bas"), "z$ = \"\xE9\x80\x93\x94\"");
    EXPECT_EQ(w.hEncodingText->text(), "ANSI");

    // Text dropped on the editor arrives as the same characters.
    SCI_ClearAll(w.hSci);
    QMimeData data;
    data.setText(QString::fromUtf8("\u2019\u20AC"));
    QWidget* view = w.hSci->viewport();
    // A drop is the last of three events: the view first has to see the drag enter and move. The
    // data lives on the stack and outlasts them.
    QDragEnterEvent enter(QPoint(30, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDragMoveEvent move(QPoint(30, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QDropEvent drop(QPointF(30, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    EXPECT_EQ(Text(), "\u2019\u20AC");
}

TEST_F(EncodingTest, FindAndReplaceWorkOnCharactersInBothEncodings) {
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        MainWindow& w = OpenWith(v.bytes + "x = 1\r\n");
        SCI_SetSel(w.hSci, 0, 0);
        Dispatch(w, IDC_Find);
        FindDialog* dialog = OpenFindDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("FindText")->setText(QString::fromUtf8("\u20AC"));
        dialog->findChild<QPushButton*>("FindNext")->click();
        EXPECT_EQ(SCI_GetSelText(w.hSci), "\u20AC");
        EXPECT_EQ(SCI_GetSelectionStart(w.hSci), 6);
        dialog->findChild<QLineEdit*>("ReplaceText")->setText(QString::fromUtf8("\u201E\u00A3"));
        dialog->findChild<QPushButton*>("ReplaceButton")->click();
        // 14 bytes: 6 before the euro sign, then 3 for the low quotation mark, 2 for the pound
        // sign and 3 for the mark that followed the euro.
        EXPECT_EQ(Text().substr(0, 14), "z$ = \"\u201E\u00A3\u201C");
        dialog->close();
        window_.reset();
    }
}

TEST_F(EncodingTest, ACharacterAnsiCannotStoreIsAskedAboutNeverSavedAsAQuestionMark) {
    const std::string original = "x = 1\r\n" + kAnsiLine;
    MainWindow& w = OpenWith(original);
    SCI_SetSel(w.hSci, SCI_GetLength(w.hSci), SCI_GetLength(w.hSci));
    SCI_ReplaceSel(w.hSci, "' \u2192 and \u2190\r\n");
    const std::string edited = Text();
    const QString asked = QString::fromUtf8("Line 3 holds characters that Windows-1252 cannot "
                                            "store (first: \u2192). Save as UTF-8 instead?");

    // Cancel writes nothing and keeps the text, the file name and the modified mark.
    Question q = Answer("Cancel", [&] { Dispatch(w, IDC_Save); });
    EXPECT_TRUE(q.shown);
    EXPECT_EQ(q.text, asked);
    EXPECT_EQ(q.buttons, (QStringList{"Save as UTF-8", "Cancel"}));
    EXPECT_EQ(ReadFile("doc.bas"), original);
    EXPECT_EQ(Text(), edited);
    EXPECT_EQ(AppSettings.FileName, Path("doc.bas"));
    EXPECT_TRUE(w.document->Modified());
    EXPECT_EQ(w.hEncodingText->text(), "ANSI");

    // Save As too asks before it writes; Cancel leaves no new file.
    const bool dialogSeen =
        DriveNextModal<QFileDialog>([&] { Answer("Cancel", [&] { Dispatch(w, IDC_SaveAs); }); },
                                    [](QFileDialog& d) {
                                        // Two modal windows follow each other: this function fills
                                        // in the file dialog, and Answer() around the command
                                        // waits for the question that comes after it.
                                        TypeFileName(d, "other.bas");
                                        // accept() is protected in QFileDialog but public in
                                        // QDialog. The call is virtual, so the file dialog's own
                                        // version still runs.
                                        static_cast<QDialog&>(d).accept();
                                    });
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("other.bas"))));
    EXPECT_EQ(AppSettings.FileName, Path("doc.bas"));

    // Save as UTF-8 writes the editor's text as it is, and the document is UTF-8 from then on.
    q = Answer("Save as UTF-8", [&] { Dispatch(w, IDC_Save); });
    EXPECT_TRUE(q.shown);
    // An exact comparison of bytes, so a byte-order mark added in front would fail it.
    EXPECT_EQ(ReadFile("doc.bas"), edited);
    EXPECT_FALSE(w.document->Modified());
    EXPECT_EQ(w.hEncodingText->text(), "UTF-8");
    // Reads the file again, so the encoding now has to be recognised from the bytes and not
    // remembered from the save.
    Dispatch(w, IDC_Reload);
    EXPECT_EQ(Text(), edited);
    EXPECT_EQ(w.hEncodingText->text(), "UTF-8");
}

TEST_F(EncodingTest, FormatGivesTheSameTextForAnsiAndUtf8Versions) {
    const std::string ansi = "SUB Show\r\nIF a$ = \"\x80\x93\" THEN\r\n"
                             "PRINT \"caf\xE9\" '\x92quoted\x94\r\nEND IF\r\nEND SUB\r\n";
    std::string formatted[2];
    // The same program twice, once as Windows-1252 bytes and once converted, so a difference after
    // Format can only come from the encoding.
    const std::string versions[2] = {ansi, AnsiToUtf8(ansi)};
    for (int i = 0; i < 2; ++i) {
        MainWindow& w = OpenWith(versions[i]);
        EXPECT_EQ(w.hEncodingText->text(), i == 0 ? "ANSI" : "UTF-8");
        Dispatch(w, IDC_Format);
        formatted[i] = Text();
        window_.reset();
    }
    // Without this check a Format that did nothing would pass too, as both texts are already equal
    // in the editor.
    EXPECT_NE(formatted[0], AnsiToUtf8(ansi)) << "Format indents the IF block";
    EXPECT_EQ(formatted[0], formatted[1]);
}

TEST_F(EncodingTest, SettingsTextsReadBackAsTheSameCharacters) {
    const std::string name = Path("Gr\u00F6\u00DFe \u20AC.bas");
    WriteFile("Gr\u00F6\u00DFe \u20AC.bas", kAnsiLine);
    WriteIni("FileName=" + name + "\n");
    MainWindow& w = OpenShown();
    EXPECT_EQ(Text(), kUtf8Line);
    Dispatch(w, IDC_Find);
    FindDialog* dialog = OpenFindDialog();
    ASSERT_NE(dialog, nullptr);
    // The arrow has no place in Windows-1252, so the term survives only if the settings file is
    // written in an encoding that can hold it.
    const QString term = QString::fromUtf8("\u201C\u20AC\u201D \u2192");
    dialog->findChild<QLineEdit*>("FindText")->setText(term);
    dialog->close(); // saves the settings
    // Looks at the bytes of the file itself. Reading back alone would not notice a wrong encoding
    // used the same way in both directions.
    EXPECT_NE(ReadFile("zorvane.ini").find("SearchTermD=" + term.toStdString()), std::string::npos)
        << "kept as UTF-8 text";
    const SettingsRecord saved = Saved().first;
    EXPECT_EQ(saved.SearchTermD, term.toStdString());
    EXPECT_EQ(saved.FileName, name);
}

} // namespace
