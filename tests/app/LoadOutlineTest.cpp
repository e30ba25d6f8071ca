// A loaded file's text on its way to the editor and the outline: the conversion of a large ANSI
// file in parts, a large start-up document whose folds come from the worker, and the loaded text
// the outline takes instead of a copy, which a change made before the build must not outlive.
#include "WindowFixture.h"

#include "app/Document.h"
#include "app/LoadedText.h"
#include "app/OutlineWatcher.h"
#include "editor/SciFolds.h"
#include "fileio/TextEncoding.h"

#include <QSignalSpy>
#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

bool Header(SciHandle hSci, sptr_t line) {
    return (SCI_FoldLevel(hSci, line) & Sci::SC_FOLDLEVELHEADERFLAG) != 0;
}

// Every byte 0x00-0xFF in turn, with a period that puts each part boundary at another byte.
std::string AllBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST(LoadedTextTest, AConversionInPartsGivesTheWholeConversionsBytes) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{1000}, (std::size_t{37} << 20) + 3}) {
        const std::string bytes = AllBytes(size);
        const LoadedText converted = AnsiToUtf8Shared(bytes);
        ASSERT_TRUE(converted.owner) << size;
        EXPECT_TRUE(converted.text == AnsiToUtf8(bytes)) << size;
    }
}

// Over 1 MB of ANSI procedures, each with a byte of 0x80-0xFF.
std::string LargeAnsiProgram() {
    std::string text;
    for (int i = 0; text.size() < (std::size_t{3} << 19); ++i)
        text += "SUB Work" + std::to_string(i) + " ' caf\xE9\r\nIF x THEN\r\ny = \"\x93\"\r\n" +
                "END IF\r\nEND SUB\r\n";
    return text;
}

class LoadOutlineTest : public WindowTest {};

TEST_F(LoadOutlineTest, ALargeStartUpDocumentGetsItsFoldsFromTheWorker) {
    const std::string ansi = LargeAnsiProgram();
    WriteSample(ansi);
    MainWindow& w = Open();
    QSignalSpy updated(w.outline, &OutlineWatcher::Updated);
    Show();
    EXPECT_EQ(Text(), AnsiToUtf8(ansi));
    if (updated.isEmpty()) {
        ASSERT_TRUE(updated.wait(20000));
    }
    const sptr_t last = SCI_GetLineCount(w.hSci) - 2; // the last END SUB
    for (const sptr_t line : {sptr_t{0}, sptr_t{1}, last - 4, last - 3})
        EXPECT_TRUE(Header(w.hSci, line)) << line;
    EXPECT_FALSE(Header(w.hSci, last));
    EXPECT_EQ(w.outline->Entries().size(), static_cast<std::size_t>((last + 2) / 5));
}

TEST_F(LoadOutlineTest, AChangeBeforeTheBuildOutlivesTheLoadedText) {
    WriteSample("x = 1\r\n");
    MainWindow& w = OpenShown();
    WriteFile("files/other.bas", "SUB a\r\nEND SUB\r\nSUB b\r\nEND SUB\r\n");
    QSignalSpy updated(w.outline, &OutlineWatcher::Updated);
    ASSERT_EQ(LoadFile(*w.document, folder_ + "files/other.bas"), std::nullopt);
    // Before the pause after the load is over, the text changes again (quietly, as a Format
    // writes it): the outline is that of the new text, not of the file.
    SCI_SetText(w.hSci, "FUNCTION f\r\nEND FUNCTION\r\n");
    ASSERT_TRUE(updated.wait(5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.outline->Entries().size(), 1u);
    EXPECT_EQ(w.outline->Entries()[0].label, "FUNCTION f");
}

} // namespace
