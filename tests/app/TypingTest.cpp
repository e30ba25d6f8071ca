// What typing in the editor inserts: the document's own line end, and nothing for a key held
// with Alt or Super.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>
#include <Qsci/qsciscintillabase.h>

namespace {

class TypingTest : public WindowTest {
  protected:
    MainWindow& OpenWith(const std::string& bytes) {
        WriteSample(bytes);
        MainWindow& w = OpenShown();
        w.hSci->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.hSci->hasFocus());
        return w;
    }
};

} // namespace

// Enter at the end of the first line, and a paste of LF text there, in documents whose first
// line break differs; a document without one takes CR LF.
TEST_F(TypingTest, NewLinesTakeTheDocumentsLineEnd) {
    const struct {
        const char* name;
        std::string document;
        std::string afterEnter;
        std::string afterPaste;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", "a\r\n\r\nb\r\n", "ax\r\ny\r\n\r\nb\r\n"},
        {"LF", "a\nb\n", "a\n\nb\n", "ax\ny\n\nb\n"},
        {"CR", "a\rb", "a\r\rb", "ax\ry\r\rb"},
        {"no line break", "a", "a\r\n", "ax\r\ny\r\n"},
        {"empty", "", "\r\n", "x\r\ny\r\n"},
        {"CR LF first, then LF", "a\r\nb\nc", "a\r\n\r\nb\nc", "ax\r\ny\r\n\r\nb\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_.reset();
        MainWindow& w = OpenWith(c.document);
        const sptr_t endOfFirst = SCI_GetLineEndPosition(w.hSci, 0);
        SCI_SetSel(w.hSci, endOfFirst, endOfFirst);
        QTest::keyClick(w.hSci, Qt::Key_Return);
        EXPECT_EQ(Text(), c.afterEnter);

        SCI_Undo(w.hSci);
        SCI_SetSel(w.hSci, endOfFirst, endOfFirst);
        QGuiApplication::clipboard()->setText("x\ny\n");
        Dispatch(w, IDC_Paste);
        EXPECT_EQ(Text(), c.afterPaste);
        SCI_Undo(w.hSci);
        EXPECT_EQ(Text(), c.document);
        EXPECT_FALSE(w.document->Modified());
    }
}

// Alt+F, Alt+O, Alt+X typed at the start of the file used to insert "fox".
TEST_F(TypingTest, AltOrSuperWithALetterTypesNothing) {
    MainWindow& w = OpenWith("x = 1\r\n");
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_F, Qt::AltModifier},
        {Qt::Key_O, Qt::AltModifier},
        {Qt::Key_X, Qt::AltModifier},
        {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_1, Qt::AltModifier},
        {Qt::Key_E, Qt::MetaModifier},
        {Qt::Key_E, Qt::MetaModifier | Qt::ShiftModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        QTest::keyClick(w.hSci, key, modifiers);
        EXPECT_EQ(Text(), "x = 1\r\n");
    }
    EXPECT_FALSE(w.document->Modified());

    // The editor's own Alt commands still act: Alt+Shift+Right widens a rectangular selection.
    SCI_SetSel(w.hSci, 0, 0);
    QTest::keyClick(w.hSci, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(SCI_GetSelText(w.hSci), "x");

    // A character typed with AltGr (a group switch) is text.
    SCI_SetSel(w.hSci, 0, 0);
    QTest::keyClick(w.hSci, Qt::Key_At, Qt::GroupSwitchModifier);
    EXPECT_EQ(Text(), "@x = 1\r\n");
}

TEST_F(TypingTest, AnAltKeyBoundToAShortcutStillReachesIt) {
    MainWindow& w = OpenWith("x = 1\r\n");
    int fired = 0;
    QShortcut shortcut(QKeySequence(Qt::AltModifier | Qt::Key_X), &w);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
    QTest::keyClick(w.hSci, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Text(), "x = 1\r\n");
}
