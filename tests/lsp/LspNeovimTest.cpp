// A real client: headless Neovim formats a file, a range, and lists the symbols through
// zorvane-format --lsp (tests/editors/nvim_lsp.lua); the files must hold zorvane-format's bytes.
#include "cli/RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

TEST(LspNeovim, FormatsRangesAndListsSymbolsLikeTheCommandLine) {
    ASSERT_EQ(std::system("command -v nvim >/dev/null"), 0)
        << "Neovim is missing: bash scripts/deps.sh installs it";
    const TempDir dir;
    const std::string whole = "SUB Main\nx = 1\nIF a THEN\nb\nEND IF\nEND SUB\n";
    const std::string ranged = "CLASS Shape\nINTERFACE IShape\nINHERIT IUNKNOWN\nMETHOD Area\n"
                               "  y = 2\nEND METHOD\nEND INTERFACE\nEND CLASS\n";
    const auto file = dir.Write("main.bas", whole);
    const auto rangeFile = dir.Write("shape.bas", ranged);
    const auto symbols = dir.path() / "symbols.txt";
    // The script gets its arguments through the Lua global arg: the tool, the file to format
    // whole, the file to format in part and the place for the symbol list. The 60 seconds of
    // timeout turn a hanging editor into a failed test.
    const std::string command =
        "cd '" + dir.path().string() +
        "' && timeout 60 nvim --headless -u NONE -i NONE -c \"lua _G.arg = {'" +
        ZORVANE_FORMAT_EXE + "', '" + file.string() + "', '" + rangeFile.string() + "', '" +
        symbols.string() + "'}\" -c 'luafile " ZORVANE_NVIM_SCRIPT "' >nvim.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir.path() / "nvim.log");

    // The expected bytes come from running the tool on the same text, so a change in the
    // formatting rules needs no change here.
    EXPECT_EQ(ReadBytes(file), RunTool({"--no-config"}, whole).out);
    EXPECT_EQ(ReadBytes(rangeFile), RunTool({"--no-config", "--lines", "3:4"}, ranged).out);
    // One more blank stands before a name for each level of nesting, and the names are those of
    // the second file alone.
    EXPECT_EQ(ReadBytes(symbols), "Shape\n IShape\n  Area\n");
}

} // namespace
