// A document's text taken out of its message before the parse: the same text a JSON parse
// gives, and only where the server takes it as a document's text.
#include "lsp/LongTexts.h"
#include "LspClient.h"
#include "frontend/FormatInput.h"
#include "lsp/JsonText.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

std::optional<std::string> Parsed(const std::string& inside) {
    const json value = json::parse("\"" + inside + "\"", nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value.get<std::string>();
}

TEST(LongTexts, DecodesEveryStringAsTheJsonParserDoes) {
    const std::vector<std::string> insides = {
        "plain text, CR LF\\r\\n",
        "\\\" \\\\ \\/ \\b \\f \\n \\r \\t",
        "\\u00e9 \\u20AC \\ud83d\\ude00",
        "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        "a lone high surrogate \\ud83d",
        "a lone low surrogate \\ude00",
        "a high surrogate before no low one \\ud83d\\u0041",
        "bad hex \\u12g4",
        "cut short \\u12",
        "an unknown escape \\x41",
        "a backslash at the end \\",
        "a raw control byte \x01",
        "a raw tab \t",
        "a stray continuation byte \x80",
        "an overlong form \xC0\xAF",
        "a surrogate in UTF-8 \xED\xA0\x80",
        "a sequence cut short \xE2\x82",
        "past U+10FFFF \xF4\x90\x80\x80",
        "",
    };
    for (const std::string& inside : insides) {
        SCOPED_TRACE(inside);
        EXPECT_EQ(DecodeJsonString(inside), Parsed(inside));
    }
}

std::string Message(const std::string& method, const json& params) {
    return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
}

TEST(LongTexts, TakesOnlyTheLongTextsOfDocumentsOpenedOrChanged) {
    const std::string text = std::string(70'000, 'x') + "\r\n\t\"\\\xC3\xA9";
    const std::string mark = "\\u0000mark-";
    const json open = {{"textDocument", {{"uri", "file:///a.bas"}, {"text", text}}}};
    const auto taken = TakeLongTexts(Message("textDocument/didOpen", open), mark);
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->texts, std::vector<std::string>{text});
    const json rest = json::parse(taken->body);
    EXPECT_EQ(rest["params"]["textDocument"]["text"], std::string("\0mark-0", 7));
    EXPECT_EQ(rest["params"]["textDocument"]["uri"], "file:///a.bas");

    const json changes = {
        {"textDocument", {{"uri", "file:///a.bas"}}},
        {"contentChanges", json::array({{{"text", text + "1"}},
                                        {{"text", "short"}},
                                        {{"range", json::object()}, {"text", text + "2"}}})}};
    const auto both = TakeLongTexts(Message("textDocument/didChange", changes), mark);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->texts, (std::vector<std::string>{text + "1", text + "2"}));
    EXPECT_EQ(json::parse(both->body)["params"]["contentChanges"][1]["text"], "short");

    // Another method, another key, a short text, a message that is no JSON: left to the parse.
    EXPECT_FALSE(TakeLongTexts(Message("textDocument/formatting", open), mark));
    EXPECT_FALSE(TakeLongTexts(
        Message("textDocument/didOpen", {{"textDocument", {{"uri", text}, {"text", "x"}}}}), mark));
    EXPECT_FALSE(TakeLongTexts(Message("textDocument/didOpen", open) + "}", mark));
    EXPECT_FALSE(TakeLongTexts(std::string(100, '[') + Message("textDocument/didOpen", open) +
                                   std::string(100, ']'),
                               mark));
}

// A text of several MB is decoded in stretches on several threads, cut before \n escapes: the
// same text as the parse, with every kind of escape and character on both sides of the cuts, an
// escaped backslash before an n that is no cut, and the first refusal wherever it falls.
TEST(LongTexts, ATextDecodedInStretchesIsTheParsersText) {
    const std::string line =
        "x$ = \\\"\\\\n\\\" \\t \\u00e9 \\ud83d\\ude00 \xC3\xA9\xF0\x9F\x98\x80\\\"\\r\\n";
    std::string inside;
    for (int k = 0; inside.size() < 6'000'000; ++k)
        inside += k % 7 == 0 ? std::string(k % 50, '\\') + std::string(k % 50, '\\') + "\\n" : line;
    const std::string mark = "\\u0000mark-";
    const auto message = [](const std::string& texts) {
        return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":)"
               R"({"uri":"file:///a.bas"},"contentChanges":[)" +
               texts + "]}}";
    };
    const std::vector<std::string> taken = {inside, inside.substr(0, 3'000'000) + "\\n",
                                            std::string(3'000'000, 'x')};
    std::string texts;
    for (const std::string& text : taken) texts += R"({"text":")" + text + "\"},";
    texts += R"({"text":"short"})";
    const auto all = TakeLongTexts(message(texts), mark);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->texts.size(), taken.size());
    for (std::size_t k = 0; k < taken.size(); ++k)
        ASSERT_TRUE(all->texts[k] == Parsed(taken[k])) << k;
    EXPECT_EQ(json::parse(all->body)["params"]["contentChanges"][3]["text"], "short");

    // A refusal anywhere, and a text that never ends, leave the message to the parse.
    for (const std::size_t at : {std::size_t{100}, std::size_t{2'500'000}, inside.size() - 10}) {
        std::string bad = inside;
        bad.insert(bad.rfind("\\r\\n", at), "\\x");
        EXPECT_FALSE(TakeLongTexts(message(R"({"text":")" + bad + "\"}"), mark)) << at;
    }
    EXPECT_FALSE(TakeLongTexts(message(R"({"text":")" + inside), mark));
}

// The server formats a long document it was sent, escapes and all, as the command line does.
TEST(LongTexts, AServerGivesALongDocumentTheCommandLinesFormatting) {
    std::string text;
    while (text.size() < 1'200'000)
        text += "SUB a\r\nx$ = \"\\\t\xC3\xA9\xF0\x9F\x98\x80\"\r\n  y = 1 '   c\r\nEND SUB\r\n";
    LspClient client;
    client.Initialize();
    client.Open("file:///work/long.bas", text);
    const json answer = client.Request("textDocument/formatting",
                                       {{"textDocument", {{"uri", "file:///work/long.bas"}}},
                                        {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
    EXPECT_EQ(ApplyEdits(text, answer.at("result"), PositionEncoding::Utf16),
              FormatInput(text, FormatOptions{}, std::nullopt));
}

// Past 16 MB of result the answer is written in pieces after its size, from edits found once: a
// line's indentation, a comment respaced, a blank run taken out and one put in, among lines that
// stay.
TEST(LongTexts, AnAnswerWrittenInPiecesIsTheCommandLinesFormatting) {
    std::string stays;
    while (stays.size() < 4'000'000) stays += "SUB b\r\n   x = 1\r\nEND SUB\r\n";
    stays = FormatInput(stays, FormatOptions{}, std::nullopt);
    std::string text;
    for (int k = 0; k < 5; ++k)
        text +=
            "SUB a\r\n\r\n\r\nx$ = \"\xC3\xA9\"\r\n  y = 1 '   c\r\nEND SUB\r\nz = 2\r\n" + stays;
    LspClient client;
    client.Initialize();
    client.Open("file:///work/long.bas", text);
    const json answer = client.Request("textDocument/formatting",
                                       {{"textDocument", {{"uri", "file:///work/long.bas"}}},
                                        {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
    const std::string formatted = FormatInput(text, FormatOptions{}, std::nullopt);
    ASSERT_GE(formatted.size(), std::size_t{16} << 20);
    EXPECT_TRUE(ApplyEdits(text, answer.at("result"), PositionEncoding::Utf16) == formatted);
}

// The run of bytes a JSON string holds as they are ends at the first byte that is not one, found
// eight bytes at a time: every place in a word, every kind of byte that ends it, from every start.
TEST(LongTexts, APlainRunEndsAtItsFirstOtherByte) {
    const char bytes[] = {'a', ' ', '~', '\x1F', '\x7F', '"', '\\', '\x80', '\xFF', '\0', '\n'};
    const auto plain = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
    };
    std::mt19937 random(8);
    for (int run = 0; run < 3000; ++run) {
        std::string text(random() % 40, 'x');
        for (char& c : text)
            if (random() % 6 == 0) c = bytes[random() % std::size(bytes)];
        for (std::size_t from = 0; from <= text.size(); ++from) {
            std::size_t end = from;
            while (end < text.size() && plain(text[end])) ++end;
            ASSERT_EQ(JsonPlainRunEnd(text, from), end)
                << ::testing::PrintToString(text) << " " << from;
        }
    }
}

} // namespace
