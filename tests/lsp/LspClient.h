// A client for the tests: drives a Server in-process through its framing.
#pragma once

#include "lsp/Server.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

using nlohmann::json;

// Options with no project settings search, as a session started with --no-config.
FrontEndOptions NoConfig();

class LspClient {
  public:
    explicit LspClient(FrontEndOptions options = NoConfig());

    void SendRaw(std::string_view bytes);
    void Send(json message);
    void Notify(const std::string& method, json params = json::object());
    // The answer to the request (its id is set here); an empty object when none came.
    json Request(const std::string& method, json params = json::object());
    // Everything received and not yet taken by Request.
    std::vector<json> Take();

    // initialize and initialized; returns the result of initialize.
    json Initialize(json params = {{"capabilities", json::object()}});
    void Open(const std::string& uri, const std::string& text);
    Server& server() { return server_; }

  private:
    Server server_;
    FrameReader reader_;
    std::vector<json> received_;
    int nextId_ = 1;
};

// The text after the edits of a formatting answer, positions counted in encoding.
std::string ApplyEdits(std::string text, const json& edits, PositionEncoding encoding);
