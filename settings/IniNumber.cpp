// Number text of the settings file.
#include "settings/Settings.h"

#include <charconv>
#include <climits>
#include <cmath>

// A number that is not negative gets a blank where the minus sign would stand: 200 gives " 200",
// -5 gives "-5".
std::string FormatIniNumber(int value) {
    std::string digits = std::to_string(value);
    return value < 0 ? digits : " " + digits;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

} // namespace

// Reads the number at the start of the text and ignores what follows it: " -1.5e2x" gives -150,
// and text without a leading number gives 0.
double ReadIniValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        // The sign is kept aside because from_chars accepts no leading plus.
        negative = text[i] == '-';
        ++i;
    }

    // The longest prefix that reads as a decimal number: digits, fraction, exponent.
    const size_t start = i;
    size_t end = SkipDigits(text, i);
    bool anyDigit = end > start;
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = SkipDigits(text, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    // A lone sign or point is no number, while "5." and ".5" both are.
    if (!anyDigit) return 0;
    bool negativeExponent = false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t e = end + 1;
        if (e < text.size() && (text[e] == '-' || text[e] == '+')) {
            negativeExponent = text[e] == '-';
            ++e;
        }
        const size_t exponentEnd = SkipDigits(text, e);
        // An exponent without digits is left out of the number, so "3e+" reads as 3.
        if (exponentEnd > e)
            end = exponentEnd;
        else
            negativeExponent = false;
    }

    // from_chars ignores the locale, which a GUI program sets from the environment.
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
    (void)ptr;
    // from_chars leaves value unchanged here, so the result is set by hand: 1e999 becomes
    // HUGE_VAL, 1e-999 becomes 0.
    if (ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : HUGE_VAL;
    else if (ec != std::errc())
        return 0;
    return negative ? -value : value;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; NaN gives 0.
int RoundIniNumber(double value) {
    if (std::isnan(value)) return 0;
    // The default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    // Clamped before the cast, since converting a double outside int's range is undefined;
    // infinities end here too.
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

int ReadIniNumber(std::string_view text) {
    return RoundIniNumber(ReadIniValue(text));
}
