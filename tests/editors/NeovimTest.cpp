// Headless Neovim started with the README's snippet as its init file, as a user starts it: the
// snippet alone must give WF.BAS and bi2ai.inc the filetype and the server
// (tests/editors/nvim_lsp.lua formats, formats a range, lists symbols, reads a diagnostic).
#include "cli/RunTool.h"
#include "editors/ReadmeSnippets.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::filesystem::path kSource = ZORVANE_SOURCE_DIR;

TEST(Neovim, TheReadmeAndHelpPageShowTheTestedInitFile) {
    EXPECT_NE(Readme().find(AsReadmeBlock(kSource / "editors/nvim/init.lua")), std::string::npos)
        << "README's Neovim block differs from editors/nvim/init.lua";
    EXPECT_NE(HelpPage().find(AsHelpPageBlock(kSource / "editors/nvim/init.lua")),
              std::string::npos)
        << "the help page's Neovim block differs from editors/nvim/init.lua";
}

TEST(Neovim, TheSnippetAttachesAndFormatsLikeTheCommandLine) {
    // Unlike the Emacs test, which is skipped without its editor, this one fails when nvim is not
    // found.
    ASSERT_EQ(std::system("command -v nvim >/dev/null"), 0)
        << "Neovim is missing: bash scripts/deps.sh installs it";
    const TempDir dir;
    const std::string whole = "SUB Main\r\nx = 1\r\nIF a THEN\r\nb\r\nEND IF\r\nEND SUB\r\n";
    const std::string ranged = "CLASS Shape\nINTERFACE IShape\nINHERIT IUNKNOWN\nMETHOD Area\n"
                               "  y = 2\nEND METHOD\nEND INTERFACE\nEND CLASS\n";
    const auto file = dir.Write("WF.BAS", whole);
    const auto rangeFile = dir.Write("bi2ai.inc", ranged);
    dir.Write("Broken.bi", "FUNCTION Area() AS LONG\n  IF x THEN\n    y = 1\nEND FUNCTION\n");
    const auto out = dir.path() / "out.txt";
    // HOME and the XDG folders point into the temporary folder and -i NONE turns off the shada
    // file, so the user's own set-up plays no part. timeout ends an editor that hangs.
    const std::string command = WithServerOnPath(
        "ZORVANE_WHOLE=WF.BAS ZORVANE_RANGE=bi2ai.inc ZORVANE_BROKEN=Broken.bi "
        "ZORVANE_OUT=out.txt HOME=\"$PWD\" XDG_CONFIG_HOME=\"$PWD\" XDG_DATA_HOME=\"$PWD\" "
        "XDG_STATE_HOME=\"$PWD\" timeout 60 nvim --headless -i NONE -u '" +
        (kSource / "editors/nvim/init.lua").string() + "' -c 'luafile " +
        (kSource / "tests/editors/nvim_lsp.lua").string() + "' >nvim.log 2>&1");
    // The cd comes first, so the shell expands $PWD to the temporary folder and the bare file
    // names are found there.
    const std::string inDir = "cd '" + dir.path().string() + "' && " + command;
    ASSERT_EQ(std::system(inDir.c_str()), 0) << ReadBytes(dir.path() / "nvim.log");

    EXPECT_EQ(ReadBytes(file), RunTool({}, whole, dir.path()).out);
    EXPECT_EQ(ReadBytes(rangeFile), RunTool({"--lines", "3:4"}, ranged, dir.path()).out);
    const std::string report = ReadBytes(out);
    // Takes the report up to the end of the first line with "Area". Without such a line, npos + 1
    // wraps to 0 and the empty text fails the comparison.
    EXPECT_EQ(report.substr(0, report.find('\n', report.find("Area")) + 1),
              "Shape\n IShape\n  Area\n");
    EXPECT_NE(report.find("\n2: "), std::string::npos) << report;
}

} // namespace
