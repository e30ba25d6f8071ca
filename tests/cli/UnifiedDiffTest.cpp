// The diff of --diff handed on in pieces: the same bytes as built whole, and a diff that patch
// applies.
#include "cli/UnifiedDiff.h"
#include "tests/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Pieces(std::string_view before, std::string_view after) {
    std::vector<std::string> pieces;
    EXPECT_TRUE(UnifiedDiffTo("f.bas", before, after, [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    }));
    return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
    std::string whole;
    for (const auto& piece : pieces) whole += piece;
    return whole;
}

// Applies a unified diff as patch does, checking every context and removed line against before.
std::string Apply(std::string_view before, std::string_view diff) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t end = diff.find('\n', at);
        lines.push_back(diff.substr(at, end - at + 1));
        at = end + 1;
    }
    std::vector<std::string_view> old;
    for (std::size_t at = 0; at < before.size();) {
        const std::size_t end = std::min(before.find('\n', at), before.size() - 1);
        old.push_back(before.substr(at, end - at + 1));
        at = end + 1;
    }
    std::string out;
    std::size_t next = 0; // the next line of before not yet copied
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with("@@ -")) {
            std::size_t start = std::stoul(std::string(line.substr(4)));
            const std::size_t comma = line.find(',');
            const bool empty = comma < line.find(' ', 4) && line.substr(comma, 3) == ",0 ";
            if (!empty) --start;
            for (; next < start; ++next) out += old.at(next);
            continue;
        }
        std::string text(line.substr(1));
        if (i + 1 < lines.size() && lines[i + 1] == "\\ No newline at end of file\n") {
            text.pop_back();
            ++i;
        }
        if (line[0] == '+') {
            out += text;
            continue;
        }
        EXPECT_EQ(old.at(next), text) << "line " << next + 1 << " of before";
        if (line[0] == ' ') out += text;
        ++next;
    }
    for (; next < old.size(); ++next) out += old[next];
    return out;
}

// Each golden input with the golden it formats to, the start-up sample among them.
std::vector<std::pair<fs::path, fs::path>> GoldenPairs() {
    const fs::path folder = ZORVANE_GOLDEN_DIR;
    std::vector<std::pair<fs::path, fs::path>> pairs{{ZORVANE_SAMPLE, folder / "sample.golden"}};
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".input")
            pairs.emplace_back(entry.path(), fs::path(entry.path()).replace_extension(".golden"));
    return pairs;
}

TEST(UnifiedDiff, EveryGoldenPairStreamsTheWholeDiffAndAppliesToItsGolden) {
    const auto pairs = GoldenPairs();
    EXPECT_GT(pairs.size(), 1u) << "no golden cases found";
    for (const auto& [source, golden] : pairs) {
        SCOPED_TRACE(source.filename().string());
        const std::string input = ReadBytes(source), formatted = ReadBytes(golden);
        ASSERT_FALSE(formatted.empty());
        const std::string streamed = Joined(Pieces(input, formatted));
        EXPECT_EQ(streamed, UnifiedDiff("f.bas", input, formatted));
        EXPECT_TRUE(streamed.starts_with("--- f.bas\n+++ f.bas\n@@ -1"));
        EXPECT_EQ(Apply(input, streamed), formatted);
    }
}

TEST(UnifiedDiff, EqualTextsGiveNoPiece) {
    EXPECT_TRUE(Pieces("a\nb\n", "a\nb\n").empty());
    EXPECT_TRUE(Pieces("", "").empty());
}

// Every fourth of 4,000 lines of 200 bytes changes: about a megabyte of diff.
void EveryFourthLineIndented(std::string& before, std::string& after) {
    for (int i = 0; i < 4000; ++i) {
        const std::string line = std::to_string(i) + std::string(200, 'x') + "\r\n";
        before += (i % 4 == 0 ? "   " : "") + line;
        after += line;
    }
}

TEST(UnifiedDiff, ALargeDiffGoesOutInPiecesOfAboutThePieceSize) {
    std::string before, after;
    EveryFourthLineIndented(before, after);
    const auto pieces = Pieces(before, after);
    ASSERT_GE(pieces.size(), 3u);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(pieces[i].size(), kDiffPieceSize);
        EXPECT_LT(pieces[i].size(), kDiffPieceSize + 210) << "more than one line past the size";
        EXPECT_TRUE(pieces[i].ends_with('\n'));
    }
    const std::string streamed = Joined(pieces);
    EXPECT_EQ(streamed, UnifiedDiff("f.bas", before, after));
    EXPECT_EQ(Apply(before, streamed), after);
}

// A line longer than a piece goes in a piece of its own, also as the last line without a break.
TEST(UnifiedDiff, ALineLongerThanAPieceGoesWhole) {
    const std::string longLine = "x = \"" + std::string(kDiffPieceSize * 3, 'y') + "\"";
    for (const bool lastLine : {false, true}) {
        SCOPED_TRACE(lastLine ? "the last line, without a break" : "a line in the middle");
        const std::string rest = lastLine ? "" : "\nEND SUB\n";
        const std::string before = "SUB a\n  " + longLine + rest;
        const std::string after = "SUB a\n" + longLine + rest;
        const auto pieces = Pieces(before, after);
        EXPECT_EQ(std::count(pieces.begin(), pieces.end(), "  " + longLine + rest.substr(0, 1)), 1);
        EXPECT_EQ(std::count(pieces.begin(), pieces.end(), longLine + rest.substr(0, 1)), 1);
        const std::string streamed = Joined(pieces);
        EXPECT_EQ(streamed, UnifiedDiff("f.bas", before, after));
        EXPECT_EQ(streamed.ends_with("\n\\ No newline at end of file\n"), lastLine);
        EXPECT_EQ(Apply(before, streamed), after);
    }
}

TEST(UnifiedDiff, ASinkThatRefusesEndsTheDiff) {
    std::string before, after;
    EveryFourthLineIndented(before, after);
    int calls = 0;
    EXPECT_FALSE(UnifiedDiffTo("f.bas", before, after, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

} // namespace
