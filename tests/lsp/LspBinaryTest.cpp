// zorvane-format --lsp as an editor starts it: messages over pipes, then its exit status.
#include "LspClient.h"
#include "cli/RunTool.h"

#include <gtest/gtest.h>

namespace {

std::string Message(json message) {
    message["jsonrpc"] = "2.0";
    return Frame(message.dump());
}

// Every message on standard output; a byte that is not part of one fails the test.
std::vector<json> Messages(const std::string& out) {
    // Each body taken out is framed again and its size added up, so the total equals the size of
    // the output only if no stray bytes stood between or after the messages and the headers are
    // written as Frame writes them.
    FrameReader reader;
    reader.Feed(out);
    std::vector<json> messages;
    std::string problem;
    std::size_t bytes = 0;
    while (auto body = reader.Next(problem)) {
        bytes += Frame(*body).size();
        messages.push_back(json::parse(*body));
    }
    // After the last whole message Next returns nothing and leaves problem empty; text in it means
    // the framing itself was refused.
    EXPECT_EQ(problem, "");
    EXPECT_EQ(bytes, out.size()) << out;
    return messages;
}

TEST(LspBinary, InitializeOpenFormatShutdownExit) {
    const std::string text =
        "SUB Main\n' \xC3\xBC\xF0\x9F\x98\x80\nIF a THEN\nb\nEND IF\nEND SUB\n";
    const std::string uri = "file:///nowhere/main.bas";
    // The whole session is handed over as one input, so the order here is the order the server
    // reads. Requests carry the ids 1 to 3; notifications have none and get no answer.
    const std::string input =
        Message(
            {{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}) +
        Message({{"method", "initialized"}, {"params", json::object()}}) +
        Message(
            {{"method", "textDocument/didOpen"},
             {"params",
              {{"textDocument",
                {{"uri", uri}, {"languageId", "powerbasic"}, {"version", 1}, {"text", text}}}}}}) +
        Message({{"id", 2},
                 {"method", "textDocument/formatting"},
                 {"params",
                  {{"textDocument", {{"uri", uri}}},
                   {"options", {{"tabSize", 4}, {"insertSpaces", true}}}}}}) +
        Message({{"id", 3}, {"method", "shutdown"}}) + Message({{"method", "exit"}});
    const ToolRun run = RunTool({"--lsp", "--no-config"}, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The same text through the plain command line gives the expected result, so the test holds no
    // formatted text of its own.
    const ToolRun direct = RunTool({"--no-config"}, text);

    json formatting;
    // A message without an id counts as 0 and is passed over. If no answer to request 2 came,
    // formatting stays null and the assertion below stops the test before it is indexed.
    for (const json& m : Messages(run.out))
        if (m.value("id", 0) == 2) formatting = m;
    ASSERT_TRUE(formatting.contains("result")) << run.out;
    // The client offered no position encodings, so columns count in UTF-16 units, the protocol's
    // default: the four-byte character in the comment is two units wide.
    EXPECT_EQ(ApplyEdits(text, formatting["result"], PositionEncoding::Utf16), direct.out);
}

TEST(LspBinary, ExitWithoutShutdownOrTheClientGoneIsStatusOne) {
    const std::string initialize = Message(
        {{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
    EXPECT_EQ(RunTool({"--lsp"}, initialize + Message({{"method", "exit"}})).exitCode, 1);
    EXPECT_EQ(RunTool({"--lsp"}, initialize).exitCode, 1);
    // After a shutdown the end of the input is enough for status 0, even with no exit message; the
    // two runs above lack the shutdown.
    EXPECT_EQ(
        RunTool({"--lsp"}, initialize + Message({{"id", 2}, {"method", "shutdown"}})).exitCode, 0);
}

TEST(LspBinary, TakesNoPaths) {
    const ToolRun run = RunTool({"--lsp", "a.bas"});
    // The refusal comes as a usage message on standard error with status 2, distinct from the 1 of
    // a session cut off.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--lsp takes no PATH"), std::string::npos) << run.err;
}

} // namespace
