/*
 * Runs loads and saves against real files in a temporary folder and checks both the values and the
 * bytes. Most tests write a file by hand, load it into a record and a geometry, change a field,
 * save and load again, so what the reader drops or cuts must agree with what the writer puts down.
 * The expected defaults are spelled out here, apart from the code that supplies them, and a
 * changed default has to be changed in both places. The last tests cover how the settings path
 * comes from the program's path, and the stricter load that takes the formatter's keys alone.
 */
#include "settings/Settings.h"

#include "TempFolder.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The folder must end in a separator, as the sample's path is appended directly: "/prog/" gives
// "/prog/files/sample.bas". Fields not named here keep the value a new record starts with, so the
// comparison in the first-start test covers them too.
SettingsRecord DefaultRecord(const std::string& programFolder) {
    SettingsRecord r;
    r.FileName = programFolder + "files/sample.bas";
    r.FileExt = ".bas.inc.txt";
    r.FontName = "Courier New";
    r.PathIDE = "c:\\pbwin10\\bin\\pbedit.exe";
    r.PathCompiler = "c:\\pbwin10\\bin\\pbwin.exe";
    r.PathIncludePB = "c:\\pbwin10\\winapi\\";
    r.PathIncludeVM = "c:\\pbwin10\\velmont\\";
    r.UseVelmont = 1;
    r.FontSize = 10;
    r.TBH = 55;
    r.SciMargin = 40;
    r.LastGoTo = 1;
    r.ColorKeyWord = 16711680;
    r.ColorString = 1645055;
    r.ColorComment = 25600;
    r.ColorOperator = 1644825;
    r.ColorNumber = 1262987;
    r.ToolbarText = 1;
    r.ManageBlankLines = 1;
    r.StdComment = 1;
    r.RemoveBlanks = 1;
    r.procB = 2;
    r.maxB = 1;
    r.IndentSize = 3;
    r.CommentPad = 1;
    r.FindWrap = 1;
    r.AutoIndent = 1;
    return r;
}

// Holds both things a load fills in, so that a test can change the record and hand the pair back
// to a save.
struct Loaded {
    SettingsRecord record;
    WindowGeometry geometry;
};

Loaded Load(const std::string& path, const std::string& programFolder = "/prog/") {
    Loaded l;
    // Start from values no load would give, so that a field the load forgets shows up.
    l.geometry = {-1, -1, -1, -1};
    l.record.FileName = "stale";
    l.record.IndentSize = -99;
    l.record.CustomColorC.fill(-99);
    LoadSettings(path, programFolder, l.record, l.geometry);
    return l;
}

TEST(SettingsFile, FirstStartGivesEveryDefaultAndTheFirstSaveWritesEveryKey) {
    TempFolder dir;
    const std::string ini = dir.File("zorvane.ini");
    // The temporary folder also serves as the program's folder, so the default FileName must be
    // built from the argument and cannot be a fixed text.
    const Loaded first = Load(ini, dir.Prefix());
    EXPECT_EQ(first.record, DefaultRecord(dir.Prefix()));
    EXPECT_EQ(first.geometry, WindowGeometry{});
    EXPECT_FALSE(std::filesystem::exists(ini)) << "loading must not create the file";

    ASSERT_EQ(SaveSettings(ini, first.record, &first.geometry), std::nullopt);
    // The whole file is compared byte for byte, which fixes the order of the keys as well as their
    // form: numbers have a blank after "=" and texts have none. A new key needs its place in this
    // list.
    std::string expected = "[All]\n"
                           "Left= 200\nTop= 200\nWidth= 1030\nHeight= 500\n"
                           "FileName=" +
                           dir.Prefix() +
                           "files/sample.bas\n"
                           "FileExt=.bas.inc.txt\nFontName=Courier New\n"
                           "SearchTermD=\nReplaceTermD=\n"
                           "PathIDE=c:\\pbwin10\\bin\\pbedit.exe\n"
                           "PathIncludePB=c:\\pbwin10\\winapi\\\n"
                           "PathIncludeVM=c:\\pbwin10\\velmont\\\n"
                           "PathCompiler=c:\\pbwin10\\bin\\pbwin.exe\n"
                           "Recent1=\nRecent2=\nRecent3=\nRecent4=\nRecent5=\nRecent6=\nRecent7=\n"
                           "Recent8=\n"
                           "UseVelmont= 1\nFontSize= 10\nFontAttr= 0\nTBH= 55\nSciMargin= 40\n"
                           "LastGoTo= 1\nColorKeyWord= 16711680\nColorString= 1645055\n"
                           "ColorComment= 25600\nColorOperator= 1644825\nColorNumber= 1262987\n"
                           "MiniBar= 0\nToolbarText= 1\nManageBlankLines= 1\nStdComment= 1\n"
                           "RemoveBlanks= 1\nprocB= 2\nmaxB= 1\nIndentSize= 3\nCommentPad= 1\n"
                           "FormatInContext= 0\nFindWrap= 1\nFindWholeWord= 0\n"
                           "FindRegExp= 0\nAutoIndent= 1\nProcedureList= 0\n";
    // The index is padded to two digits, so the names run from CustomColorC00 through
    // CustomColorC09 to CustomColorC15.
    for (int i = 0; i < 16; ++i)
        expected += "CustomColorC" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "= 0\n";
    EXPECT_EQ(ReadText(ini), expected);
}

TEST(SettingsFile, EveryFieldSurvivesASaveAndLoad) {
    TempFolder dir;
    const std::string ini = dir.File("zorvane.ini");
    SettingsRecord r;
    // This text and ReplaceTermD below are exactly as long as a load allows. A limit one lower, or
    // one that counted the 260 bytes of ReplaceTermD, would shorten them and fail the comparison.
    r.FileName = "/home/pb/" + std::string(250, 'x'); // 259 characters in all
    r.FileExt = ".bas.inc";
    r.FontName = "DejaVu Sans Mono";
    r.SearchTermD = "Zähler = Zähler + 1 ' ; # [All] =";
    r.ReplaceTermD = std::string(258, 'r') + "\xC3\xA9"; // 259 characters, the last two bytes
    r.PathIDE = "/opt/pb/pbedit.exe";
    r.PathCompiler = "/opt/pb/pbwin.exe";
    r.PathIncludePB = "/opt/pb/winapi/";
    r.PathIncludeVM = "/opt/pb/velmont/";
    int next = 0;
    for (int* field : {&r.UseVelmont,   &r.FontSize,
                       &r.FontAttr,     &r.TBH,
                       &r.SciMargin,    &r.LastGoTo,
                       &r.ColorKeyWord, &r.ColorString,
                       &r.ColorComment, &r.ColorOperator,
                       &r.ColorNumber,  &r.MiniBar,
                       &r.ToolbarText,  &r.ManageBlankLines,
                       &r.StdComment,   &r.RemoveBlanks,
                       &r.procB,        &r.maxB,
                       &r.IndentSize,   &r.CommentPad}) {
        // Counting up first gives -1000, 2000, -3000 and so on. No two listed fields share a
        // value, so keys swapped between save and load, or a lost sign, show up.
        ++next;
        *field = 1000 * next * (next % 2 ? -1 : 1);
    }
    // These two come after the loop, which writes the same fields and would overwrite them.
    r.IndentSize = INT_MAX;
    r.CommentPad = INT_MIN;
    // Even entries are negative (-1, -3, ...) and odd ones count down from 0x00FFFFFF, so all
    // sixteen differ and a wrong index is noticed.
    for (int i = 0; i < 16; ++i) r.CustomColorC[i] = i % 2 ? 0x00FFFFFF - i : -i - 1;
    // The last value is INT_MIN; positions and sizes must pass through without being clamped to a
    // screen or to zero.
    const WindowGeometry g{-1920, 2147483647, 0, -2147483647 - 1};

    ASSERT_EQ(SaveSettings(ini, r, &g), std::nullopt);
    const Loaded back = Load(ini);
    EXPECT_EQ(back.record, r);
    EXPECT_EQ(back.geometry, g);
}

// Whether the key is there decides, not whether it has a value: "IndentSize=" gives 0 and not the
// default 3, while maxB, which has no line at all, gives 1.
TEST(SettingsFile, EmptyValuesReadAsEmptyOrZeroNotAsTheDefault) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\nIndentSize=\nFontName=\nFileName=\nCustomColorC03=\nWidth=\n");
    const Loaded l = Load(ini);
    EXPECT_EQ(l.record.IndentSize, 0);
    EXPECT_EQ(l.record.FontName, "");
    EXPECT_EQ(l.record.FileName, "");
    EXPECT_EQ(l.record.CustomColorC[3], 0);
    EXPECT_EQ(l.geometry.Width, 0);
    EXPECT_EQ(l.record.maxB, 1) << "a missing key still takes its default";
}

// Text that is no number gives 0 and not the default, as maxB shows. Fractions are rounded with
// halves to even, so 2.5 gives 2 and 3.5 gives 4, and UseVelmont keeps its 9 although its default
// is 1.
TEST(SettingsFile, ValuesAreTakenAsReadWithoutClamping) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\nIndentSize= 4abc\nmaxB=abc\nprocB=  12\nCommentPad=2.5\n"
                   "TBH=3.5\nLeft=-7\nUseVelmont= 9\n");
    const Loaded l = Load(ini);
    EXPECT_EQ(l.record.IndentSize, 4);
    EXPECT_EQ(l.record.maxB, 0);
    EXPECT_EQ(l.record.procB, 12);
    EXPECT_EQ(l.record.CommentPad, 2);
    EXPECT_EQ(l.record.TBH, 4);
    EXPECT_EQ(l.geometry.Left, -7);
    EXPECT_EQ(l.record.UseVelmont, 9);
}

TEST(SettingsFile, TextIsCutTo259Utf16UnitsOnLoad) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
    const std::string e = "\xC3\xA9";             // one unit, two bytes
    std::string manyEmoji;
    // 130 characters of two units make 260, one more than the limit.
    for (int i = 0; i < 130; ++i) manyEmoji += emoji;
    WriteText(ini, "[All]\nFontName=" + std::string(300, 'f') + "\nSearchTermD=" +
                       std::string(258, 's') + emoji + "\nReplaceTermD=" + std::string(258, 'r') +
                       e + "tail" + "\nFileExt=" + manyEmoji + "\n");
    // SearchTermD would reach 258 + 2 = 260 units, so its last character goes entirely.
    // ReplaceTermD reaches 258 + 1 = 259 and keeps its accented letter but loses "tail".
    const Loaded l = Load(ini);
    EXPECT_EQ(l.record.FontName, std::string(259, 'f'));
    EXPECT_EQ(l.record.SearchTermD, std::string(258, 's')) << "a character is never split";
    EXPECT_EQ(l.record.ReplaceTermD, std::string(258, 'r') + e);
    // The cut leaves 129 characters, 258 units, because half of the next one is not taken. substr
    // counts bytes, hence the factor of four.
    EXPECT_EQ(l.record.FileExt, manyEmoji.substr(0, 129 * emoji.size()));
}

// A byte that starts no well-formed UTF-8 sequence (a hand-edited file in another code page) is
// one unit, as the replacement character it becomes in UTF-16; an encoded surrogate is three.
TEST(SettingsFile, TextCutCountsEachByteOfAnIllFormedSequenceAsOneUnit) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\nFontName=" + std::string(257, 'f') + "\xED\xA0\x80" +
                       "\nSearchTermD=" + std::string(257, 's') + "\xE9\xC3\xA9" +
                       "\nReplaceTermD=" + std::string(258, 'r') + "\xF0\x9F\x98" + "\n");
    // FontName has room for two units after its 257, so the third byte of the surrogate falls off.
    // In SearchTermD the lone \xE9 is unit 258 and the well-formed letter after it unit 259, so
    // both stay. ReplaceTermD has room for one byte of its unfinished sequence.
    const Loaded l = Load(ini);
    EXPECT_EQ(l.record.FontName, std::string(257, 'f') + "\xED\xA0");
    EXPECT_EQ(l.record.SearchTermD, std::string(257, 's') + "\xE9\xC3\xA9");
    EXPECT_EQ(l.record.ReplaceTermD, std::string(258, 'r') + "\xF0");
}

// The file drops a value's blanks at both ends, so a text cut where blanks stand loses them on
// load; otherwise its next save would read back shorter than the record held it.
TEST(SettingsFile, ACutTextEndingInBlanksLosesThemSoItsSaveReadsBack) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    // The cut at 259 falls just after the blank and the tab (257 + 2), so they have become the end
    // of the value, although they stood inside it in the file.
    WriteText(ini, "[All]\nFontName=" + std::string(257, 'f') + " \t tail\n");
    Loaded l = Load(ini);
    EXPECT_EQ(l.record.FontName, std::string(257, 'f'));
    ASSERT_EQ(SaveSettings(ini, l.record, &l.geometry), std::nullopt);
    EXPECT_EQ(Load(ini).record, l.record);
}

TEST(SettingsFile, KeysAndSectionCompareWithoutCase) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[all]\nindentsize= 5\nFONTNAME=Consolas\n");
    Loaded l = Load(ini);
    EXPECT_EQ(l.record.IndentSize, 5);
    EXPECT_EQ(l.record.FontName, "Consolas");

    // The save must match names the way the load does. If it compared them exactly, it would add a
    // second section after the first, and the old 5 would still be read because the first key
    // counts.
    l.record.IndentSize = 6;
    ASSERT_EQ(SaveSettings(ini, l.record, &l.geometry), std::nullopt);
    const std::string text = ReadText(ini);
    EXPECT_NE(text.find("indentsize= 6\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("IndentSize"), std::string::npos) << "the key is updated, not added again";
    EXPECT_EQ(text.find("[All]"), std::string::npos) << "no second section";
    EXPECT_EQ(Load(ini).record.IndentSize, 6);
}

// Spellings that sort before and after the program's, and a key that only begins like one of
// the program's: the save writes under the first line's spelling, in its place, once.
TEST(SettingsFile, ASaveKeepsTheSpellingOfTheFirstOfDuplicateKeys) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\nIndentSizeOld=9\nINDENTSIZE= 4\nindentsize= 6\nIndentSize= 7\n"
                   "a=1\nfontname=A\nFontName=B\nz=2\n");
    Loaded l = Load(ini);
    EXPECT_EQ(l.record.IndentSize, 4);
    l.record.IndentSize = 5;
    l.record.FontName = "C";
    ASSERT_EQ(SaveSettings(ini, l.record, &l.geometry), std::nullopt);
    const std::string text = ReadText(ini);
    // The later spellings are gone, and the other keys keep their order around the updated lines.
    // Just the head is compared, since the keys the file lacked are added after it.
    const std::string head = "[All]\nIndentSizeOld=9\nINDENTSIZE= 5\na=1\nfontname=C\nz=2\n";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_EQ(text.find("indentsize"), std::string::npos) << text;
    EXPECT_EQ(text.find("FontName"), std::string::npos) << text;
}

TEST(SettingsFile, TheFirstOfDuplicateKeysIsRead) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    // Both lines have the same spelling here, so the order in the file alone decides.
    WriteText(ini, "[All]\nIndentSize= 4\nIndentSize= 6\n");
    EXPECT_EQ(Load(ini).record.IndentSize, 4);
}

TEST(SettingsFile, EverythingElseInTheFileSurvivesASave) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "\xEF\xBB\xBF; written by hand\n"
                   "[Before]\nalpha=1\n"
                   "[All]\n; my indent\nIndentSize= 8\nMyOwnKey=keep me\n"
                   "[After]\nbeta = two words \n"
                   "; last words\n");
    Loaded l = Load(ini);
    EXPECT_EQ(l.record.IndentSize, 8);
    l.record.IndentSize = 2;
    ASSERT_EQ(SaveSettings(ini, l.record, &l.geometry), std::nullopt);

    const std::string text = ReadText(ini);
    EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "written without a byte-order mark";
    // Foreign lines keep their content but not their blanks: "beta = two words " comes back as
    // "beta=two words". The comment on the indent must still stand directly above its key.
    for (const char* kept :
         {"; written by hand\n", "[Before]\nalpha=1\n", "; my indent\nIndentSize= 2\n",
          "MyOwnKey=keep me\n", "[After]\nbeta=two words\n", "; last words\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing from:\n" << text;
    EXPECT_LT(text.find("[Before]"), text.find("[All]"));
    EXPECT_LT(text.find("[All]"), text.find("[After]"));
    EXPECT_LT(text.find("[After]"), text.find("; last words"));
    EXPECT_EQ(Load(ini).record, l.record);
}

// Only a byte-order mark at the very start is the file's signature. One after a blank line
// begins a key outside any section (here "\xEF\xBB\xBF[All]", not a section header), and after
// a save that key still does not open section "All", whose FileExt stays the default.
TEST(SettingsFile, AByteOrderMarkThatBeginsAKeyStaysPartOfItAfterASave) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    // If a save dropped the blank line and put this key first, the mark would stand at the start
    // of the file and be taken for its signature. The rest would then open section "All", and the
    // empty FileExt below would replace the default.
    WriteText(ini, "\n\xEF\xBB\xBF[All]=\nFileExt=");
    Loaded l = Load(ini);
    EXPECT_EQ(l.record.FileExt, ".bas.inc.txt");
    ASSERT_EQ(SaveSettings(ini, l.record, &l.geometry), std::nullopt);
    const Loaded again = Load(ini);
    EXPECT_EQ(again.record, l.record) << ReadText(ini);
    EXPECT_EQ(again.geometry, l.geometry);
}

TEST(SettingsFile, AWindowsFileIsReadAndWrittenWithOneKindOfLineEnd) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\r\nFontName=Arial\r\nIndentSize= 5\r\n[X]\r\na=1\r\n; end\r\n");
    Loaded l = Load(ini);
    // A CR left on the value would make this "Arial\r".
    EXPECT_EQ(l.record.FontName, "Arial");
    EXPECT_EQ(l.record.IndentSize, 5);
    ASSERT_EQ(SaveSettings(ini, l.record, &l.geometry), std::nullopt);
    const std::string text = ReadText(ini);
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("[X]\na=1\n; end\n")) << text;
}

TEST(SettingsFile, WithoutGeometryTheWindowKeysKeepTheirValues) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\nLeft= 10\nTop= 20\nWidth= 30\nHeight= 40\n");
    Loaded l = Load(ini);
    ASSERT_EQ(SaveSettings(ini, l.record, nullptr), std::nullopt);
    // The parentheses are needed because the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(Load(ini).geometry, (WindowGeometry{10, 20, 30, 40}));

    // In a new file a null geometry means that the window keys are not written at all, rather than
    // written with defaults.
    const std::string fresh = dir.File("fresh.ini");
    ASSERT_EQ(SaveSettings(fresh, l.record, nullptr), std::nullopt);
    EXPECT_EQ(ReadText(fresh).find("Left"), std::string::npos);
}

TEST(SettingsFile, ALineBreakInATextEndsTheValueInsteadOfAddingKeys) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    SettingsRecord r = DefaultRecord("/prog/");
    // SearchTermD is written before IndentSize, so if the break reached the file, the second line
    // would be the first IndentSize there and the load would give 8 instead of 3.
    r.SearchTermD = "find\nIndentSize= 8";
    r.ReplaceTermD = "with\r\n[Other]";
    ASSERT_EQ(SaveSettings(ini, r, nullptr), std::nullopt);
    const Loaded l = Load(ini);
    EXPECT_EQ(l.record.SearchTermD, "find");
    EXPECT_EQ(l.record.ReplaceTermD, "with");
    EXPECT_EQ(l.record.IndentSize, 3);
    EXPECT_EQ(ReadText(ini).find("[Other]"), std::string::npos);
}

TEST(SettingsFile, AnExistingFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, "[All]\n");
    namespace fs = std::filesystem;
    // Mode 0640 differs from the 0644 a new file gets under the usual umask of 022, so a save that
    // swaps in a new file without copying the mode is noticed.
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(SaveSettings(ini, DefaultRecord("/p/"), nullptr), std::nullopt);
    EXPECT_EQ(fs::status(ini).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The umask belongs to the whole process, so it is set to a known value for this save and put
    // back afterwards. A new file asks for 0666, and without the bits of 022 that leaves 0644.
    const mode_t mask = ::umask(022);
    const std::string fresh = dir.File("fresh.ini");
    ASSERT_EQ(SaveSettings(fresh, DefaultRecord("/p/"), nullptr), std::nullopt);
    ::umask(mask);
    EXPECT_EQ(fs::status(fresh).permissions(), static_cast<fs::perms>(0644));
}

TEST(SettingsFile, ASymbolicLinkIsFollowedAndKept) {
    TempFolder dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("z.ini");
    // Replacing the link's own path would turn it into a plain file and leave the 7 in the real
    // one; the two checks at the end catch both.
    WriteText(real, "[All]\nIndentSize= 7\n");
    std::filesystem::create_symlink(real, link);
    Loaded l = Load(link);
    l.record.IndentSize = 5;
    ASSERT_EQ(SaveSettings(link, l.record, nullptr), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Load(real).record.IndentSize, 5);
}

// Just the last extension of the file's own name is exchanged: "zorvane.app.bin" keeps ".app", and
// the dot in the folder "v1.2" does not count. A name without an extension gets ".ini" added.
TEST(SettingsFilePath, IsTheProgramsNameWithIni) {
    EXPECT_EQ(SettingsFilePath("/opt/zorvane/bin/fmt"), "/opt/zorvane/bin/fmt.ini");
    EXPECT_EQ(SettingsFilePath("/opt/zorvane/bin/tidy.exe"), "/opt/zorvane/bin/tidy.ini");
    EXPECT_EQ(SettingsFilePath("/opt/v1.2/zorvane.app.bin"), "/opt/v1.2/zorvane.app.ini");
    EXPECT_EQ(SettingsFilePath("zorvane"), "zorvane.ini");
}

TEST(SettingsFilePath, ACopyNamedFmtUsesFmtIniAndIgnoresTidyIni) {
    TempFolder dir;
    const std::string tidyIni = dir.File("tidy.ini");
    WriteText(tidyIni, "[All]\nIndentSize= 7\n");
    const std::string fmtIni = SettingsFilePath(dir.File("fmt"));
    ASSERT_EQ(fmtIni, dir.File("fmt.ini"));

    // The file does not exist yet, so the default 3 must come back and not the 7 from the
    // neighbouring tidy.ini.
    Loaded l = Load(fmtIni);
    EXPECT_EQ(l.record.IndentSize, 3);
    l.record.IndentSize = 1;
    ASSERT_EQ(SaveSettings(fmtIni, l.record, &l.geometry), std::nullopt);
    EXPECT_EQ(Load(fmtIni).record.IndentSize, 1);
    EXPECT_EQ(ReadText(tidyIni), "[All]\nIndentSize= 7\n");
}

// The file also holds FontName and TBH, and the record starts with other values for them, so
// taking either one from the file or resetting it to a default would show. procB has no line and
// gets its default 2.
TEST(LoadFormatSettings, TakesOnlyTheFormatterKeysWithDefaults) {
    TempFolder dir;
    const std::string ini = dir.File("fmt.ini");
    WriteText(ini, "[all]\nIndentSize= 4\nmaxb=3x\nStdComment=\nFontName=Arial\nTBH= 40\n");
    SettingsRecord r;
    r.FontName = "untouched";
    r.TBH = 12;
    ASSERT_EQ(LoadFormatSettings(ini, r), std::nullopt);
    EXPECT_EQ(r.IndentSize, 4);
    EXPECT_EQ(r.maxB, 3);
    EXPECT_EQ(r.StdComment, 0);
    EXPECT_EQ(r.procB, 2);
    EXPECT_EQ(r.CommentPad, 1);
    EXPECT_EQ(r.ManageBlankLines, 1);
    EXPECT_EQ(r.FontName, "untouched");
    EXPECT_EQ(r.TBH, 12);
}

TEST(LoadFormatSettings, AFileThatCannotBeReadIsAnError) {
    TempFolder dir;
    SettingsRecord r;
    const std::string missing = dir.File("missing.ini");
    // A missing file is an error here, while the full load treats it as a first start and gives
    // the defaults.
    EXPECT_EQ(LoadFormatSettings(missing, r), missing + ": " + std::strerror(ENOENT));
    const std::string folder = dir.Path().string();
    EXPECT_EQ(LoadFormatSettings(folder, r), folder + ": " + std::strerror(EISDIR));
    const std::string binary = dir.File("a.out");
    // "\x7f" stands in a literal of its own because the E of "ELF" is a hex digit and would be
    // read as part of the escape. The explicit length carries the text past its NUL bytes.
    WriteText(binary, std::string("\x7f"
                                  "ELF\0\0\0[All]\nIndentSize= 4\n",
                                  25));
    const auto error = LoadFormatSettings(binary, r);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->starts_with(binary + ": ")) << *error;
    // The same record went through all three failed loads, so this also shows that none of them
    // filled in defaults.
    EXPECT_EQ(r, SettingsRecord{}) << "nothing is taken from a file that fails";
}

} // namespace
