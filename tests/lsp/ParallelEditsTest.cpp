// A large document's formatting answer found and written in parts on several threads: the same
// edits and the same bytes as the one-thread pass, wherever the parts are cut.
#include "lsp/ParallelEdits.h"

#include "LspClient.h"
#include "frontend/FormatInput.h"
#include "lsp/EditsJson.h"
#include "lsp/Parallel.h"
#include "lsp/ResultBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The golden inputs one after another, CR LF lines, until the text is about size bytes: real code
// whose formatting changes most blocks and keeps some lines.
std::string GoldenDocument(std::size_t size) {
    std::string block;
    for (const auto& entry : std::filesystem::directory_iterator(ZORVANE_GOLDEN_DIR)) {
        if (entry.path().extension() != ".input") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::istringstream lines(bytes.str());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            block += line + "\r\n";
        }
    }
    std::string text;
    while (text.size() < size) text += block;
    return text;
}

struct Answer {
    std::size_t size = 0;
    std::string bytes;
};

Answer InParts(std::string_view before, std::string_view after, const Mapper& mapper) {
    Answer answer;
    EditsJsonInParts(
        before, after, mapper, [&](std::size_t size) { answer.size = size; },
        [&](std::string_view piece) { answer.bytes.append(piece); });
    return answer;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

TEST(ParallelEdits, TheAnswerInPartsIsTheOneThreadAnswer) {
    const std::string golden = GoldenDocument(2'000'000);
    const std::string formatted = FormatInput(golden, FormatOptions{}, std::nullopt);
    // Every third line of a run of them taken out or doubled in the new text, so that blank runs
    // grow and shrink at the cuts too.
    std::string blanks = Replaced(formatted, "\r\n\r\n", "\r\n");
    blanks = Replaced(blanks, "END SUB\r\n", "END SUB\r\n\r\n\r\n");
    std::string oneMore = formatted;
    oneMore.insert(oneMore.size() / 2, "x = 1\r\n");
    struct Case {
        const char* what;
        std::string before, after;
        bool split; // whether the parts are more than one
    };
    const std::string accented = Replaced(golden, "PRINT", "PR\xC3\x8DNT \xF0\x9F\x98\x80");
    const Case cases[] = {
        {"formatted", golden, formatted, true},
        {"LF lines", Replaced(golden, "\r\n", "\n"), Replaced(formatted, "\r\n", "\n"), true},
        {"non-ASCII columns", accented, FormatInput(accented, FormatOptions{}, std::nullopt), true},
        {"blank runs moved", golden, blanks, true},
        {"no edits", formatted, formatted, false},
        {"every line changed", Replaced(golden, "\r\n", " \r\n") + "x\r\n", golden + "x\r\n",
         false},
        {"the non-blank lines do not pair", golden, oneMore, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const PositionEncoding encoding : {PositionEncoding::Utf16, PositionEncoding::Utf8}) {
            const Mapper mapper(c.before, encoding);
            const std::string oneThread = EditsJson(c.before, c.after, mapper);
            const Answer inParts = InParts(c.before, c.after, mapper);
            ASSERT_EQ(inParts.size, inParts.bytes.size());
            ASSERT_TRUE(inParts.bytes == oneThread);
        }
        const auto parts = PairedParts(c.before, c.after, WorkerCount() * 4);
        if (c.split) {
            EXPECT_GT(parts->size(), std::size_t{1});
        } else if (parts) {
            EXPECT_EQ(parts->size(), std::size_t{1});
        }
    }
}

// Each part's edits, one part after another, are the edits of the whole, and no part's edit
// meets the next part's.
TEST(ParallelEdits, ThePartsEditsAreTheWholesEdits) {
    const std::string golden = GoldenDocument(2'000'000);
    const std::string formatted = FormatInput(golden, FormatOptions{}, std::nullopt);
    const auto parts = PairedParts(golden, formatted, 64);
    ASSERT_TRUE(parts);
    ASSERT_GT(parts->size(), std::size_t{32});
    std::vector<LineEdit> joined;
    for (const LineEditMiddle& part : *parts)
        ForEachPairedLineEdit(golden, formatted, part, [&](const LineEditView& edit) {
            joined.push_back({edit.begin, edit.end, std::string(edit.text)});
        });
    const std::vector<LineEdit> whole = LineEdits(golden, formatted);
    ASSERT_EQ(joined.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
        ASSERT_EQ(joined[k].begin, whole[k].begin) << k;
        ASSERT_EQ(joined[k].end, whole[k].end) << k;
        ASSERT_EQ(joined[k].text, whole[k].text) << k;
    }
}

json DiagnosticsOf(LspClient& client) {
    client.server().PublishPendingDiagnostics();
    json last;
    for (const json& m : client.Take())
        if (m.value("method", "") == "textDocument/publishDiagnostics") last = m["params"];
    return last;
}

// The index of the lines and the structure report a large document's formatting made beside
// its pass are kept: the diagnostics after it, and after changes, are those of the same text
// opened afresh.
TEST(ParallelEdits, WhatTheLargePassKeepsIsTheDocumentsOwn) {
    const std::string uri = "file:///work/large.bas";
    std::string text = GoldenDocument(2'000'000) + "SUB Open\r\nIF x THEN\r\n";
    LspClient client;
    client.Initialize();
    client.Open(uri, text);
    const json answer = client.Request(
        "textDocument/formatting",
        {{"textDocument", {{"uri", uri}}}, {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
    EXPECT_TRUE(ApplyEdits(text, answer.at("result"), PositionEncoding::Utf16) ==
                FormatInput(text, FormatOptions{}, std::nullopt));
    const auto fresh = [&](const std::string& now) {
        LspClient other;
        other.Initialize();
        other.Open(uri, now);
        return DiagnosticsOf(other)["diagnostics"];
    };
    const json opened = DiagnosticsOf(client)["diagnostics"];
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened, fresh(text));
    // A block opened half way down and a line taken out near the end.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const json changes = json::array({{{"range",
                                        {{"start", {{"line", lines / 2}, {"character", 0}}},
                                         {"end", {{"line", lines / 2}, {"character", 0}}}}},
                                       {"text", "FOR i = 1 TO 2\r\n"}},
                                      {{"range",
                                        {{"start", {{"line", lines - 10}, {"character", 0}}},
                                         {"end", {{"line", lines - 9}, {"character", 0}}}}},
                                       {"text", ""}}});
    client.Notify("textDocument/didChange",
                  {{"textDocument", {{"uri", uri}, {"version", 2}}}, {"contentChanges", changes}});
    const std::vector<std::size_t> starts = LineIndex(text).Starts();
    text.insert(starts[lines / 2], "FOR i = 1 TO 2\r\n");
    const std::vector<std::size_t> moved = LineIndex(text).Starts();
    text.erase(moved[lines - 10], moved[lines - 9] - moved[lines - 10]);
    EXPECT_EQ(DiagnosticsOf(client)["diagnostics"], fresh(text));
}

// A result is its pieces in order wherever its memory became ready: before the first piece,
// between two, after the last or never (then the pass makes it once the pieces held apart are a
// few MB), and whether it fits that memory or outgrows it.
TEST(ParallelEdits, AResultBufferHoldsThePiecesInOrder) {
    for (const std::size_t unit : {std::size_t{1}, std::size_t{5'000}}) {
        std::vector<std::string> pieces;
        std::string whole;
        for (int k = 0; k < 40; ++k) {
            pieces.push_back(
                std::string(unit * static_cast<std::size_t>(k * 37 % 101), char('a' + k % 26)));
            whole += pieces.back();
        }
        for (const std::size_t prepared : {std::size_t{0}, whole.size() / 3, whole.size() * 2}) {
            // 40: never, the pass being done first.
            for (const std::size_t readyAt : {0, 1, 7, 20, 39, 40}) {
                SCOPED_TRACE(std::to_string(unit) + " " + std::to_string(prepared) +
                             " ready before piece " + std::to_string(readyAt));
                ResultBuffer result(prepared);
                for (std::size_t k = 0; k < pieces.size(); ++k) {
                    if (k == readyAt) result.Prepare();
                    result.Append(pieces[k]);
                }
                result.Prepare();
                EXPECT_TRUE(result.Take() == whole);
            }
        }
    }
}

// Work that throws on another thread stops the rest and is thrown to the caller, which then
// reports it as it would its own.
TEST(ParallelEdits, AnExceptionOnAThreadComesBackToTheCaller) {
    EXPECT_THROW(ParallelFor(100,
                             [](std::size_t k) {
                                 if (k == 37) throw std::length_error("too long");
                             }),
                 std::length_error);
    std::string taken;
    EXPECT_THROW(ParallelInOrder(
                     50, 4,
                     [](std::size_t k, std::string& out) {
                         if (k == 20) throw std::runtime_error("failed");
                         out = std::to_string(k) + ",";
                     },
                     [&](std::string& piece) { taken += piece; }),
                 std::runtime_error);
    EXPECT_EQ(taken.substr(0, 6), "0,1,2,");
    std::string all;
    ParallelInOrder(
        300, 3, [](std::size_t k, std::string& out) { out += std::to_string(k) + ","; },
        [&](std::string& piece) { all += piece; });
    std::string expected;
    for (int k = 0; k < 300; ++k) expected += std::to_string(k) + ",";
    EXPECT_EQ(all, expected);
}

} // namespace
