/*
 * Pins how text from a settings file turns into a number and how a number turns back into text.
 * Tables of inputs drive the integer reader, the reader that keeps fractions and the rounding step
 * by itself. The writer's test then feeds its output back to the integer reader, so a change to
 * either form has to suit the other.
 */
#include "settings/Settings.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

struct ReadCase {
    const char* text;
    int expected;
};

// The number ends where the text stops being one: "7e+" has no exponent digits and gives 7. Halves
// go to even, so "2.5" gives 2 but "3.5" gives 4.
TEST(ReadIniNumber, ReadsTheLeadingNumber) {
    const ReadCase cases[] = {
        {"4abc", 4},
        {"abc", 0},
        {"  12", 12},
        {"\t\r\n12", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.51", 3},
        {"-7", -7},
        {"+7", 7},
        {"", 0},
        {"-", 0},
        {".", 0},
        {".6", 1},
        {"5.", 5},
        {" 200", 200},
        {"1e3", 1000},
        {"2E-1x", 0},
        {"7e", 7},
        {"7e+", 7},
        {"12 34", 12},
        {"1,5", 1},
        {"0x10", 0},
        {"&H10", 0},
        {"- 7", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"1e999", INT_MAX},
        {"-1e999", INT_MIN},
        {"1e-999", 0},
        {"16711680", 16711680},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadIniNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadIniValue, KeepsTheFractionAndTheSign) {
    const std::pair<const char*, double> cases[] = {
        {"0.6", 0.6},        {"2.5", 2.5},
        {" -3.25x", -3.25},  {"12abc", 12.0},
        {"abc", 0.0},        {"", 0.0},
        {"1e3", 1e3},        {"0.999", 0.999},
        {"-0.5", -0.5},      {"99999999999", 99999999999.0},
        {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(ReadIniValue(text), expected) << '"' << text << '"';
}

// Infinities and values beyond int stop at its ends and NaN gives 0, since converting such a
// double to int directly is undefined in C++.
TEST(RoundIniNumber, HalvesGoToTheEvenNeighbourWithin32Bits) {
    const std::pair<double, int> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.6, 1},
        {2.51, 3},
        {3e9, INT_MAX},
        {-3e9, INT_MIN},
        {HUGE_VAL, INT_MAX},
        {-HUGE_VAL, INT_MIN},
        {NAN, 0},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(RoundIniNumber(value), expected) << value;
}

TEST(FormatIniNumber, LeadsWithABlankUnlessNegative) {
    EXPECT_EQ(FormatIniNumber(200), " 200");
    EXPECT_EQ(FormatIniNumber(0), " 0");
    EXPECT_EQ(FormatIniNumber(-7), "-7");
    EXPECT_EQ(FormatIniNumber(INT_MIN), "-2147483648");
    EXPECT_EQ(FormatIniNumber(INT_MAX), " 2147483647");
    // The written blank must be skipped on reading: 1 becomes " 1" and reads as 1.
    for (int v : {INT_MIN, -1, 0, 1, 16711680, INT_MAX})
        EXPECT_EQ(ReadIniNumber(FormatIniNumber(v)), v);
}

} // namespace
