// A save into a new file writes the text itself instead of setting every key into an empty
// document of the INI library: the bytes must be the library's, whatever the values hold.
#include "settings/IniDocument.h"
#include "settings/Settings.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds the reference text the slow way: an empty document is parsed, the keys are set one by
// one, and the document is written out.
std::string LibraryText(const SettingsRecord& record, const WindowGeometry* geometry) {
    IniDocument ini;
    ini.Parse("");
    SetSettingsKeys(ini, record, geometry);
    return ini.Text();
}

// Each case is written with and without a geometry, because the window keys are left out in the
// second form and both must match the library.
TEST(NewSettingsFile, IsWhatTheIniLibraryWritesIntoAnEmptyFile) {
    struct Case {
        const char* what;
        void (*change)(SettingsRecord&, WindowGeometry&);
    };
    const Case cases[] = {
        {"defaults", [](SettingsRecord&, WindowGeometry&) {}},
        {"blanks around and inside",
         [](SettingsRecord& r, WindowGeometry&) {
             r.FontName = "  Courier  New\t ";
             r.SearchTermD = std::string(1, ' ');
         }},
        {"INI syntax in values",
         [](SettingsRecord& r, WindowGeometry&) {
             r.SearchTermD = "= ; # [All] a=b";
             r.ReplaceTermD = "[Other]";
             r.Recent1 = "; not a comment";
             r.Recent2 = "# nor this";
             r.Recent3 = "<<<END_OF_TEXT";
             r.Recent4 = "\"quoted\"";
         }},
        {"line breaks end a text",
         [](SettingsRecord& r, WindowGeometry&) {
             // If the break were copied, the rest of this name would become a line of its own that
             // reads as another IndentSize.
             r.FileName = "a.bas\r\nIndentSize= 9";
             r.FileExt = "\n.bas";
             r.PathIDE = "c:\\pb\rx";
         }},
        {"a NUL ends a text",
         [](SettingsRecord& r, WindowGeometry&) {
             // The length is given because a plain C string would stop at the NUL: 5 + 1 + 5 = 11
             // bytes.
             r.FontName = std::string("Arial\0Black", 11);
             r.Recent8 = std::string(1, '\0');
         }},
        {"UTF-8, a byte-order mark and bytes of no character",
         [](SettingsRecord& r, WindowGeometry&) {
             r.FileName = "\xEF\xBB\xBFZ\xC3\xA4hler.bas";
             r.SearchTermD = "\xFF\xFE\x80";
             // Set directly in the record, this text has not passed the cut a load makes at 259
             // units, so the writers meet all 300 characters.
             r.ReplaceTermD = std::string(300, 'x');
         }},
        {"numbers at the ends of the range",
         [](SettingsRecord& r, WindowGeometry& g) {
             r.IndentSize = INT_MIN;
             r.CommentPad = INT_MAX;
             r.CustomColorC.fill(-1);
             g = {INT_MIN, -1, 0, INT_MAX};
         }},
    };
    for (const Case& c : cases) {
        SettingsRecord record;
        WindowGeometry geometry;
        // Parsing an empty text fills in the defaults first, so a case differs from them just in
        // the fields it changes.
        ParseSettings("", "/prog/", record, geometry);
        c.change(record, geometry);
        EXPECT_EQ(SettingsFileText("", record, &geometry), LibraryText(record, &geometry))
            << c.what;
        EXPECT_EQ(SettingsFileText("", record, nullptr), LibraryText(record, nullptr)) << c.what;
    }
}

} // namespace
