// Editor creation, the keyword list, colours, lexer and font.
#include "EditorFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test that called it. WriteOnly empties an existing file and, without the Text flag, writes line
// ends as they are; the file is closed when the QFile goes.
void WriteFile(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST(LoadKeywordsTest, ListIsLowerCaseWithEveryCrLfTurnedIntoASpace) {
    struct Case {
        std::string file, expected;
    };
    // Each CR LF pair becomes one space, so a list ending in a line break ends in a space. In
    // Latin-1 a capital is 0x20 below its small letter, 0xC4 to 0xE4, but 0xD7 lies in the same
    // range and must not become 0xF7.
    const Case cases[] = {
        {"PRINT\r\nSub\r\nEND\r\n", "print sub end "},
        {"Left$ MID$  #Include", "left$ mid$  #include"},
        {"dim\nredim\n", "dim\nredim\n"},      // LF line ends stay
        {"if\rthen\tx", "if\rthen\tx"},        // lone CR and TAB stay
        {"\r\n\r\n", "  "},                    // only line breaks
        {"\xC4RGER\r\n\xD7", "\xE4rger \xD7"}, // Latin-1 letters; the sign x has no lower case
        {"", ""},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("keywords.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(path, c.file);
        // An old value shows that loading replaces the list instead of adding to it, also when the
        // file is empty.
        KeywordList = "stale";
        LoadKeywords(path.toStdString());
        EXPECT_EQ(KeywordList, c.expected);
    }
}

TEST(LoadKeywordsTest, MissingFileIsCreatedEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keywords.txt");
    KeywordList = "stale";
    LoadKeywords(path.toStdString());
    EXPECT_EQ(KeywordList, "");
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The list is empty and so is the new file: nothing is written into it.
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(LoadKeywordsTest, MissingFolderLeavesTheListEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath("files/keywords.txt");
    KeywordList = "stale";
    LoadKeywords(path.toStdString());
    EXPECT_EQ(KeywordList, "");
    // Only a missing file is created; a missing folder is not, so there is no place for the file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LoadKeywordsTest, PathThatIsAFolderLeavesTheListEmpty) {
    QTemporaryDir dir;
    KeywordList = "stale";
    LoadKeywords(dir.path().toStdString());
    EXPECT_EQ(KeywordList, "");
}

using SciSetupTest = EditorTest;

TEST_F(SciSetupTest, EditorIsAChildAtTheToolbarHeight) {
    EXPECT_EQ(sci->parentWidget(), &window);
    EXPECT_EQ(sci->objectName(), "Editor");
    EXPECT_EQ(sci->geometry(), QRect(5, 55, 180, 350));

    // The top edge of a new editor is TBH as it stands when the control is created; x, width and
    // height stay the same.
    AppSettings.TBH = 40;
    const SciHandle other = CreateSciControl(&window);
    EXPECT_EQ(other->geometry(), QRect(5, 40, 180, 350));
}

TEST_F(SciSetupTest, InitializeSetsLexerColoursMarginAndCodePage) {
    // The settings and the keyword list must be in place before InitializeSci, which is what
    // carries them into the control.
    AppSettings.SciMargin = 27;
    AppSettings.ColorKeyWord = 0x00112233;
    KeywordList = "print";
    InitializeSci(sci);
    EXPECT_EQ(SCI_GetLexer(sci), 51);
    EXPECT_EQ(SCI_GetCodePage(sci), SC_CP_UTF8);
    EXPECT_EQ(SCI_GetMarginWidthN(sci, 0), 27);
    EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_KEYWORD), 0x00112233);
    EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_STRING), 1645055);
    EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_COMMENT), 25600);
    EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_OPERATOR), 1644825);
    EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_NUMBER), 1262987);
}

TEST_F(SciSetupTest, ShippedKeywordListColoursKeywordsInAnyCase) {
    // The list has to be loaded before InitializeSci, which hands it to the lexer.
    LoadKeywords(ZORVANE_FILES_DIR "/keywords.txt");
    ASSERT_FALSE(KeywordList.empty());
    InitializeSci(sci);
    //                0         1         2         3
    //                0123456789012345678901234567890123456
    const std::string line = "PRINT Left$(a, 2) ' note\r\n#INCLUDE \"x\"";
    // CR and LF are one byte each, at 24 and 25, so #INCLUDE starts at 26 and the x between the
    // quotes is at 36.
    SCI_SetText(sci, line);
    // Scintilla styles text only when needed, as for painting; this styles all of it now (-1 means
    // up to the end), so that the styles can be read.
    SCI_Colourise(sci, 0, -1);
    EXPECT_EQ(SCI_GetStyleAt(sci, 0), SCE_B_KEYWORD);   // PRINT
    EXPECT_EQ(SCI_GetStyleAt(sci, 6), SCE_B_KEYWORD);   // Left$
    EXPECT_EQ(SCI_GetStyleAt(sci, 11), SCE_B_OPERATOR); // (
    EXPECT_EQ(SCI_GetStyleAt(sci, 15), SCE_B_NUMBER);   // 2
    EXPECT_EQ(SCI_GetStyleAt(sci, 20), SCE_B_COMMENT);  // note
    EXPECT_EQ(SCI_GetStyleAt(sci, 26), SCE_B_KEYWORD);  // #INCLUDE
    EXPECT_EQ(SCI_GetStyleAt(sci, 36), SCE_B_STRING);   // "x"
    EXPECT_NE(SCI_GetStyleAt(sci, 12), SCE_B_KEYWORD);  // a
}

TEST_F(SciSetupTest, WithoutKeywordsNothingIsColouredAsAKeyword) {
    KeywordList.clear();
    InitializeSci(sci);
    SCI_SetText(sci, "print 1");
    SCI_Colourise(sci, 0, -1);
    EXPECT_NE(SCI_GetStyleAt(sci, 0), SCE_B_KEYWORD);
    // The number is still coloured, which proves that the lexer ran and that only the empty list
    // keeps "print" plain.
    EXPECT_EQ(SCI_GetStyleAt(sci, 6), SCE_B_NUMBER);
}

TEST_F(SciSetupTest, FontReachesEveryStyleAndKeepsTheColours) {
    InitializeSci(sci);
    struct Case {
        int attr;
        bool bold;
    };
    // Bold follows the lowest bit of FontAttr: 1 and 3 have it, 2 and 0 do not. Going from 3 to 0
    // also checks that bold is switched off again.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.attr);
        AppSettings.FontName = "DejaVu Sans Mono";
        AppSettings.FontSize = 13;
        AppSettings.FontAttr = c.attr;
        SetSciFont(sci);
        for (const int style : {0, SCE_B_COMMENT, SCE_B_KEYWORD, 7, SCI_STYLE_DEFAULT}) {
            EXPECT_EQ(SCI_StyleGetFont(sci, style), "DejaVu Sans Mono");
            EXPECT_EQ(SCI_StyleGetSize(sci, style), 13);
            EXPECT_EQ(SCI_StyleGetBold(sci, style), c.bold);
        }
        // Scintilla's way of giving every style the same font also resets their colours, so these
        // must still be the ones from the settings.
        EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_KEYWORD), AppSettings.ColorKeyWord);
        EXPECT_EQ(SCI_StyleGetFore(sci, SCE_B_NUMBER), AppSettings.ColorNumber);
        EXPECT_EQ(SCI_GetLexer(sci), 51);
    }
}

} // namespace
