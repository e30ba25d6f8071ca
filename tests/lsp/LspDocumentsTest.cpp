// Text synchronisation: documents kept by URI through full and incremental changes.
#include "LspClient.h"

#include <gtest/gtest.h>

namespace {

// Checks that the text the server holds follows the client's edits. Each test that edits an open
// document then asks for formatting and applies the returned edits to the text it expects the
// server to hold, so a misplaced change shows up as a wrong result. Change builds the notification
// parameters, with a range or without one, and FormattedAfter turns the server's answer back into
// text.
constexpr const char* kUri = "file:///work/doc.bas";

json Change(const std::string& text) {
    return {{"textDocument", {{"uri", kUri}, {"version", 2}}},
            {"contentChanges", json::array({{{"text", text}}})}};
}

// Replaces the columns from "from" up to, but not including, "to" on one zero-based line; columns
// count in the units the client negotiated.
json Change(std::size_t line, std::size_t from, std::size_t to, const std::string& text) {
    const json range = {{"start", {{"line", line}, {"character", from}}},
                        {"end", {{"line", line}, {"character", to}}}};
    return {{"textDocument", {{"uri", kUri}, {"version", 2}}},
            {"contentChanges", json::array({{{"range", range}, {"text", text}}})}};
}

// The text after the edits of a whole-document formatting of what the server holds.
std::string FormattedAfter(LspClient& client, PositionEncoding encoding, const std::string& was) {
    // The edits are relative to the server's copy, so "was" must equal that copy for the result to
    // mean anything.
    const json answer = client.Request(
        "textDocument/formatting",
        {{"textDocument", {{"uri", kUri}}}, {"options", {{"tabSize", 8}, {"insertSpaces", true}}}});
    return ApplyEdits(was, answer.at("result"), encoding);
}

TEST(LspDocuments, IncrementalChangesCountUtf16CodeUnits) {
    LspClient client;
    client.Initialize();
    // ü is one code unit, 😀 two: "x" sits at column 6.
    client.Open(kUri, "IF a THEN\n' \xC3\xBC\xF0\x9F\x98\x80 x\nEND IF\n");
    client.Notify("textDocument/didChange", Change(1, 6, 7, "yz"));
    const std::string expected = "IF a THEN\n   ' \xC3\xBC\xF0\x9F\x98\x80 yz\nEND IF\n";
    EXPECT_EQ(FormattedAfter(client, PositionEncoding::Utf16,
                             "IF a THEN\n' \xC3\xBC\xF0\x9F\x98\x80 yz\nEND IF\n"),
              expected);
}

TEST(LspDocuments, IncrementalChangesCountUtf8BytesWhenNegotiated) {
    LspClient client;
    client.Initialize({{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}});
    client.Open(kUri, "IF a THEN\n' \xC3\xBC\xF0\x9F\x98\x80 x\nEND IF\n");
    // In bytes ü takes 2 and 😀 takes 4, so "x" sits at 1 + 1 + 2 + 4 + 1 = 9.
    client.Notify("textDocument/didChange", Change(1, 9, 10, "yz"));
    EXPECT_EQ(FormattedAfter(client, PositionEncoding::Utf8,
                             "IF a THEN\n' \xC3\xBC\xF0\x9F\x98\x80 yz\nEND IF\n"),
              "IF a THEN\n   ' \xC3\xBC\xF0\x9F\x98\x80 yz\nEND IF\n");
}

TEST(LspDocuments, FullChangesAndClose) {
    LspClient client;
    client.Initialize();
    client.Open(kUri, "x = 1\n");
    client.Notify("textDocument/didChange", Change("IF a THEN\nb\nEND IF\n"));
    EXPECT_EQ(FormattedAfter(client, PositionEncoding::Utf16, "IF a THEN\nb\nEND IF\n"),
              "IF a THEN\n   b\nEND IF\n");
    // Drops the messages gathered so far, so that the next Take holds only what didClose causes.
    client.Take();
    client.Notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
    const auto sent = client.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "textDocument/publishDiagnostics");
    EXPECT_EQ(sent[0]["params"]["diagnostics"], json::array());
    // Once closed, the URI is unknown again and the request fails with the JSON-RPC code for
    // invalid params.
    EXPECT_EQ(client.Request("textDocument/formatting",
                             {{"textDocument", {{"uri", kUri}}}})["error"]["code"],
              -32602);
}

TEST(LspDocuments, ChangesToADocumentNotOpenAreIgnored) {
    LspClient client;
    client.Initialize();
    client.Notify("textDocument/didChange", Change("x\n"));
    // Here textDocument is a number, not an object; a notification has no response, so this too
    // must send nothing.
    client.Notify("textDocument/didChange", {{"textDocument", 1}});
    EXPECT_TRUE(client.Take().empty());
    EXPECT_FALSE(client.server().DiagnosticsPending());
}

} // namespace
