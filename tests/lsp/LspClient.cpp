/*
 * Runs a server inside the test process and plays the editor's side of the conversation. Outgoing
 * JSON is framed and handed to the server, whose output comes back through a callback that
 * unframes and parses it into one list of received messages. Requests pick their answer out of
 * that list by id, and the rest waits there until taken. A separate helper applies the edits of an
 * answer to a text, so tests can compare whole results.
 */
#include "LspClient.h"

#include <gtest/gtest.h>

#include <algorithm>

FrontEndOptions NoConfig() {
    FrontEndOptions options;
    options.projectSettings = false;
    return options;
}

// The callback holds this, so the client must stay where it was built. It also uses reader_ and
// received_, which are declared after server_ and so do not exist yet while the server is being
// constructed.
LspClient::LspClient(FrontEndOptions options)
    : server_(
          std::move(options),
          [this](std::string_view bytes) {
              reader_.Feed(bytes);
              std::string problem;
              while (auto body = reader_.Next(problem)) received_.push_back(json::parse(*body));
              EXPECT_EQ(problem, "");
          },
          [](std::string_view) {}) {}

void LspClient::SendRaw(std::string_view bytes) {
    server_.Receive(bytes);
}

void LspClient::Send(json message) {
    message["jsonrpc"] = "2.0";
    SendRaw(Frame(message.dump()));
}

void LspClient::Notify(const std::string& method, json params) {
    Send({{"method", method}, {"params", std::move(params)}});
}

json LspClient::Request(const std::string& method, json params) {
    const int id = nextId_++;
    Send({{"id", id}, {"method", method}, {"params", std::move(params)}});
    // There is no waiting: the answer must have arrived through the callback by the time Send
    // returns.
    const auto found = std::find_if(received_.begin(), received_.end(), [&](const json& m) {
        return m.contains("id") && m["id"] == id;
    });
    if (found == received_.end()) {
        ADD_FAILURE() << "no answer to " << method;
        return json::object();
    }
    // Copied out first, since erasing invalidates the iterator.
    json answer = *found;
    received_.erase(found);
    return answer;
}

std::vector<json> LspClient::Take() {
    return std::exchange(received_, {});
}

json LspClient::Initialize(json params) {
    json answer = Request("initialize", std::move(params));
    Notify("initialized");
    return answer.value("result", json::object());
}

void LspClient::Open(const std::string& uri, const std::string& text) {
    Notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "powerbasic"}, {"version", 1}, {"text", text}}}});
}

std::string ApplyEdits(std::string text, const json& edits, PositionEncoding encoding) {
    struct Replacement {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Replacement> replacements;
    const LineIndex index(text);
    auto offset = [&](const json& p) {
        return index.Offset({p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()},
                            encoding);
    };
    for (const json& edit : edits)
        replacements.push_back({offset(edit.at("range").at("start")),
                                offset(edit.at("range").at("end")), edit.at("newText")});
    // Every position refers to the unedited text, so all offsets are worked out first and the
    // edits applied from the last to the first. With edits at 2 to 4 and 10 to 12, replacing the
    // later one leaves 2 to 4 valid. Edits must not overlap or share a begin, as the sort keeps no
    // order among equals.
    std::sort(replacements.begin(), replacements.end(),
              [](const auto& a, const auto& b) { return a.begin > b.begin; });
    for (const auto& r : replacements) text.replace(r.begin, r.end - r.begin, r.text);
    return text;
}
