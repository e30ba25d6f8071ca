// The protocol's lifecycle, errors and framing: initialize, shutdown, exit.
#include "LspClient.h"

#include <gtest/gtest.h>

namespace {

// Gives 0 both for an answer without an error and for an error without a code, so a test that
// expects a negative code also fails when the request succeeds. The contains check comes first
// because operator[] on a const json must not be given a missing key.
int ErrorCode(const json& answer) {
    return answer.contains("error") ? answer["error"].value("code", 0) : 0;
}

TEST(LspLifecycle, RequestsBeforeInitializeAreRefusedAndNotificationsDropped) {
    LspClient client;
    EXPECT_EQ(ErrorCode(client.Request("textDocument/formatting",
                                       {{"textDocument", {{"uri", "file:///a.bas"}}}})),
              -32002);
    // A notification has no id to answer to, so even a refused one leaves no message behind.
    // Whether the text was kept shows after Initialize: the formatting request then gets -32602,
    // the same code as for a document that was never opened.
    client.Open("file:///a.bas", "x\n");
    EXPECT_TRUE(client.Take().empty());
    client.Initialize();
    // The didOpen before initialize did not count.
    EXPECT_EQ(ErrorCode(client.Request("textDocument/formatting",
                                       {{"textDocument", {{"uri", "file:///a.bas"}}}})),
              -32602);
}

TEST(LspLifecycle, AdvertisesExactlyWhatIsImplemented) {
    LspClient client;
    const json result = client.Initialize();
    // The whole object is compared, so a capability that is added, dropped or changed in the
    // server fails here until this list follows. The 2 under change means that the client may send
    // edits of parts of the text.
    const json expected = {{"positionEncoding", "utf-16"},
                           {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
                           {"documentFormattingProvider", true},
                           {"documentRangeFormattingProvider", true},
                           {"documentSymbolProvider", true},
                           {"foldingRangeProvider", true},
                           {"definitionProvider", true},
                           {"referencesProvider", true},
                           {"hoverProvider", true},
                           {"workspaceSymbolProvider", true},
                           {"documentLinkProvider", {{"resolveProvider", false}}}};
    EXPECT_EQ(result["capabilities"], expected);
    EXPECT_EQ(result["serverInfo"]["name"], "zorvane-format");
}

TEST(LspLifecycle, PositionEncodingIsUtf8OnlyWhenOffered) {
    // The client's order of preference does not count: utf-8 is chosen even where utf-16 is listed
    // first. A list with neither of the two falls back to utf-16.
    const struct {
        json offered;
        const char* chosen;
    } cases[] = {
        {json::array({"utf-16", "utf-8"}), "utf-8"},
        {json::array({"utf-8"}), "utf-8"},
        {json::array({"utf-32"}), "utf-16"},
        {json::array(), "utf-16"},
        {nullptr, "utf-16"},
    };
    for (const auto& c : cases) {
        // Each row needs its own client, since a second initialize on the same server is refused
        // with -32600.
        LspClient client;
        json capabilities = json::object();
        // The null row leaves the general section out altogether, which is a different input from
        // the empty list in the row above it.
        if (!c.offered.is_null()) capabilities["general"]["positionEncodings"] = c.offered;
        EXPECT_EQ(
            client.Initialize({{"capabilities", capabilities}})["capabilities"]["positionEncoding"],
            c.chosen)
            << c.offered.dump();
    }
}

TEST(LspLifecycle, ErrorsOfTheProtocol) {
    // The first row is a second initialize, refused as an invalid request. A method the server
    // does not know gives -32601; a known method with a missing position, an unknown document or a
    // textDocument of the wrong type gives -32602.
    const struct {
        const char* method;
        json params;
        int code;
    } cases[] = {
        {"initialize", {{"capabilities", json::object()}}, -32600},
        {"textDocument/rename", json::object(), -32601},
        {"textDocument/hover", json::object(), -32602},
        {"textDocument/definition", {{"textDocument", {{"uri", "file:///none.bas"}}}}, -32602},
        {"textDocument/formatting", {{"textDocument", {{"uri", "file:///none.bas"}}}}, -32602},
        {"textDocument/formatting", {{"textDocument", 5}}, -32602},
    };
    LspClient client;
    client.Initialize();
    // The rows share one client, so each of them also shows that the error before it did not stop
    // the server from answering.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorCode(client.Request(c.method, c.params)), c.code) << c.method;
}

TEST(LspLifecycle, UnusableInitializationOptionsAreRefused) {
    // A number written as a string, the value 101 and a 1 for manageBlankLines each make the whole
    // initialize fail, so the client hears of the bad option instead of getting a default in its
    // place.
    for (const json& options :
         {json{{"indentSize", "3"}}, json{{"maxBlankLines", 101}}, json{{"manageBlankLines", 1}}}) {
        LspClient client;
        EXPECT_EQ(ErrorCode(client.Request("initialize", {{"capabilities", json::object()},
                                                          {"initializationOptions", options}})),
                  -32602)
            << options.dump();
    }
}

TEST(LspLifecycle, UnknownNotificationsAndResponsesGetNoAnswer) {
    LspClient client;
    client.Initialize();
    // Empties what is left from the handshake, so that the last check sees just what the three
    // messages below brought about.
    client.Take();
    client.Notify("$/setTrace", {{"value", "off"}});
    client.Notify("workspace/didChangeConfiguration", {{"settings", nullptr}});
    // This has an id but no method, which makes it a response. Taking it for a request because of
    // its id would produce an error answer.
    client.Send({{"id", 99}, {"result", nullptr}});
    EXPECT_TRUE(client.Take().empty());
}

TEST(LspLifecycle, ExitStatusFollowsShutdown) {
    LspClient clean;
    clean.Initialize();
    EXPECT_EQ(clean.Request("shutdown")["result"], nullptr);
    // After shutdown the server still answers, but with an error; the exit that follows is still
    // obeyed.
    EXPECT_EQ(ErrorCode(clean.Request("textDocument/formatting")), -32600);
    clean.Notify("exit");
    EXPECT_EQ(clean.server().ExitCode(), 0);

    LspClient abrupt;
    abrupt.Initialize();
    // No shutdown came before this exit, so the status is 1 where the client above got 0.
    abrupt.Notify("exit");
    EXPECT_EQ(abrupt.server().ExitCode(), 1);
}

TEST(LspFraming, BadMessagesGetTheirErrorAndTheServerGoesOn) {
    LspClient client;
    // The length is right, five bytes for {oops, so the frame itself can be read and the fault
    // lies in its JSON. No id can be taken from such a body, which is why the answer's id is null.
    client.SendRaw("Content-Length: 5\r\n\r\n{oops");
    client.SendRaw("Content-Type: x\r\n\r\n");      // no length: skipped
    client.SendRaw("Content-Length: 3\r\n\r\n[1]"); // not a request
    const auto answers = client.Take();
    // Three messages went in and two answers come out: the block without a length is passed over
    // silently, while the array is valid JSON and gets -32600.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(ErrorCode(answers[0]), -32700);
    EXPECT_EQ(answers[0]["id"], nullptr);
    EXPECT_EQ(ErrorCode(answers[1]), -32600);
    EXPECT_EQ(client.Initialize()["capabilities"]["positionEncoding"], "utf-16");
}

TEST(LspFraming, MessagesArriveInAnyPieces) {
    LspClient client;
    const std::string both =
        Frame(R"({"jsonrpc":"2.0","id":7,"method":"initialize","params":{"capabilities":{}}})") +
        Frame(R"({"jsonrpc":"2.0","id":8,"method":"shutdown"})");
    // Sending single bytes puts a break at every possible place: inside the header, between CR and
    // LF, inside the body and between the two messages. The server has to keep what it has until a
    // message is complete.
    for (char c : both) client.SendRaw(std::string_view(&c, 1));
    const auto answers = client.Take();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["id"], 7);
    EXPECT_EQ(answers[1]["id"], 8);
}

} // namespace

namespace {

TEST(LspFraming, AWrongContentLengthCostsOnlyItsOwnMessage) {
    LspClient client;
    // The first ten bytes of the body are {"jsonrpc" and do not parse, hence the -32700. The rest
    // of the body stays in the stream, and the next message follows it without a line break, so
    // the server has to find the next header behind those leftovers. The initialize with id 2 must
    // then succeed.
    client.SendRaw(
        "Content-Length: 10\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}");
    client.Send(
        {{"id", 2}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
    const auto answers = client.Take();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(ErrorCode(answers[0]), -32700);
    EXPECT_EQ(answers[1]["id"], 2);
    EXPECT_TRUE(answers[1].contains("result"));
}

} // namespace
