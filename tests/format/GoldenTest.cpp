// Whole-file cases: golden/NAME.input formats to golden/NAME.golden, which is stable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/format/FormatTestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(Golden, EveryInputFormatsToItsGolden) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(ZORVANE_GOLDEN_DIR)) {
        if (entry.path().extension() != ".input") continue;
        ++seen;
        fs::path golden = entry.path();
        golden.replace_extension(".golden");
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_TRUE(fs::exists(golden));
        VerifyFormat(ReadBytes(golden), ReadBytes(entry.path()));
    }
    EXPECT_GT(seen, 0) << "no golden cases found";
}

} // namespace

namespace {

// The sample program shipped beside the window, as Format leaves it.
TEST(Golden, SampleProgram) {
    VerifyFormat(ReadBytes(std::filesystem::path(ZORVANE_GOLDEN_DIR) / "sample.golden"),
                 ReadBytes(ZORVANE_SAMPLE));
}

} // namespace
