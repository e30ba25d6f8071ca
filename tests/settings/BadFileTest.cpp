// Settings files no program wrote: each loads without harm to a known record, and a save of what
// was loaded reads back equal and keeps what the program does not own.
#include "settings/Settings.h"

#include "TempFolder.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Loaded {
    SettingsRecord record;
    WindowGeometry geometry;
};

Loaded Load(const std::string& path) {
    Loaded l;
    LoadSettings(path, "/prog/", l.record, l.geometry);
    return l;
}

SettingsRecord Defaults() {
    Loaded l;
    ParseSettings("", "/prog/", l.record, l.geometry);
    return l.record;
}

std::string Garbage() {
    std::string out;
    std::uint32_t state = 7;
    while (out.size() < 64 * 1024) {
        state = state * 1664525u + 1013904223u;
        const char c = static_cast<char>(state >> 24);
        if (c != '\0') out += c; // a save refuses a file with NUL bytes; it is kept as it is
    }
    return out;
}

const std::string kMegabyte(1 << 20, 'v');

struct Case {
    const char* name;
    std::string file;
    // What the load gives, compared field by field with the defaults changed as the case says.
    std::function<void(SettingsRecord&, WindowGeometry&)> expected;
    // Text the save must keep as it stands.
    std::string kept;
};

const Case kCases[] = {
    {"garbage", Garbage(), [](SettingsRecord&, WindowGeometry&) {}, ""},
    {"garbage after the section header", "[All]\n" + Garbage(),
     [](SettingsRecord&, WindowGeometry&) {}, ""},
    {"huge numbers",
     "[All]\nIndentSize= 99999999999999999999\nmaxB=-1e400\nprocB=1e-400\nLeft= 2147483648\n"
     "CommentPad=" +
         std::string(1 << 20, '9') + "\n",
     [](SettingsRecord& r, WindowGeometry& g) {
         r.IndentSize = INT_MAX;
         r.maxB = INT_MIN;
         r.procB = 0;
         r.CommentPad = INT_MAX;
         g.Left = INT_MAX;
     },
     ""},
    {"duplicate keys: the first counts",
     "[All]\nIndentSize= 4\nindentsize= 6\nFontName=A\nFONTNAME=B\n[all]\nIndentSize= 8\n",
     [](SettingsRecord& r, WindowGeometry&) {
         r.IndentSize = 4;
         r.FontName.assign(1, 'A');
     },
     ""},
    // Keys before any section are no settings; they stay (written as every key is, without the
    // blank after "=" that reading drops anyway), and the comment after them moves to the end.
    {"no section", "IndentSize= 5\nFontName=Arial\n; mine\n",
     [](SettingsRecord&, WindowGeometry&) {}, "IndentSize=5\nFontName=Arial\n"},
    {"a 1 MB value", "[All]\nSearchTermD=" + kMegabyte + "\nMyNotes=" + kMegabyte + "\n",
     [](SettingsRecord& r, WindowGeometry&) { r.SearchTermD.assign(259, 'v'); },
     "MyNotes=" + kMegabyte + "\n"},
};

TEST(BadSettingsFile, LoadsToAKnownRecordAndItsSaveReadsBack) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string ini = dir.File("z.ini");
        WriteText(ini, c.file);
        SettingsRecord expected = Defaults();
        WindowGeometry expectedGeometry;
        c.expected(expected, expectedGeometry);

        const Loaded loaded = Load(ini);
        EXPECT_EQ(loaded.record, expected);
        EXPECT_EQ(loaded.geometry, expectedGeometry);

        ASSERT_EQ(SaveSettings(ini, loaded.record, &loaded.geometry), std::nullopt);
        const Loaded back = Load(ini);
        EXPECT_EQ(back.record, loaded.record);
        EXPECT_EQ(back.geometry, loaded.geometry);
        EXPECT_NE(ReadText(ini).find(c.kept), std::string::npos) << "what the program does not "
                                                                    "own is kept";
    }
}

} // namespace
