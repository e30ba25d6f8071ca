// A real client: headless Neovim goes from a call in the main file to the SUB in the file it
// includes (tests/editors/nvim_definition.lua).
#include "cli/RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LspNeovim, GoesToADefinitionInAnIncludeFile) {
    // The shell's command -v gives a nonzero status when nvim is not on the path, and the ASSERT
    // then ends the test before it starts an editor.
    ASSERT_EQ(std::system("command -v nvim >/dev/null"), 0)
        << "Neovim is missing: bash scripts/deps.sh installs it";
    const TempDir dir;
    const auto main = dir.Write("main.bas", "#INCLUDE \"lib\\util.inc\"\r\n"
                                            "FUNCTION PBMAIN() AS LONG\r\n"
                                            "  CALL helper(1)\r\n"
                                            "END FUNCTION\r\n");
    const auto util = dir.Write("lib/util.inc", "' Adds one.\r\n"
                                                "SUB Helper(BYVAL n AS LONG)\r\n"
                                                "END SUB\r\n");
    const auto out = dir.path() / "landed.txt";
    const std::string command =
        "cd '" + dir.path().string() +
        "' && timeout 60 nvim --headless -u NONE -i NONE -c \"lua _G.arg = {'" +
        ZORVANE_FORMAT_EXE + "', '" + main.string() + "', '3', '9', '" + out.string() +
        "'}\" -c 'luafile " ZORVANE_NVIM_DEFINITION_SCRIPT "' >nvim.log 2>&1";
    // The log can be read from the folder because the command changes into it first. A hanging
    // editor is ended by timeout, which gives a nonzero status.
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir.path() / "nvim.log");
    EXPECT_EQ(ReadBytes(out), util.string() + ":2:5\n");
}

} // namespace
