/*
 * Turns JSON positions and ranges into checked values: ParseRange has ParsePosition read both
 * ends, and that has WholeNumber check the numbers. The first bad value throws InvalidParams with
 * its dotted name, such as range.start.line.
 */
#include "lsp/RangeParams.h"

#include <nlohmann/json.hpp>

#include <tuple>

namespace {

std::size_t WholeNumber(const nlohmann::json& value, const std::string& what) {
    // Numbers too large for 64 bits arrive as floating point and are refused with the fractions.
    if (value.is_number_unsigned()) return value.get<std::size_t>();
    // The parser stores whole numbers from 0 as unsigned, so an integer that gets here is
    // negative; 1.5 and even 1.0 are floating point and reach the last throw.
    if (value.is_number_integer())
        throw InvalidParams(what + " is " + value.dump() + ": it must not be negative");
    if (value.is_null()) throw InvalidParams(what + " is missing");
    throw InvalidParams(what + " is " + value.dump() + ": it must be a whole number from 0");
}

} // namespace

Position ParsePosition(const nlohmann::json& value, const std::string& what) {
    if (!value.is_object()) throw InvalidParams(what + " must be a position object");
    auto field = [&](const char* name) {
        const auto found = value.find(name);
        const std::string named = what + "." + name;
        if (found == value.end()) throw InvalidParams(named + " is missing");
        return WholeNumber(*found, named);
    };
    return {field("line"), field("character")};
}

Range ParseRange(const nlohmann::json& value, const std::string& what) {
    if (!value.is_object()) throw InvalidParams(what + " must be a range object");
    auto part = [&](const char* name) {
        const auto found = value.find(name);
        if (found == value.end()) throw InvalidParams(what + "." + name + " is missing");
        return ParsePosition(*found, what + "." + name);
    };
    const Range range{part("start"), part("end")};
    // Lines are compared first, characters only on equal lines: 2:9 to 3:0 passes, 2:9 to 2:4 is
    // refused, and equal ends pass as an empty range.
    if (std::tie(range.start.line, range.start.character) >
        std::tie(range.end.line, range.end.character))
        throw InvalidParams(what + " starts after its end");
    return range;
}
