// Whole-file cases: golden/NAME.input formats to golden/NAME.golden, which is stable.
//
// After a deliberate change of the output, rewrite the goldens from the formatter and review them:
//   ZORVANE_UPDATE_GOLDEN=1 build/bin/format_tests --gtest_filter='Golden.*'
//   git diff tests/format/golden
// A run in that mode still fails for every golden it rewrote, so it never passes over a change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/format/FormatTestSupport.h"
#include "tests/format/GoldenCases.h"

namespace fs = std::filesystem;

namespace {

bool UpdateMode() {
    const char* value = std::getenv("ZORVANE_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) == "1";
}

// In update mode, first writes the golden from the formatter's output when it differs.
void VerifyGolden(const fs::path& input, const fs::path& golden, const FormatOptions& options) {
    SCOPED_TRACE(input.filename().string());
    const std::string source = ReadBytes(input);
    if (UpdateMode()) {
        const std::string formatted = FormatDocument(source, options);
        if (!fs::exists(golden) || ReadBytes(golden) != formatted) {
            std::ofstream(golden, std::ios::binary | std::ios::trunc) << formatted;
            ADD_FAILURE() << "rewrote " << golden.string()
                          << ": review it, then run again without ZORVANE_UPDATE_GOLDEN";
        }
    }
    ASSERT_TRUE(fs::exists(golden)) << golden.string();
    VerifyFormat(ReadBytes(golden), source, options);
}

TEST(Golden, EveryInputFormatsToItsGolden) {
    const auto cases = GoldenCases();
    EXPECT_GT(cases.size(), 0u) << "no golden cases found";
    for (const auto& c : cases) VerifyGolden(c.input, c.golden, c.options);
}

// The sample program shipped beside the window, as Format leaves it.
TEST(Golden, SampleProgram) {
    VerifyGolden(ZORVANE_SAMPLE, fs::path(ZORVANE_GOLDEN_DIR) / "sample.golden", {});
}

} // namespace
