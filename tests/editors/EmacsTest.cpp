// Emacs in batch with Debian's eglot and the README's powerbasic-mode
// (editors/emacs/powerbasic.el): files named like real ones open in the mode, eglot connects to
// zorvane-format --lsp, and Format Buffer saves zorvane-format's bytes, CR LF line ends included.
#include "cli/RunTool.h"
#include "editors/ReadmeSnippets.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::filesystem::path kSource = ZORVANE_SOURCE_DIR;

TEST(Emacs, TheReadmeAndHelpPageShowTheTestedMode) {
    EXPECT_NE(Readme().find(AsReadmeBlock(kSource / "editors/emacs/powerbasic.el")),
              std::string::npos)
        << "README's Emacs block differs from editors/emacs/powerbasic.el";
    EXPECT_NE(HelpPage().find(AsHelpPageBlock(kSource / "editors/emacs/powerbasic.el")),
              std::string::npos)
        << "the help page's Emacs block differs from editors/emacs/powerbasic.el";
}

TEST(Emacs, EglotFormatsLikeTheCommandLine) {
    if (std::system("command -v emacs >/dev/null") != 0) {
        GTEST_SKIP() << "Emacs is missing: bash scripts/deps.sh --editors installs emacs-nox";
    }
    const TempDir dir;
    const std::string dos = "SUB Main\r\nx = 1\r\nIF a THEN\r\nb\r\nEND IF\r\nEND SUB\r\n";
    const std::string unix = "sub a\n  if b then\nc   ' note\n      end if\nend sub";
    const auto dosFile = dir.Write("WF.BAS", dos);
    const auto unixFile = dir.Write("bi2ai.inc", unix);
    const std::string command = WithServerOnPath(
        "HOME=\"$PWD\" timeout 60 emacs --batch -l '" +
        (kSource / "editors/emacs/powerbasic.el").string() + "' -l '" +
        (kSource / "tests/editors/emacs_eglot.el").string() + "' WF.BAS bi2ai.inc >emacs.log 2>&1");
    const std::string inDir = "cd '" + dir.path().string() + "' && " + command;
    ASSERT_EQ(std::system(inDir.c_str()), 0) << ReadBytes(dir.path() / "emacs.log");

    EXPECT_EQ(ReadBytes(dosFile), RunTool({}, dos, dir.path()).out);
    EXPECT_EQ(ReadBytes(unixFile), RunTool({}, unix, dir.path()).out);
}

} // namespace
