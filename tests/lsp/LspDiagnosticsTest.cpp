// Diagnostics: the structure report of each open document, cleared when its blocks balance.
#include "LspClient.h"

#include <gtest/gtest.h>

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

} // namespace
