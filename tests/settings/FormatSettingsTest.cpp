// The window's own settings file and the engine's options: lenient where the command line and
// the server are strict.
#include "settings/FormatSettings.h"
#include "format/Format.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kProbe = "x = 1\nSUB a\nIF b THEN\n\n\n\ny = 2 '   c\nEND IF\nEND SUB\n";

// Values no menu sets stay as read and go back to the file as they were; the pass takes a
// negative one as 0 and a large one as it is.
TEST(FormatSettings, TheWindowTakesValuesOutOfRangeAsTheyAre) {
    struct Case {
        const char* ini;
        FormatOptions formatsAs;
    };
    const Case cases[] = {
        {"[All]\nIndentSize=-1\n", {.IndentSize = 0}},
        {"[All]\nIndentSize=-2147483648\nCommentPad=-3\n", {.IndentSize = 0, .CommentPad = 0}},
        {"[All]\nmaxB=-1\nprocB=-9\n", {.maxB = 0, .procB = 0}},
        {"[All]\nIndentSize=101\nmaxB=200\nprocB=150\nCommentPad=120\n",
         {.IndentSize = 101, .maxB = 200, .procB = 150, .CommentPad = 120}},
        {"[All]\nManageBlankLines=2\nStdComment=-1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        SettingsRecord record;
        WindowGeometry geometry;
        ParseSettings(c.ini, "/prog/", record, geometry);
        const std::string saved = SettingsFileText(c.ini, record, nullptr);
        SettingsRecord again;
        ParseSettings(saved, "/prog/", again, geometry);
        EXPECT_EQ(again, record);
        EXPECT_EQ(FormatDocument(kProbe, FormatOptionsFrom(record)),
                  FormatDocument(kProbe, c.formatsAs));
    }
    SettingsRecord record;
    WindowGeometry geometry;
    ParseSettings("[All]\nIndentSize=-1\nmaxB=200\nStdComment=2\n", "/prog/", record, geometry);
    EXPECT_EQ(record.IndentSize, -1);
    EXPECT_EQ(record.maxB, 200);
    EXPECT_EQ(record.StdComment, 2);
    const std::string saved = SettingsFileText("", record, nullptr);
    EXPECT_NE(saved.find("\nIndentSize=-1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nmaxB= 200\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nStdComment= 2\n"), std::string::npos) << saved;
}

// The record and the engine's options carry each other's values, every option of the table.
TEST(FormatSettings, RecordAndOptionsCarryEveryOption) {
    SettingsRecord record;
    int value = 0;
    for (const OptionRow& row : OptionTable())
        RecordValue(record, row) = row.isSwitch ? 0 : ++value;
    const FormatOptions options = FormatOptionsFrom(record);
    EXPECT_EQ(options.IndentSize, 1);
    EXPECT_EQ(options.maxB, 2);
    EXPECT_EQ(options.procB, 3);
    EXPECT_EQ(options.CommentPad, 4);
    EXPECT_FALSE(options.ManageBlankLines);
    EXPECT_FALSE(options.StdComment);
    SettingsRecord back;
    StoreFormatOptions(options, back);
    EXPECT_EQ(back, record);
    EXPECT_FALSE(options.KeepFinalLineBreak);
}

} // namespace
