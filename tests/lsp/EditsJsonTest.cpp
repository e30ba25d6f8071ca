// The directly written TextEdit array reads back as the one built from JSON objects.
#include "lsp/EditsJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

json ObjectBuilt(const std::vector<LineEdit>& edits, const LineIndex& index,
                 PositionEncoding encoding) {
    auto at = [&](std::size_t offset) {
        const Position p = index.At(offset, encoding);
        return json{{"line", p.line}, {"character", p.character}};
    };
    json array = json::array();
    for (const LineEdit& edit : edits)
        array.push_back({{"range", {{"start", at(edit.begin)}, {"end", at(edit.end)}}},
                         {"newText", edit.text}});
    return array;
}

TEST(EditsJson, ReadsBackAsTheObjectBuiltArray) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"x\n  PRINT \"a\"\ny\n", "x\nPRINT \"a \\\" b\"\ny\n"}, // quotes, backslashes
        {"a\n b\n", "a\n\tb\x01\x1F\x7F\n"},                     // TAB, control characters
        {"\xC3\xBC\n  x\n", "\xC3\xBC\n\xF0\x9F\x98\x80 x \xE2\x82\xAC\n"},        // non-ASCII
        {"a\r\n  b\r\n\r\n\r\n c\r\n", "a\r\nb\r\n\r\nc\r\n"},                     // CR LF
        {"' \xC3\xBC \xF0\x9F\x98\x80\n x\n", "' \xC3\xBC \xF0\x9F\x98\x80\nx\n"}, // columns after
        {"x\n", "x\n"},                                                            // no edits
        {"", "x\n"},
    };
    for (const Case& c : cases) {
        const std::vector<LineEdit> edits = LineEdits(c.before, c.after);
        const LineIndex index(c.before);
        for (const auto encoding : {PositionEncoding::Utf8, PositionEncoding::Utf16}) {
            const std::string written = EditsJson(edits, Mapper(c.before, encoding));
            const json expected = ObjectBuilt(edits, index, encoding);
            EXPECT_EQ(json::parse(written), expected) << c.after;
            // Byte for byte as the library writes the same array.
            EXPECT_EQ(written, expected.dump()) << c.after;
            // Written as the edits are found, after its size: the same bytes.
            const Mapper mapper(c.before, encoding);
            std::string pieces;
            EditsJsonTo(c.before, c.after, mapper, [&](std::string_view p) { pieces += p; });
            EXPECT_EQ(pieces, written);
            EXPECT_EQ(EditsJsonSize(c.before, c.after, mapper), written.size());
        }
    }
}

// newText of every kind of byte: the written answer is byte for byte the library's, also where
// bytes that are not well-formed UTF-8 give way to U+FFFD.
TEST(EditsJson, NewTextIsEscapedAsTheLibraryEscapesIt) {
    std::string everyAscii;
    for (int c = 0; c < 0x80; ++c) everyAscii += static_cast<char>(c);
    const std::string texts[] = {
        everyAscii,
        std::string("nul \0 inside\n", 13),
        "\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEF\xBF\xBF \xF0\x90\x80\x80 "
        "\xF4\x8F\xBF\xBF\n", // the edges of well-formed UTF-8
        "a\xFF b\n",          // a byte that never starts a sequence
        "\xC0\x80\n",         // an overlong form
        "\xE0\x9F\xBF\n",     // an overlong form
        "\xED\xA0\x80\n",     // a surrogate
        "\xF4\x90\x80\x80\n", // past U+10FFFF
        "cut \xE2\x82",       // a sequence cut at the end
        "\x80 lone tail\n",
    };
    const LineIndex index("x\n");
    for (const std::string& text : texts) {
        const std::vector<LineEdit> edits = {{0, 2, text}};
        const json expected = ObjectBuilt(edits, index, PositionEncoding::Utf8);
        const std::string written = EditsJson(edits, Mapper("x\n", PositionEncoding::Utf8));
        EXPECT_EQ(written, expected.dump(-1, ' ', false, json::error_handler_t::replace)) << text;
        const Mapper mapper("x\n", PositionEncoding::Utf8);
        EXPECT_EQ(EditsJsonSize("x\n", text, mapper), written.size()) << text;
    }
}

} // namespace
