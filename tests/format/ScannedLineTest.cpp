// The walk's shortcuts against the long way round: the one scan of a line against the search for
// its break, the trim and the comment sweep; a scanned line's placement, which builds the test
// text only when a rule could read it, against the rules on the whole test text; and the test
// text of a line's code against the sweep of the whole line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format/FormatState.h"
#include "format/IndentRules.h"
#include "format/LineScan.h"
#include "format/TestText.h"

namespace {

std::string Pick(std::mt19937& random, const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// Every byte the scan looks for, blanks, CR bytes and a few of the rest; lines of any length, so
// that the bytes fall in every place of a block of sixteen and at the text's end.
std::string RandomBytes(std::mt19937& random) {
    static const std::string kBytes = " \t\r\n\"':a_(=Rz";
    const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 200)(random);
    std::string text;
    for (std::size_t k = 0; k < size; ++k) {
        // Runs of plain bytes, as lines mostly hold.
        const bool plain = std::uniform_int_distribution<int>(0, 3)(random) > 0;
        text +=
            plain
                ? 'x'
                : kBytes[std::uniform_int_distribution<std::size_t>(0, kBytes.size() - 1)(random)];
    }
    return text;
}

TEST(ScanLine, FindsWhatTheSeparateSearchesFind) {
    std::mt19937 random(33);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = RandomBytes(random);
        const bool lfOnly = round % 2 == 0;
        SCOPED_TRACE(testing::Message() << "lfOnly " << lfOnly << " text \"" << text << "\"");
        for (std::size_t pos = 0;;) {
            const ScannedLine line = ScanLine(text, pos, lfOnly);
            const LineSpan span = LineAt(text, pos);
            ASSERT_EQ(line.span.begin, span.begin);
            ASSERT_EQ(line.span.end, span.end);
            ASSERT_EQ(line.span.next, span.next);
            const std::string_view trimmed =
                TrimLine(std::string_view(text).substr(span.begin, span.end - span.begin), lfOnly);
            ASSERT_EQ(line.text, trimmed);
            if (!trimmed.empty()) {
                ASSERT_EQ(line.text.data(), trimmed.data());
            }
            std::size_t comment = 0;
            bool tab = false;
            TestTextBuffer().Build(trimmed, true, &comment, &tab);
            ASSERT_EQ(line.commentStart, comment);
            ASSERT_EQ(line.tabInCode, tab);
            ASSERT_EQ(line.colonInCode,
                      trimmed.substr(0, comment).find(':') != std::string_view::npos);
            if (!SourceLines::HasNext(span)) break;
            pos = span.next;
        }
    }
}

// Statements as programmers write them and as the rules read them: every row's first word, in
// both letter cases and odd spacing, words that only begin like one, assignments, labels,
// strings, colons, comments and the continuation mark.
const std::vector<std::string> kStarts = {
    "END IF",
    "end  if",
    "End\tIf",
    "ENDIF",
    "end ifx",
    "FUNCTION f(x)",
    "function = 1",
    "Function=2",
    "callback function c",
    "thread function t",
    "SUB s",
    "sub",
    "Type t",
    "type set x",
    "TYPE x AS",
    "t as long",
    "union u",
    "enum e",
    "end enum",
    "prefix \"x\"",
    "prefix = 1",
    "end prefix",
    "#if 1",
    "#else",
    "#elseif 2",
    "#endif",
    "#endifx",
    "#pbforms begin",
    "if x then",
    "IF(x)THEN",
    "if x then y",
    "IF x _",
    "if x goto 1",
    "for i = 1 to 2",
    "for i = 1 to 2: next",
    "FOR\ti",
    "do",
    "do while x",
    "do: loop",
    "loop",
    "x loop",
    "exit loop",
    "iterate loop",
    "while x",
    "wend",
    "end while",
    "select case x",
    "case 1",
    "case else",
    "end select",
    "try",
    "catch",
    "finally",
    "finally: end try",
    "end try",
    "class c",
    "end class",
    "interface i",
    "end interface",
    "method m",
    "method = 1",
    "method objresult",
    "property get p",
    "property = 2",
    "property objresult",
    "override method m",
    "override property p",
    "class method m",
    "thread method m",
    "macro m",
    "macro m = 1",
    "end macro",
    "asmdata a",
    "end asmdata",
    "fastproc f",
    "end fastproc",
    "x = 1",
    "local i as long",
    "a",
    "label:",
    "label1:  ",
    "_",
    "'c",
    "rem x",
    "\"s\"",
    "x(1) = 2",
    "Print \"a:b\"",
    "elseif x then",
    "ELSE",
    "else if",
    "next",
    "next i",
    "end function",
    "end sub",
    "end type",
    "end union",
    "end method",
    "end property",
    "Do _",
    "x = _",
    "ifx",
    "iff x",
    "end",
    "casex",
    "\"if\" x",
    "if\"x\"",
    "(x)",
    "=x",
    ":",
    "functionx",
    "Functions",
    "interfaces i",
    "WHILE(x)",
    "#if x",
    "#IF(x)",
    "#elseif y",
    "#else",
    "#ELSE 'c",
    "#Else(",
    "#elsex",
    "#endif",
    "#ENDIF",
    "#endifx = 1",
    "#EndIf'c",
    "#compile exe",
    "#PBFORMS BEGIN",
    "#",
};
const std::vector<std::string> kMiddles = {
    "",  " x",        " \"a'b\"", " : x",     ":",     " 'comment",     "\t", "  ",    " = ",
    "(", " then",     " else y",  " goto 1",  " next", " loop while x", " _", " loop", "\"",
    "'", " : end if", ": next",   " end sub", "\t_",
};
const std::vector<std::string> kEnds = {
    "",          " _",    " loop", " LOOP", ":",         " 'c",        "\t'c _", " then",
    " _ ' more", "=loop", "(_",    "\"_",   " end type", " exit loop", "  ",     "\t",
};

std::string RandomLine(std::mt19937& random) {
    std::string line(std::uniform_int_distribution<std::size_t>(0, 3)(random), ' ');
    line += Pick(random, kStarts);
    for (int k = std::uniform_int_distribution<int>(0, 3)(random); k > 0; --k)
        line += Pick(random, kMiddles);
    line += Pick(random, kEnds);
    // Upper case at times, as in most PowerBASIC code.
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
        for (char& c : line) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return line;
}

struct Decision {
    std::size_t indent;
    int level;
    bool procStart, inDeclBlock, inClass, interfaceDecl, inPrefix, continued, mended;
    int rule;
    std::vector<int> lineRules;
    bool operator==(const Decision&) const = default;
};

Decision Decided(const FormatState& state, std::size_t indent) {
    return {indent,        state.level,         state.procStart, state.inDeclBlock,
            state.inClass, state.interfaceDecl, state.inPrefix,  state.continued,
            state.mended,  state.rule,          state.lineRules};
}

TEST(PlaceScannedLine, DecidesAsTheRulesOnTheWholeTestText) {
    std::mt19937 random(34);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::string eol = round % 3 == 0 ? "\n" : "\r\n";
        for (int n = std::uniform_int_distribution<int>(1, 30)(random); n > 0; --n)
            text +=
                (std::uniform_int_distribution<int>(0, 9)(random) == 0 ? "" : RandomLine(random)) +
                eol;
        SCOPED_TRACE(text);
        const SourceLines lines(text, eol == "\n");
        FormatState scanned;
        FormatState whole;
        for (std::size_t pos = 0;;) {
            const ScannedLine line = ScanLine(text, pos, lines.LfOnly());
            if (!line.text.empty()) {
                const std::size_t fast = PlaceScannedLine(scanned, line, lines);
                scanned.continued = scanned.textContinued;
                const std::size_t slow = ApplyIndentRules(
                    whole, whole.testText.Build(line.text, true), line.span, lines);
                whole.continued = IsContinued(whole.testText.View());
                ASSERT_EQ(Decided(scanned, fast), Decided(whole, slow)) << "line " << line.text;
            }
            if (!SourceLines::HasNext(line.span)) break;
            pos = line.span.next;
        }
    }
}

// The look-ahead of header comments asks whether the rules would take a line for a procedure
// start on the walk's own state: the answer must be what placing the line on a copy of the state
// leaves, and the state must stay as it was.
TEST(StartsProcedure, AnswersAsPlacingTheLineOnACopy) {
    std::mt19937 random(36);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int n = std::uniform_int_distribution<int>(1, 30)(random); n > 0; --n)
            text +=
                (std::uniform_int_distribution<int>(0, 9)(random) == 0 ? "" : RandomLine(random)) +
                "\r\n";
        SCOPED_TRACE(text);
        const SourceLines lines(text, false);
        FormatState state;
        for (std::size_t pos = 0;;) {
            const ScannedLine line = ScanLine(text, pos, lines.LfOnly());
            if (!line.text.empty()) {
                FormatState placed = state;
                ApplyIndentRules(placed, placed.testText.Build(line.text, true), line.span, lines);
                FormatState asked = state;
                TestTextBuffer testText;
                ASSERT_EQ(StartsProcedure(asked, testText.Build(line.text, true), line.span, lines),
                          placed.procStart)
                    << "line " << line.text;
                ASSERT_EQ(Decided(asked, 0), Decided(state, 0)) << "line " << line.text;
                ApplyIndentRules(state, state.testText.Build(line.text, true), line.span, lines);
                state.continued = IsContinued(state.testText.View());
            }
            if (!SourceLines::HasNext(line.span)) break;
            pos = line.span.next;
        }
    }
}

TEST(TestTextBuffer, BuildsTheCodeOfALineAsTheWholeLine) {
    std::mt19937 random(35);
    // A buffer that condenses early, so that long code takes the way through Build too.
    TestTextBuffer code(4 * TestTextBuffer::kCondensedEnd);
    TestTextBuffer whole(4 * TestTextBuffer::kCondensedEnd);
    for (int round = 0; round < 4000; ++round) {
        std::string line = RandomBytes(random);
        for (char& c : line) c = c == '\n' || c == '\r' ? 'Q' : c;
        const std::string_view trimmed = TrimLine(line, false);
        const std::string_view before = trimmed.substr(0, FindCommentStart(trimmed));
        SCOPED_TRACE(line);
        const std::string expected(whole.Build(trimmed, true));
        ASSERT_EQ(std::string(code.BuildCode(before)), expected);
        // Read sixteen bytes at a time up to the line's end, and from a copy followed by more
        // bytes of a word, which must not be taken in.
        const auto offset = static_cast<std::size_t>(before.data() - line.data());
        ASSERT_EQ(std::string(code.BuildCode(before, line.size() - offset)), expected);
        const std::string followed = line + std::string(32, 'W');
        const std::string_view inFollowed =
            std::string_view(followed).substr(offset, before.size());
        ASSERT_EQ(std::string(code.BuildCode(inFollowed, followed.size() - offset)), expected);
    }
}

} // namespace
