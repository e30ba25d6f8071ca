// Includes no index can take: a file of 100 MB, a binary file, a FIFO, a folder, and a chain of
// a thousand nested includes. Each gets a diagnostic on its #INCLUDE line (the chain gets none),
// the server reads none of them whole, and the built binary answers and exits as usual.
#include "LspClient.h"
#include "cli/RunTool.h"
#include "lsp/ProjectIndex.h"
#include "support/FifoWatchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kChain = 1000;

std::string Message(json message) {
    message["jsonrpc"] = "2.0";
    return Frame(message.dump());
}

// main.bas names each bad include, then the first of the chain, and calls the SUB at its end.
struct Project {
    TempDir dir;
    std::string main;
    std::string mainUri;
    Project() {
        main = "#INCLUDE \"big.inc\"\n"
               "#INCLUDE \"binary.inc\"\n"
               "#INCLUDE \"fifo.inc\"\n"
               "#INCLUDE \"folder.inc\"\n"
               "#INCLUDE \"chain/c0.inc\"\n"
               "FUNCTION PBMAIN() AS LONG\n"
               "  Deepest\n"
               "END FUNCTION\n";
        dir.Write("main.bas", main);
        // Sparse: 100 MB on the file system's word, no bytes written.
        fs::resize_file(dir.Write("big.inc", ""), 100u << 20);
        dir.Write("binary.inc", std::string("MZ\x90\0\x03\0\0\0SUB Hidden\n", 19));
        EXPECT_EQ(mkfifo((dir.path() / "fifo.inc").c_str(), 0600), 0);
        fs::create_directory(dir.path() / "folder.inc");
        for (int k = 0; k < kChain; ++k)
            dir.Write("chain/c" + std::to_string(k) + ".inc",
                      "#INCLUDE \"c" + std::to_string(k + 1) + ".inc\"\n");
        dir.Write("chain/c" + std::to_string(kChain) + ".inc", "SUB Deepest\nEND SUB\n");
        mainUri = "file://" + (dir.path() / "main.bas").string();
    }
    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
};

json DefinitionParams(const Project& project) {
    return {{"textDocument", {{"uri", project.mainUri}}},
            {"position", {{"line", 6}, {"character", 3}}}};
}

TEST(LspIncludeLimits, EachBadIncludeIsADiagnosticAndTheChainIsFollowed) {
    Project project;
    const FifoWatchdog watchdog(project.Path("fifo.inc"), std::chrono::seconds(10));
    LspClient client;
    client.Initialize();
    client.Open(project.mainUri, project.main);
    const json definition = client.Request("textDocument/definition", DefinitionParams(project));
    ASSERT_EQ(definition["result"].size(), 1u) << definition.dump();
    EXPECT_EQ(definition["result"][0]["uri"],
              "file://" + project.Path("chain/c" + std::to_string(kChain) + ".inc"));

    client.server().PublishPendingDiagnostics();
    json diagnostics;
    for (const json& m : client.Take())
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            diagnostics = m["params"]["diagnostics"];
    const struct {
        std::size_t line;
        std::string message;
    } expected[] = {
        {0, "include file cannot be indexed: " + project.Path("big.inc") +
                ": too large to index (104857600 bytes, at most 33554432)"},
        {1, "include file cannot be indexed: " + project.Path("binary.inc") +
                ": not a text file (holds NUL bytes)"},
        {2, "include file cannot be indexed: " + project.Path("fifo.inc") + ": not a regular file"},
        {3, "include file cannot be indexed: " + project.Path("folder.inc") + ": Is a directory"},
    };
    ASSERT_EQ(diagnostics.size(), std::size(expected)) << diagnostics.dump(1);
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(diagnostics[k]["range"]["start"]["line"], expected[k].line);
        EXPECT_EQ(diagnostics[k]["severity"], 2);
        EXPECT_EQ(diagnostics[k]["message"], expected[k].message);
    }
    // Nothing of the binary file was indexed.
    EXPECT_EQ(client.Request("workspace/symbol", {{"query", "Hidden"}})["result"], json::array());
    EXPECT_FALSE(watchdog.Fired());
}

// An open document over the limit is left out of the index as such a file is: it still gets
// its structure report, its missing include is not looked for, and requests still answer.
TEST(LspIncludeLimits, AnOpenDocumentTooLargeToIndexStillGetsItsStructureReport) {
    TempDir dir;
    const std::string uri = "file://" + (dir.path() / "huge.bas").string();
    std::string text = "#INCLUDE \"missing.inc\"\nSUB Open\n";
    while (text.size() <= kMaxIndexedFileBytes) text += "x = 1\n";
    LspClient client;
    client.Initialize();
    client.Open(uri, text);
    client.server().PublishPendingDiagnostics();
    json diagnostics;
    for (const json& m : client.Take())
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            diagnostics = m["params"]["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump(1);
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 1);
    EXPECT_EQ(diagnostics[0]["severity"], 3);
    const json definition =
        client.Request("textDocument/definition", {{"textDocument", {{"uri", uri}}},
                                                   {"position", {{"line", 1}, {"character", 5}}}});
    EXPECT_FALSE(definition.contains("error")) << definition.dump();
}

TEST(LspIncludeLimits, TheBinaryAnswersAndExits) {
    Project project;
    const FifoWatchdog watchdog(project.Path("fifo.inc"), std::chrono::seconds(10));
    const std::string input =
        Message(
            {{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}) +
        Message({{"method", "initialized"}, {"params", json::object()}}) +
        Message({{"method", "textDocument/didOpen"},
                 {"params",
                  {{"textDocument",
                    {{"uri", project.mainUri},
                     {"languageId", "powerbasic"},
                     {"version", 1},
                     {"text", project.main}}}}}}) +
        Message({{"id", 2},
                 {"method", "textDocument/definition"},
                 {"params", DefinitionParams(project)}}) +
        Message({{"id", 3},
                 {"method", "textDocument/documentLink"},
                 {"params", {{"textDocument", {{"uri", project.mainUri}}}}}}) +
        Message({{"id", 4}, {"method", "shutdown"}}) + Message({{"method", "exit"}});
    const ToolRun run = RunTool({"--lsp", "--no-config"}, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    FrameReader reader;
    reader.Feed(run.out);
    std::string problem;
    json definition, links;
    while (auto body = reader.Next(problem)) {
        const json message = json::parse(*body);
        if (message.value("id", 0) == 2) definition = message["result"];
        if (message.value("id", 0) == 3) links = message["result"];
    }
    ASSERT_EQ(definition.size(), 1u) << run.out;
    EXPECT_EQ(definition[0]["range"]["start"]["line"], 0);
    // Every include was found, so each links to its file.
    EXPECT_EQ(links.size(), 5u) << links.dump();
    EXPECT_FALSE(watchdog.Fired());
}

} // namespace
