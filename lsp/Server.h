// The language server: the protocol's lifecycle, the open documents, and the requests answered
// by the formatting engine.
#pragma once

#include "fileio/NativeHandle.h"
#include "frontend/FrontEndOptions.h"
#include "lsp/Documents.h"
#include "lsp/Framing.h"
#include "lsp/Position.h"
#include "lsp/ProjectIndex.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Server {
  public:
    // write gets every outgoing message with its header; log gets lines for standard error.
    using Output = std::function<void(std::string_view)>;
    Server(FrontEndOptions options, Output write, Output log);

    // Bytes from the client, in any pieces.
    void Receive(std::string_view bytes);
    // Set once exit came: 0 after shutdown, 1 otherwise.
    std::optional<int> ExitCode() const { return exitCode_; }
    bool ShutDown() const { return shutDown_; }
    // The bytes still to come for the message being read (see FrameReader::Awaited).
    std::size_t AwaitedBytes() const { return reader_.Awaited(); }

    // Diagnostics wait until no more input from the client waits; then these are published.
    bool DiagnosticsPending() const { return !pendingDiagnostics_.empty(); }
    void PublishPendingDiagnostics();

  private:
    using json = nlohmann::json;
    // body may be taken for a document's text (TakeLongTextsFrom).
    void Handle(std::string& body);
    void Dispatch(const json& message);
    std::optional<json> Request(const std::string& method, const json& params);
    void Notification(const std::string& method, const json& params);

    json Initialize(const json& params);
    // Definition, references, hover, workspace symbols and document links (ServerProject.cpp).
    std::optional<json> ProjectRequest(const std::string& method, const json& params);
    std::vector<std::string> IncludeFoldersFor(const std::string& folder) const;
    void DidChange(const json& params);
    // The answer's TextEdit[] as JSON text, handed to write in pieces after its size is known.
    void Formatting(const json& id, const json& params, bool range);
    // The whole-document pass, keeping the document's structure report and lines' index.
    std::string FormatWhole(const std::string& uri, const std::string& text,
                            const FormatOptions& format);

    // The text of the document params names; throws a request error when it is not open.
    const std::string& Text(const json& params) const;
    FormatOptions OptionsFor(const std::string& uri) const;

    void Send(json message);
    void Respond(const json& id, json result);
    // result is JSON text already.
    void RespondWritten(const json& id, const std::string& result);
    // An answer's bytes up to its result.
    static std::string ResultHead(const json& id);
    void Fail(const json& id, int code, const std::string& message);
    // A document's text from its JSON value: moved out of the texts taken before the parse when
    // it is one of their marks.
    std::string TextOf(const json& value);

    FrontEndOptions options_;
    Output write_;
    Output log_;
    FrameReader reader_;
    Documents documents_;
    PositionEncoding encoding_ = PositionEncoding::Utf16;
    json initializationOptions_;
    bool initialized_ = false;
    bool shutDown_ = false;
    std::optional<int> exitCode_;
    std::set<std::string> pendingDiagnostics_;
    ProjectIndex project_;
    // The long texts of the message being handled, and the mark that stands for them in it (as
    // it is written in JSON, and as its value reads), made unlike anything a client sends.
    std::vector<std::string>* taken_ = nullptr;
    std::string markJson_, markValue_;
};

// Refuses an initializationOptions include path that is not a string (InvalidParams).
void CheckIncludePathOption(const nlohmann::json& options);

// Serves the client on in and out until exit or the end of in; returns the exit status.
int RunServer(const FrontEndOptions& options, NativeHandle in, NativeHandle out);
