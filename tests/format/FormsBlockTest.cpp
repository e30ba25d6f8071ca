// The blocks PowerBASIC's form designer generates (#PBFORMS BEGIN ... #PBFORMS END): written byte
// for byte while the code around them is formatted, and still read by the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "format/FormatOff.h"
#include "format/InContext.h"
#include "format/Outline.h"
#include "format/Structure.h"
#include "tests/format/FormatTestSupport.h"

namespace {

TEST(FormsBlock, Lines) {
    const std::pair<std::string_view, FormsBlockLine> cases[] = {
        {"#PBFORMS BEGIN INCLUDES", FormsBlockLine::Begin},
        {"#pbforms begin dialog %IDD_DIALOG1->->", FormsBlockLine::Begin},
        {"#PBForms  Begin\tCONSTANTS", FormsBlockLine::Begin},
        {"#PBFORMS BEGIN", FormsBlockLine::Begin},
        {"#PBFORMS END DIALOG", FormsBlockLine::End},
        {"#PBFORMS END", FormsBlockLine::End},
        {"#PBFORMS CREATED V2.01", FormsBlockLine::None},
        {"#PBFORMS DECLARATIONS", FormsBlockLine::None},
        {"#PBFORMS BEGINNING", FormsBlockLine::None},
        {"#PBFORMSBEGIN", FormsBlockLine::None},
        {"' #PBFORMS BEGIN INCLUDES", FormsBlockLine::None},
        {"#IF %DEF(%PBFORMS)", FormsBlockLine::None},
    };
    for (const auto& [line, kind] : cases) EXPECT_EQ(FindFormsBlockLine(line), kind) << line;
}

// The blocks of a dialog program as the designer writes them, with its own indentation, TABs,
// blank lines and comment spacing: the code around them is badly indented.
const std::string kIncludes =
    Join({"#PBFORMS BEGIN INCLUDES", "#IF NOT %DEF(%WINAPI)", "    #INCLUDE \"WIN32API.INC\"",
          "#ENDIF", "#PBFORMS END INCLUDES"});
const std::string kConstants =
    Join({"#PBFORMS BEGIN CONSTANTS", "%IDD_DIALOG1 =  101", "%IDC_BUTTON1 = 1001\t'the button", "",
          "", "#PBFORMS END CONSTANTS"});
const std::string kDialog =
    Join({"#PBFORMS BEGIN DIALOG %IDD_DIALOG1->->", "    LOCAL hDlg  AS DWORD", "",
          "    DIALOG NEW hParent, \"Dialog1\", 70, 70, 201, 121, %WS_POPUP, TO hDlg",
          "    CONTROL ADD BUTTON, hDlg, %IDC_BUTTON1, \"Button1\", 75, 50, 50, 15",
          "#PBFORMS END DIALOG"});
const std::string kCleanup =
    Join({"  #PBFORMS BEGIN CLEANUP %IDD_DIALOG1", "#PBFORMS END CLEANUP"});

std::string DialogProgram(std::initializer_list<std::string_view> pbMain,
                          std::initializer_list<std::string_view> before,
                          std::initializer_list<std::string_view> after) {
    std::string out = Join({"#PBFORMS CREATED V2.01", "#COMPILE EXE", "#DIM ALL", "", kIncludes, "",
                            kConstants, "", "#PBFORMS DECLARATIONS"});
    out += "\r\n" + Join(pbMain) + "\r\n" + Join(before) + "\r\n" + kDialog + "\r\n" + Join(after) +
           "\r\n" + kCleanup + "\r\n" + Join({"FUNCTION = lRslt", "END FUNCTION"});
    return out;
}

TEST(FormsBlock, TheBlocksAreWrittenByteForByteTheCodeAroundThemFormatted) {
    const std::string input = DialogProgram(
        {"FUNCTION PBMAIN()", "ShowDIALOG1 %HWND_DESKTOP", "END FUNCTION"},
        {"FUNCTION ShowDIALOG1(BYVAL hParent AS DWORD) AS LONG", "LOCAL lRslt AS LONG", ""},
        {"", "DIALOG SHOW MODAL hDlg, CALL ShowDIALOG1Proc TO lRslt", ""});
    // FUNCTION = lRslt comes after the cleanup block and is indented; the blocks are as they were.
    std::string expected =
        DialogProgram({"", "", "FUNCTION PBMAIN()", "   ShowDIALOG1 %HWND_DESKTOP", "END FUNCTION"},
                      {"", "", "FUNCTION ShowDIALOG1(BYVAL hParent AS DWORD) AS LONG",
                       "   LOCAL lRslt AS LONG", ""},
                      {"", "   DIALOG SHOW MODAL hDlg, CALL ShowDIALOG1Proc TO lRslt", ""});
    const std::string tail = "FUNCTION = lRslt";
    expected.replace(expected.rfind(tail), tail.size(), "   " + tail);
    VerifyFormat(expected, input);

    // The same with nothing managed: the blocks are the same bytes.
    const std::string plain = FormatDocument(input, IndentOnly());
    for (const auto& block : {kIncludes, kConstants, kDialog, kCleanup})
        EXPECT_NE(plain.find(block), std::string::npos) << block;
}

TEST(FormsBlock, TheRulesStillReadTheBlocks) {
    // The #IF inside the includes block opens and closes, the dialog block stands inside its
    // FUNCTION: the program balances and the outline has both.
    const std::string program =
        DialogProgram({"FUNCTION PBMAIN()", "END FUNCTION"},
                      {"FUNCTION ShowDIALOG1(BYVAL hParent AS DWORD) AS LONG"}, {});
    EXPECT_TRUE(ReportStructure(program).empty());
    const Outline outline = BuildOutline(program);
    EXPECT_TRUE(
        std::any_of(outline.blocks.begin(), outline.blocks.end(),
                    [](const OutlineBlock& b) { return b.keyword == "#IF" && b.first == 5; }));
    // A block left open inside a designer's block is counted like any other: the code after it
    // is indented one level deeper, and the report names it.
    const std::string open = Join({"#PBFORMS BEGIN INCLUDES", "#IF NOT %DEF(%WINAPI)",
                                   "#PBFORMS END INCLUDES", "x = 1", "#ENDIF"});
    EXPECT_EQ(FormatDocument(open, {}), Join({"#PBFORMS BEGIN INCLUDES", "#IF NOT %DEF(%WINAPI)",
                                              "#PBFORMS END INCLUDES", "   x = 1", "#ENDIF"}));
    EXPECT_FALSE(ReportStructure(Join({"#PBFORMS BEGIN INCLUDES", "#IF NOT %DEF(%WINAPI)",
                                       "#PBFORMS END INCLUDES"}))
                     .empty());
}

TEST(FormsBlock, MarkersAndDesignerBlocksEndOnlyTheirOwnKind) {
    // A format-on marker inside a designer's block ends nothing; a designer's END inside a marked
    // region ends nothing either.
    const std::string forms = Join(
        {"#PBFORMS BEGIN CONSTANTS", "' zorvane-format: on", "  x=1", "#PBFORMS END CONSTANTS"});
    VerifyFormat(Join({"SUB a", forms, "   y = 1", "END SUB"}),
                 Join({"SUB a", forms, "y = 1", "END SUB"}));
    const std::string marked = Join({"' zorvane-format: off", "#PBFORMS BEGIN CONSTANTS",
                                     "#PBFORMS END CONSTANTS", "  x=1", "' zorvane-format: on"});
    VerifyFormat(Join({"SUB a", marked, "   y = 1", "END SUB"}),
                 Join({"SUB a", marked, "y = 1", "END SUB"}));
    // An END with no block open is an ordinary line.
    VerifyFormat(Join({"SUB a", "   #PBFORMS END DIALOG", "END SUB"}),
                 Join({"SUB a", "#PBFORMS END DIALOG", "END SUB"}));
}

TEST(FormsBlock, ABlockWithoutItsEndRunsToTheEndOfTheText) {
    // The text in a buffer of its own size, so that a read past its last, empty line is caught.
    const std::string_view bytes = "SUB a\n#PBFORMS BEGIN INCLUDES\n  x=1\n\n";
    const auto text = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), text.get());
    EXPECT_EQ(FormatDocument(std::string_view(text.get(), bytes.size()), {}),
              "SUB a\n#PBFORMS BEGIN INCLUDES\n  x=1\n\n");
}

TEST(FormsBlock, ARangeInContextInsideABlockStaysAsItIs) {
    const std::string document =
        Join({"SUB a", "#PBFORMS BEGIN DIALOG", "  x=1", "#PBFORMS END DIALOG", "y=1", "END SUB"});
    const std::size_t begin = document.find("  x=1");
    const std::size_t end = document.find("y=1") + 3;
    EXPECT_EQ(Join({"  x=1", "#PBFORMS END DIALOG", "   y=1"}),
              FormatRangeInContext(document, begin, end, {}));
}

} // namespace
