// Quote, UnQuote and Plain on the largest documents of the bad-input cases, in the real editor:
// each finishes and does to every line what it does to one.
#include "EditorFixture.h"

#include "editor/SciBlockComment.h"
#include "editor/SciCommands.h"

#include <functional>
#include <vector>

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0;;) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
        if (end == std::string_view::npos) return lines;
        pos = end + 2;
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}

bool HoldsOnly(std::string_view line, std::string_view bytes) {
    return line.find_first_not_of(bytes) == std::string_view::npos;
}

// Quote: an apostrophe before every line that holds more than blanks.
std::string Quoted(std::string_view text) {
    std::vector<std::string> out;
    for (const auto line : Lines(text)) {
        std::string& quoted = out.emplace_back();
        if (!HoldsOnly(line, " \t")) quoted = '\'';
        quoted.append(line);
    }
    return Joined(out);
}

// Plain with blank removal: leading spaces off every line, then the lines of spaces dropped.
std::string Plain(std::string_view text) {
    std::vector<std::string> justified, kept;
    for (const auto line : Lines(text))
        justified.emplace_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    for (const auto& line : justified)
        if (!line.empty()) kept.push_back(line);
    return kept.empty() ? Joined(justified) : Joined(kept);
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

struct Document {
    const char* name;
    std::function<std::string()> text;
    // Quote and UnQuote put the caret on the first line, and the editing component lays that
    // whole line out to place it: half a second per MB of one line, all of it inside the
    // component. The 100 MB line is quoted in bench/editor; here a 4 MB line shows that
    // nothing of a long line is lost.
    bool quote = true;
};

const Document kDocuments[] = {
    {"a 100 MB single line", [] { return "   x = \"" + std::string(100u << 20, 'a') + "\""; },
     false},
    {"a 4 MB single line", [] { return "   x = \"" + std::string(4u << 20, 'a') + "\""; }},
    {"a million blank lines", [] { return Repeat("  \r\n", 1'000'000); }},
    {"100,000 nested IF blocks",
     [] { return Repeat("  IF a THEN\r\n", 100'000) + Repeat("  END IF\r\n", 100'000); }},
    {"a statement continued over 10,000 lines",
     [] { return "IF a _\r\n" + Repeat("    AND b _\r\n", 9'998) + "    AND c THEN\r\nEND IF"; }},
};

class LargeDocumentTest : public EditorTest {};

TEST_F(LargeDocumentTest, QuoteUnQuoteAndPlainFinishAndStayCorrect) {
    AppSettings.RemoveBlanks = 1;
    for (const Document& d : kDocuments) {
        SCOPED_TRACE(d.name);
        const std::string text = d.text();

        if (d.quote) {
            Load(text);
            SCI_SetSel(sci, 0, SCI_GetLength(sci));
            SCI_BlockComment(sci);
            ASSERT_TRUE(Text() == Quoted(text)) << "Quote";
            SCI_SetSel(sci, 0, SCI_GetLength(sci));
            SCI_BlockUncomment(sci);
            ASSERT_TRUE(Text() == text) << "UnQuote gives back the text before Quote";
        }

        Load(text);
        SciPlain(sci);
        ASSERT_TRUE(Text() == Plain(text)) << "Plain";
    }
}

} // namespace
