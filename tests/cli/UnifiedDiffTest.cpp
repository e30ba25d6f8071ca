// The diff of --diff handed on in pieces: the same bytes as built whole, and a diff that patch
// applies.
#include "cli/UnifiedDiff.h"
#include "cli/PairedDiff.h"
#include "tests/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each piece is copied, as the view need not outlive the call. The sink accepts everything, so
// UnifiedDiffTo has to report success.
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
    // Lines keep their line feed. The diff must end with one, as the split relies on finding it
    // for each line.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t end = diff.find('\n', at);
        lines.push_back(diff.substr(at, end - at + 1));
        at = end + 1;
    }
    std::vector<std::string_view> old;
    for (std::size_t at = 0; at < before.size();) {
        // A last line without a break has no line feed to find; the minimum then ends it at the
        // last byte. For "a\nb" the second search fails, end becomes 2 and the line is "b".
        const std::size_t end = std::min(before.find('\n', at), before.size() - 1);
        old.push_back(before.substr(at, end - at + 1));
        at = end + 1;
    }
    std::string out;
    std::size_t next = 0; // the next line of before not yet copied
    // Starts behind the --- and +++ lines. An empty diff skips the loop, and before is returned as
    // it is.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with("@@ -")) {
            // Hunk headers count lines from 1, next counts from 0: "@@ -4,7" means that three
            // lines are copied first. With a count of 0 the number names the line after which text
            // is added, so "@@ -3,0" copies three lines without the subtraction.
            std::size_t start = std::stoul(std::string(line.substr(4)));
            const std::size_t comma = line.find(',');
            // The comma has to come before the first space after the number, or it belongs to the
            // new side: in "@@ -1 +1,2 @@" it is at 8 and the space at 5. Without a comma the
            // comparison is false, and substr is not called with a position out of range.
            const bool empty = comma < line.find(' ', 4) && line.substr(comma, 3) == ",0 ";
            if (!empty) --start;
            for (; next < start; ++next) out += old.at(next);
            continue;
        }
        std::string text(line.substr(1));
        // The marker speaks of the line before it: that line loses its line feed, and the marker
        // itself is skipped.
        if (i + 1 < lines.size() && lines[i + 1] == "\\ No newline at end of file\n") {
            text.pop_back();
            ++i;
        }
        if (line[0] == '+') {
            out += text;
            continue;
        }
        // at throws when the diff runs past the end of before. Breaks are compared too, so a CR
        // lost in the diff is noticed.
        EXPECT_EQ(old.at(next), text) << "line " << next + 1 << " of before";
        if (line[0] == ' ') out += text;
        ++next;
    }
    // What follows the last hunk is unchanged and appears in no diff line.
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
    // The sample pair is there even when the folder holds no .input file, so one pair alone proves
    // nothing found.
    EXPECT_GT(pairs.size(), 1u) << "no golden cases found";
    for (const auto& [source, golden] : pairs) {
        SCOPED_TRACE(source.filename().string());
        const std::string input = ReadBytes(source), formatted = ReadBytes(golden);
        ASSERT_FALSE(formatted.empty());
        const std::string streamed = Joined(Pieces(input, formatted));
        // Equality shows that both functions agree, and Apply, which shares no code with them,
        // that what they agree on is right.
        EXPECT_EQ(streamed, UnifiedDiff("f.bas", input, formatted));
        EXPECT_TRUE(streamed.starts_with("--- f.bas\n+++ f.bas\n@@ -1"));
        EXPECT_EQ(Apply(input, streamed), formatted);
    }
}

TEST(UnifiedDiff, EqualTextsGiveNoPiece) {
    // Equal texts must not even give the two header lines.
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
    // The loop leaves out the last piece, which may be of any size; three pieces give it at least
    // two to check.
    ASSERT_GE(pieces.size(), 3u);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(pieces[i].size(), kDiffPieceSize);
        // The longest diff line is a removed one: sign, 3 spaces, 4 digits, 200 x and CR LF, 210
        // bytes in all. A piece that goes out as soon as it reaches the size was at most one byte
        // short before its last line, so it stays below size + 210.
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
        // The expected piece is the bare line without its sign, so the - or + must have gone out
        // earlier. rest.substr(0, 1) is the line feed in the middle case and empty for the last
        // line, whose break comes later with the marker.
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
    // The text is the one that gives at least three pieces above, so a second call would come if
    // the refusal were ignored.
    EXPECT_FALSE(UnifiedDiffTo("f.bas", before, after, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

// The paired diff of --diff, with the added lines held or the new text made a second time.
std::string Paired(std::string_view before, std::string_view after, bool hold = true) {
    // Counts how often the new text is produced, the costly part that holding the added lines is
    // meant to save.
    int made = 0;
    const MakeText make = [&](const FormatSink& sink) {
        ++made;
        // In pieces of 7 bytes, so that lines are cut across pieces.
        for (std::size_t at = 0; at < after.size(); at += 7)
            if (!sink(after.substr(at, 7))) return false;
        return true;
    };
    // The 0 leaves no room for held lines, so WriteTo has to call make again. Both ways must give
    // the same bytes, which callers check by comparing Paired with hold true and false.
    const PairedDiff diff = hold ? PairedDiff(before, make) : PairedDiff(before, make, 0);
    // Whether anything changed has to be known before a byte of the diff is written.
    EXPECT_EQ(diff.Changed(), before != after);
    std::string out;
    EXPECT_TRUE(diff.WriteTo("f.bas", [&](std::string_view piece) {
        out.append(piece);
        return true;
    }));
    // Held, the new text is made once; else at most once more.
    EXPECT_LE(made, hold && diff.Paired() ? 1 : 2);
    return out;
}

// The lines of before a diff removes and of after it adds, non-blank ones only.
std::set<std::pair<char, std::size_t>> ChangedNonBlankLines(std::string_view diff) {
    std::set<std::pair<char, std::size_t>> changed;
    // a is the line number in before and b the one in after, both counted from 1 as in the hunk
    // headers.
    std::size_t a = 0, b = 0;
    // Skips the --- and +++ lines, which would otherwise count as a removed and an added line. For
    // an empty diff find gives npos, adding 1 wraps to 0, and the loop does not run.
    for (std::size_t at = diff.find("\n@@") + 1; at < diff.size();) {
        const std::size_t end = diff.find('\n', at) + 1;
        const std::string_view line = diff.substr(at, end - at);
        at = end;
        if (line.starts_with("@@ -")) {
            a = std::stoul(std::string(line.substr(4)));
            b = std::stoul(std::string(line.substr(line.find('+') + 1)));
            continue;
        }
        // The search starts behind the sign, so "-\n" and "+ \t\r\n" are blank.
        const bool blank = line.find_first_not_of(" \t\r\n", 1) == std::string_view::npos;
        if (line[0] == '-' && !blank) changed.insert({'-', a});
        if (line[0] == '+' && !blank) changed.insert({'+', b});
        // Removed and context lines advance a, added and context lines advance b, the marker for a
        // missing line break neither. In "@@ -1,5 +1,3 @@" with "-  a", two removed blanks and
        // "+a", the set gets ('-', 1) and ('+', 1), and the next line is 4 of before and 2 of
        // after.
        if (line[0] != '+' && line[0] != '\\') ++a;
        if (line[0] != '-' && line[0] != '\\') ++b;
    }
    return changed;
}

// On whole files the pairing changes no non-blank line the smallest diff keeps: only where
// blank lines move from one side of a line to the other may the two differ.
TEST(PairedDiff, EveryGoldenPairAppliesAndChangesNoLineTheSmallestDiffKeeps) {
    for (const auto& [source, golden] : GoldenPairs()) {
        SCOPED_TRACE(source.filename().string());
        const std::string input = ReadBytes(source), formatted = ReadBytes(golden);
        const std::string paired = Paired(input, formatted);
        // Three ways to the same diff: added lines held, text made again, and the function that
        // takes both texts whole.
        EXPECT_EQ(Paired(input, formatted, false), paired);
        EXPECT_EQ(PairedUnifiedDiff("f.bas", input, formatted), paired);
        EXPECT_EQ(Apply(input, paired), formatted);
        // The check runs one way: each non-blank line changed in the paired diff must be changed
        // in the smallest one too. Blank lines are left out, as the two may place them
        // differently.
        const auto smallest = ChangedNonBlankLines(UnifiedDiff("f.bas", input, formatted));
        for (const auto& line : ChangedNonBlankLines(paired))
            EXPECT_TRUE(smallest.contains(line)) << line.first << line.second;
    }
}

TEST(PairedDiff, GivesTheSmallestDiffWhereItIsPlain) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    const std::string block = "SUB a\nx=1\nEND SUB\n";
    // The case of lines far apart repeats the same block, and only the second SUB line is indented
    // wrongly; the pairing must not confuse it with the first. The case of 300 spaces has an
    // indentation longer than a short fixed run.
    const std::vector<Case> cases = {
        {"indentation only", "SUB a\nx=1\n  y=2\nEND SUB\n", "SUB a\n   x=1\n   y=2\nEND SUB\n"},
        {"indentation by tabs, and a change in the middle", "SUB a\n\t\tx=1 'c\nEND SUB\n",
         "SUB a\n   x=1   ' c\nEND SUB\n"},
        {"more than 200 spaces", "a\nb\n", "a\n" + std::string(300, ' ') + "b\n"},
        {"a blank line with spaces emptied", "a\n   \r\nb\n", "a\n\r\nb\n"},
        {"blank lines gone at the end", "a\n  b\n\n\n", "a\n  b\n"},
        {"blank lines gone at the start", "\n\na\n", "a\n"},
        {"a last line without break", "a\n  b", "a\nb"},
        {"a last line gets a break", "a\nb", "a\nb\n"},
        {"the same lines far apart change", block + std::string(20, '\n') + "  " + block,
         block + std::string(20, '\n') + block},
        {"the text is cut short", "a\nb\n\n", "a\nb\n"},
        {"mixed blank runs", "a\n \n\n\t\n\nb\n", "a\n\n\nb\n"},
        {"unchanged", block, block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string paired = Paired(c.before, c.after);
        // Here the paired diff has to match byte for byte, not just apply.
        EXPECT_EQ(paired, UnifiedDiff("f.bas", c.before, c.after));
        EXPECT_EQ(Paired(c.before, c.after, false), paired);
        EXPECT_EQ(Apply(c.before, paired), c.after);
    }
}

// Blank lines that come or go are shown beside the changed line they come with, so that the
// change reads as one; where non-blank lines do not pair, the smallest diff is taken.
TEST(PairedDiff, PutsBlankLinesBesideTheChangeAndFallsBackWhereLinesDoNotPair) {
    struct Case {
        const char* name;
        std::string before, after, hunk;
    };
    // In the first case three blank lines shrink to one: the two removed ones stand next to "-  a"
    // and the third is kept as context. In the second the change follows the blanks, so the first
    // blank is kept and the two removed ones stand next to "-  b". The last two cases have an x
    // without a partner, which rules out pairing.
    const std::vector<Case> cases = {
        {"blank lines gone after a changed line", "  a\n\n\n\nb\n", "a\n\nb\n",
         "@@ -1,5 +1,3 @@\n-  a\n-\n-\n+a\n \n b\n"},
        {"blank lines gone before a changed line", "a\n\n\n\n  b\n", "a\n\nb\n",
         "@@ -1,5 +1,3 @@\n a\n \n-\n-\n-  b\n+b\n"},
        {"blank lines come before a kept line", "  a\nb\n", "a\n\n\nb\n",
         "@@ -1,2 +1,4 @@\n-  a\n+a\n+\n+\n b\n"},
        {"a line more", "a\nb\n", "a\nx\nb\n", "@@ -1,2 +1,3 @@\n a\n+x\n b\n"},
        {"a line less", "a\nx\nb\n", "a\nb\n", "@@ -1,3 +1,2 @@\n a\n-x\n b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string paired = Paired(c.before, c.after);
        // The hunk is compared as text because several diffs would apply equally well, and only
        // the placing of the blank lines tells them apart.
        EXPECT_EQ(paired, "--- f.bas\n+++ f.bas\n" + c.hunk);
        EXPECT_EQ(Paired(c.before, c.after, false), paired);
        EXPECT_EQ(Apply(c.before, paired), c.after);
    }
}

TEST(PairedDiff, LargeDiffsAreTheSameHeldOrMadeAgain) {
    std::string before, after;
    // No blank lines move here, so the paired diff must equal the smallest one. The new text is
    // over 800,000 bytes and reaches PairedDiff in pieces of 7, more than 117,000 calls for each
    // making.
    EveryFourthLineIndented(before, after);
    const std::string paired = Paired(before, after);
    EXPECT_EQ(paired, UnifiedDiff("f.bas", before, after));
    EXPECT_EQ(Paired(before, after, false), paired);
}

} // namespace
