// The edit script of --diff is dtl's, step for step: the diff printed from it must not change by
// a byte, so every case compares it with what dtl 1.20 composes for the same lines.
#include "frontend/EditScript.h"
#include "frontend/LineDiff.h"

#include <dtl/dtl.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

// The common ends directly, dtl for the lines between them.
std::vector<Edit> DtlScript(const Lines& a, const Lines& b) {
    const auto [head, tail] = FindCommonEnds(a, b);
    std::vector<Edit> script(head, Edit::Keep);
    const Lines middleA(a.begin() + long(head), a.end() - long(tail));
    const Lines middleB(b.begin() + long(head), b.end() - long(tail));
    if (middleA.empty() || middleB.empty()) {
        script.insert(script.end(), middleA.size(), Edit::Remove);
        script.insert(script.end(), middleB.size(), Edit::Add);
    } else {
        dtl::Diff<std::string_view> diff(middleA, middleB);
        diff.compose();
        for (const auto& step : diff.getSes().getSequence())
            script.push_back(step.second.type == dtl::SES_COMMON   ? Edit::Keep
                             : step.second.type == dtl::SES_DELETE ? Edit::Remove
                                                                   : Edit::Add);
    }
    script.insert(script.end(), tail, Edit::Keep);
    return script;
}

// How dtl's first search over the lines between the common ends goes: it would stop at the
// round of the shortest script, rounds, unless a round before it ends with 2,000,000 points or
// more; round p ends with (p + 1) (delta + p + 1) points.
struct FirstSearch {
    std::size_t delta = 0, rounds = 0;
    std::size_t PointsAfter(std::size_t p) const { return (p + 1) * (delta + p + 1); }
    bool StartsAgain() const { return rounds > 0 && PointsAfter(rounds - 1) >= 2'000'000; }
};

FirstSearch SearchOf(const Lines& a, const Lines& b) {
    const auto [head, tail] = FindCommonEnds(a, b);
    const std::size_t m = a.size() - head - tail, n = b.size() - head - tail;
    std::vector<std::size_t> row(n + 1, 0), next(n + 1, 0);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            next[j + 1] = a[head + i] == b[head + j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
        std::swap(row, next);
    }
    FirstSearch search;
    search.delta = std::max(m, n) - std::min(m, n);
    search.rounds = (m + n - 2 * row[n] - search.delta) / 2;
    return search;
}

std::string Steps(const std::vector<Edit>& script) {
    std::string steps;
    for (const Edit e : script) steps += e == Edit::Keep ? '=' : e == Edit::Remove ? '-' : '+';
    return steps;
}

// Ours, with the path held narrow and wide, against dtl's.
void ExpectDtlScript(const std::string& before, const std::string& after) {
    const Lines a = SplitKeepingBreaks(before), b = SplitKeepingBreaks(after);
    const LineTable<std::uint32_t> tableA(before), tableB(after);
    const std::string expected = Steps(DtlScript(a, b));
    for (const auto& [name, script] :
         {std::pair{"32-bit", EditScript(tableA, tableB)},
          std::pair{"64-bit", EditScriptIn<std::int64_t>(tableA, tableB)}}) {
        const std::string steps = Steps(script);
        if (steps == expected) continue;
        const auto first =
            std::mismatch(steps.begin(), steps.end(), expected.begin(), expected.end());
        ADD_FAILURE() << name << ": " << steps.size() << " steps, dtl " << expected.size()
                      << "; first difference at step " << (first.first - steps.begin());
    }
}

std::string Text(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += line;
    return text;
}

TEST(EditScript, IsDtlsOnSmallCases) {
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"both empty", "", ""},
        {"all added", "", "a\nb\n"},
        {"all removed", "a\nb\n", ""},
        {"equal", "a\nb\n", "a\nb\n"},
        {"one line replaced", "a\nb\nc\n", "a\nB\nc\n"},
        {"one line removed", "a\nb\nc\n", "a\nc\n"},
        {"one line added", "a\nc\n", "a\nb\nc\n"},
        {"equal sizes, nothing shared", "a\nb\n", "c\nd\n"},
        {"equal sizes, swapped lines", "a\nb\n", "b\na\n"},
        {"shorter before", "a\nb\na\n", "b\na\nb\na\nb\n"},
        {"longer before", "b\na\nb\na\nb\n", "a\nb\na\n"},
        {"repeated lines shifted", "x\nx\ny\nx\nx\n", "x\ny\nx\nx\nx\n"},
        {"last line without a break", "a\nb", "a\nb\n"},
        {"only the break differs", "a\r\nb\r\n", "a\nb\n"},
        {"a lone CR does not split", "a\rb\nc\n", "a\nb\nc\n"},
        {"blank lines", "\n\n\na\n\n", "a\n\n\n"},
        {"head and tail around a change", Text({"h\n", "1\n", "2\n", "t\n"}),
         Text({"h\n", "2\n", "3\n", "1\n", "t\n"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDtlScript(c.before, c.after);
    }
}

// Lines drawn from a few different ones, so that they repeat and the search has choices.
std::string RandomText(std::mt19937& random, std::size_t lines, int kinds) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += "line " + std::to_string(random() % unsigned(kinds)) + "\n";
    return text;
}

// The new text as the old one edited: lines removed, added and changed here and there.
std::string Edited(std::mt19937& random, const std::string& text, int kinds, int percent) {
    std::string out;
    for (const auto line : SplitKeepingBreaks(text)) {
        const unsigned roll = random() % 100;
        if (roll < unsigned(percent) / 3) continue;
        if (roll < 2 * unsigned(percent) / 3)
            out += RandomText(random, 1 + random() % 3, kinds);
        else if (roll < unsigned(percent))
            out += RandomText(random, 1, kinds);
        else
            out += line;
    }
    return out;
}

TEST(EditScript, IsDtlsOnRandomTexts) {
    std::mt19937 random(20240517);
    for (int round = 0; round < 400; ++round) {
        const int kinds = 1 + int(random() % 8);
        // Mostly small texts, some of up to a few thousand lines.
        const std::size_t most = round % 40 == 0 ? 3000 : round % 4 == 0 ? 300 : 30;
        const std::size_t m = random() % (most + 1);
        const std::string before = RandomText(random, m, kinds);
        const std::string after = round % 2 == 0 ? Edited(random, before, kinds, 30)
                                                 : RandomText(random, random() % (most + 1), kinds);
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectDtlScript(before, after);
    }
}

// Lines that mostly differ make dtl give up its search after 2,000,000 points and start again
// from where its path got to, once or many times; each case is checked to do so. Round 999 of
// a search with delta 1000 ends on exactly 2,000,000 points, which is not yet past the limit.
TEST(EditScript, IsDtlsWhenTheSearchStartsAgain) {
    std::mt19937 random(7);
    const struct {
        const char* name;
        std::size_t m, n;
        int kinds;
    } cases[] = {
        {"equal sizes", 3000, 3000, 1000},
        {"before shorter", 2600, 3400, 1000},
        {"before longer", 3400, 2600, 1000},
        {"many times, lines repeating", 6000, 6000, 26},
        {"a round ending on the limit", 2000, 3000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = "same\n" + RandomText(random, c.m, c.kinds) + "end\n";
        const std::string after = "same\n" + RandomText(random, c.n, c.kinds) + "end\n";
        const FirstSearch search = SearchOf(SplitKeepingBreaks(before), SplitKeepingBreaks(after));
        ASSERT_TRUE(search.StartsAgain());
        if (search.delta == 1000) {
            ASSERT_GT(search.rounds, 1000u);
        }
        ExpectDtlScript(before, after);
    }
}

TEST(EditScript, RemovalsComeFirstWithinEachRunOfChanges) {
    using enum Edit;
    std::vector<Edit> script{Add, Remove, Add, Remove, Keep, Add, Keep, Remove, Add, Remove};
    PutRemovalsFirst(script);
    EXPECT_EQ(Steps(script), "--++=+=--+");
}

TEST(LineTable, HoldsTheLinesOfSplitKeepingBreaks) {
    for (const std::string text :
         {"", "\n", "a", "a\n", "a\r\nb", "a\r\nb\r\n", "\n\n", "a\rb\r", "a\n\nb\n\n\n"}) {
        SCOPED_TRACE(text);
        const LineTable<std::uint32_t> table(text);
        const Lines expected = SplitKeepingBreaks(text);
        ASSERT_EQ(table.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(table[i], expected[i]);
            EXPECT_EQ(table[i].data(), expected[i].data()) << "a copy, not the text's own bytes";
        }
    }
}

} // namespace
