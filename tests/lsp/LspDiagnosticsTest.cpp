// Diagnostics: the structure report of each open document, cleared when its blocks balance.
#include "LspClient.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr const char* kUri = "file:///work/doc.bas";

std::vector<json> Published(LspClient& client) {
    client.server().PublishPendingDiagnostics();
    std::vector<json> found;
    for (const json& m : client.Take())
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            found.push_back(m["params"]);
    return found;
}

TEST(LspDiagnostics, StructureReportAfterOpenAndChange) {
    LspClient client;
    client.Initialize();
    client.Open(kUri, "x = 1\n' \xF0\x9F\x98\x80 NEXT\nNEXT\n");
    EXPECT_TRUE(client.server().DiagnosticsPending());
    auto sent = Published(client);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["uri"], kUri);
    ASSERT_EQ(sent[0]["diagnostics"].size(), 1u);
    const json& diagnostic = sent[0]["diagnostics"][0];
    EXPECT_EQ(diagnostic["severity"], 3);
    EXPECT_EQ(diagnostic["source"], "zorvane-format");
    EXPECT_EQ(diagnostic["range"]["start"]["line"], 2);
    EXPECT_EQ(diagnostic["range"]["end"]["character"], 4);
    EXPECT_NE(diagnostic["message"].get<std::string>().find("NEXT at line 3"), std::string::npos);

    // Several changes in a row give one publication with the last text; balanced: empty.
    for (const char* text : {"FOR i = 1 TO 2\n", "FOR i = 1 TO 2\nNEXT\n"})
        client.Notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                                                 {"contentChanges", {{{"text", text}}}}});
    sent = Published(client);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["diagnostics"], json::array());
    EXPECT_FALSE(client.server().DiagnosticsPending());
}

// The hint stands on the client's line and quotes it, whichever breaks end the lines before it:
// a lone CR is a line to the client, not to the engine.
TEST(LspDiagnostics, AHintStandsOnAndQuotesTheClientsLine) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", "a = \"\xC3\xBC\"\ny = 2\nSUB a\nz = 3\nEND SUB\nNEXT ' \xF0\x9F\x98\x80\n"},
        {"CR LF",
         "a = \"\xC3\xBC\"\r\ny = 2\r\nSUB a\r\nz = 3\r\nEND SUB\r\nNEXT ' \xF0\x9F\x98\x80\r\n"},
        {"a lone CR", "a = \"\xC3\xBC\"\ry = 2\nSUB a\nz = 3\nEND SUB\nNEXT ' \xF0\x9F\x98\x80\n"},
        {"a lone CR in a CR LF file",
         "a = \"\xC3\xBC\"\ry = 2\r\nSUB a\r\nz = 3\r\nEND SUB\r\nNEXT ' \xF0\x9F\x98\x80\r\n"},
    };
    for (const auto& c : cases) {
        for (const bool utf8 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (utf8 ? ", UTF-8" : ", UTF-16"));
            LspClient client;
            client.Initialize(
                {{"capabilities",
                  {{"general", {{"positionEncodings", {utf8 ? "utf-8" : "utf-16"}}}}}}});
            client.Open(kUri, c.text);
            const auto sent = Published(client);
            ASSERT_EQ(sent.size(), 1u);
            ASSERT_EQ(sent[0]["diagnostics"].size(), 1u) << sent[0].dump();
            const json& diagnostic = sent[0]["diagnostics"][0];
            EXPECT_EQ(diagnostic["range"]["start"], json({{"line", 5}, {"character", 0}}));
            EXPECT_EQ(diagnostic["range"]["end"],
                      json({{"line", 5}, {"character", utf8 ? 11 : 9}}));
            const std::string message = diagnostic["message"];
            EXPECT_TRUE(message.starts_with("NEXT at line 6 closes nothing")) << message;
        }
    }
}

// Every line a hint quotes is the client's: a lone CR reads as the LF the client takes it for.
TEST(LspDiagnostics, EveryLineAHintQuotesIsTheClients) {
    std::string message[2];
    for (const char* first : {"\r", "\n"}) {
        LspClient client;
        client.Initialize();
        client.Open(kUri, std::string("x = 1") + first +
                              "y = 2\nSUB a\nIF x THEN\nFOR i = 1 TO 3\nELSE\nEND IF\nEND SUB\n");
        const auto sent = Published(client);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0]["diagnostics"].size(), 1u) << sent[0].dump();
        EXPECT_EQ(sent[0]["diagnostics"][0]["range"]["start"]["line"], 4);
        message[*first == '\r'] = sent[0]["diagnostics"][0]["message"];
    }
    EXPECT_TRUE(message[1].starts_with(
        "FOR at line 5 is still open at the ELSE of line 6, which belongs to the IF of line 4"))
        << message[1];
    EXPECT_EQ(message[1], message[0]);
}

// The protocol position of a byte offset of an ASCII text: a line ends at CR LF, LF or a lone CR.
json PositionOf(const std::string& text, std::size_t offset) {
    std::size_t line = 0, start = 0;
    for (std::size_t k = 0; k < offset; ++k)
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'))) {
            ++line;
            start = k + 1;
        }
    return {{"line", line}, {"character", offset - start}};
}

// Diagnostics kept through range changes are those of the changed text opened anew, and so is
// the formatting answer: changes that add and take away lines, break and join them (a lone CR
// among them), unbalance a block and mend it again.
TEST(LspDiagnostics, KeptThroughChangesAsOpenedAnew) {
    const char* const lines[] = {
        "SUB a\r\n", "END SUB\r\n", "IF x THEN\r\n", "END IF\r\n", "FOR i = 1 TO 2\r\n",
        "NEXT\r\n",  "x = 1 _\r\n", "\r\n",          "y = 2\r",    "IF unbalanced THEN\r\n",
        "' note\n"};
    std::mt19937 random(30);
    const auto line = [&] { return std::string(lines[random() % std::size(lines)]); };
    std::string text;
    for (int k = 0; k < 3000; ++k) text += line();
    const json formatting = {{"textDocument", {{"uri", kUri}}},
                             {"options", {{"tabSize", 4}, {"insertSpaces", true}}}};
    // Here the report comes from the walk of the first formatting, before any is published.
    LspClient kept;
    kept.Initialize();
    kept.Open(kUri, text);
    kept.Request("textDocument/formatting", formatting);
    Published(kept);
    for (int change = 0; change < 40; ++change) {
        // No position stands between the CR and the LF of a line's break.
        const auto place = [&](std::size_t at) {
            return at > 0 && at < text.size() && text[at - 1] == '\r' && text[at] == '\n' ? at - 1
                                                                                          : at;
        };
        const std::size_t begin = place(random() % (text.size() + 1));
        const std::size_t end =
            std::max(begin, place(std::min(text.size(), begin + random() % 40)));
        std::string inserted;
        for (int k = random() % 3; k > 0; --k) inserted += line();
        if (random() % 4 == 0) inserted = "\r";
        const json range = {{"start", PositionOf(text, begin)}, {"end", PositionOf(text, end)}};
        text.replace(begin, end - begin, inserted);
        kept.Notify("textDocument/didChange",
                    {{"textDocument", {{"uri", kUri}, {"version", change + 2}}},
                     {"contentChanges", {{{"range", range}, {"text", inserted}}}}});
        const auto sent = Published(kept);
        LspClient anew;
        anew.Initialize();
        anew.Open(kUri, text);
        const auto expected = Published(anew);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0], expected[0]) << "change " << change;
        if (change % 10 == 0) {
            EXPECT_EQ(kept.Request("textDocument/formatting", formatting)["result"],
                      anew.Request("textDocument/formatting", formatting)["result"]);
        }
    }
}

} // namespace
