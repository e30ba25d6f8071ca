#include "lsp/Server.h"

#include "format/OptionTable.h"
#include "format/Structure.h"
#include "format/StructureCheckpoints.h"
#include "frontend/FormatInput.h"
#include "frontend/ProjectSettings.h"
#include "lsp/EditsJson.h"
#include "lsp/FileUri.h"
#include "lsp/LongTexts.h"
#include "lsp/Mapper.h"
#include "lsp/OutlineAnswers.h"
#include "lsp/Parallel.h"
#include "lsp/ParallelEdits.h"
#include "lsp/ProjectAnswers.h"
#include "lsp/RangeParams.h"
#include "lsp/ResultBuffer.h"
#include "lsp/TextEdits.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using json = nlohmann::json;

// Formatted texts below this size have their formatting answer built whole.
constexpr std::size_t kAnswerHeldBytes = std::size_t{16} << 20;

// Error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

// A request that cannot be answered with a result.
struct RequestError : std::runtime_error {
    RequestError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The formatting keys of initializationOptions over options; a key of the wrong type or out of
// its range is refused.
void ApplyInitializationOptions(const json& given, FormatOptions& options) {
    if (!given.is_object()) return;
    for (const OptionRow& row : OptionTable()) {
        if (!given.contains(row.serverKey)) continue;
        const json& value = given[row.serverKey];
        const std::string name = std::string("initializationOptions.") + row.serverKey;
        if (row.isSwitch) {
            if (!value.is_boolean())
                throw RequestError(kInvalidParams, name + " must be true or false");
            row.set(options, value.get<bool>() ? 1 : 0);
        } else {
            // A number beyond 64 bits is no integer here, so it is refused as out of range too.
            if (!value.is_number_integer() || !row.InRange(value.get<long long>()))
                throw RequestError(kInvalidParams,
                                   name + " must be a whole number from " + RangeText(row));
            row.set(options, value.get<int>());
        }
    }
}

} // namespace

Server::Server(FrontEndOptions options, Output write, Output log)
    : options_(std::move(options)), write_(std::move(write)), log_(std::move(log)),
      project_([this](const std::string& uri) { return documents_.Find(uri); },
               [this](const std::string& folder) { return IncludeFoldersFor(folder); }) {
    std::random_device random;
    const std::string nonce =
        "zorvane-text-" + std::to_string(random()) + "-" + std::to_string(random()) + "-";
    markJson_ = "\\u0000" + nonce;
    markValue_ = std::string(1, '\0') + nonce;
}

void Server::Receive(std::string_view bytes) {
    reader_.Feed(bytes);
    std::string problem;
    while (!exitCode_) {
        auto body = reader_.Next(problem);
        if (!problem.empty()) log_("zorvane-format: " + problem + "\n");
        // A refused message may have been a request: its id is unknown, so the answer has none.
        if (reader_.Refused()) Fail(nullptr, kInvalidRequest, problem);
        if (!body) {
            if (problem.empty()) break;
            continue;
        }
        Handle(*body);
    }
}

void Server::Handle(std::string& body) {
    // A document's text is taken out before the parse and moved where it goes.
    std::optional<TakenTexts> taken;
    if (body.size() >= kLongMessageBytes) taken = TakeLongTextsFrom(body, markJson_);
    const json message = json::parse(taken ? taken->body : body, nullptr, false);
    taken_ = taken ? &taken->texts : nullptr;
    struct Forget {
        std::vector<std::string>*& taken;
        ~Forget() { taken = nullptr; }
    } forget{taken_};
    if (message.is_discarded()) return Fail(nullptr, kParseError, "the message is not valid JSON");
    try {
        Dispatch(message);
    } catch (const std::exception& error) {
        // Whatever a handler met, the session goes on.
        log_(std::string("zorvane-format: ") + error.what() + "\n");
    }
}

void Server::Dispatch(const json& message) {
    const bool isObject = message.is_object();
    const json id = isObject && message.contains("id") ? message["id"] : json();
    const bool validId = id.is_null() || id.is_string() || id.is_number_integer();
    if (!isObject || !validId) return Fail(nullptr, kInvalidRequest, "not a JSON-RPC message");
    if (!message.contains("method")) return; // a response: this server sends no requests
    if (!message["method"].is_string()) return Fail(id, kInvalidRequest, "method is not a string");
    const std::string method = message["method"].get<std::string>();
    static const json kNoParams = json::object();
    const json& params = message.contains("params") ? message["params"] : kNoParams;
    if (!message.contains("id")) return Notification(method, params);

    try {
        if (shutDown_) throw RequestError(kInvalidRequest, "the server is shut down");
        if (!initialized_ && method != "initialize")
            throw RequestError(kServerNotInitialized, "the server is not initialized yet");
        // Formatting answers can hold thousands of edits: their JSON is written directly.
        if (method == "textDocument/formatting" || method == "textDocument/rangeFormatting")
            return Formatting(id, params, method == "textDocument/rangeFormatting");
        // So can the outline of a large document.
        if (method == "textDocument/documentSymbol")
            return RespondWritten(id, DocumentSymbols(Text(params), encoding_));
        if (method == "textDocument/foldingRange")
            return RespondWritten(id, FoldingRanges(Text(params)));
        if (auto result = Request(method, params)) return Respond(id, std::move(*result));
        throw RequestError(kMethodNotFound, "unknown method: " + method);
    } catch (const RequestError& error) {
        Fail(id, error.code, error.what());
    } catch (const InvalidParams& error) {
        Fail(id, kInvalidParams, std::string("invalid params: ") + error.what());
    } catch (const json::exception& error) {
        Fail(id, kInvalidParams, std::string("invalid params: ") + error.what());
    } catch (const std::length_error& error) {
        Fail(id, kRequestFailed, error.what());
    } catch (const std::exception& error) {
        Fail(id, kInternalError, error.what());
    }
}

std::optional<nlohmann::json> Server::Request(const std::string& method, const json& params) {
    if (method == "initialize") {
        if (initialized_) throw RequestError(kInvalidRequest, "initialize was already sent");
        return Initialize(params);
    }
    if (method == "shutdown") {
        shutDown_ = true;
        return json(nullptr);
    }
    return ProjectRequest(method, params);
}

void Server::Notification(const std::string& method, const json& params) {
    if (method == "exit") {
        exitCode_ = shutDown_ ? 0 : 1;
        return;
    }
    // Before initialize and after shutdown notifications are dropped.
    if (!initialized_ || shutDown_) return;
    try {
        if (method == "textDocument/didOpen") {
            const json& document = params.at("textDocument");
            const std::string uri = document.at("uri").get<std::string>();
            documents_.Open(uri, TextOf(document.at("text")));
            project_.Changed(uri);
            pendingDiagnostics_.insert(uri);
        } else if (method == "textDocument/didChange") {
            DidChange(params);
        } else if (method == "textDocument/didClose") {
            const std::string uri = params.at("textDocument").at("uri").get<std::string>();
            documents_.Close(uri);
            project_.Closed(uri);
            pendingDiagnostics_.erase(uri);
            Send({{"method", "textDocument/publishDiagnostics"},
                  {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
        }
    } catch (const json::exception& error) {
        log_("zorvane-format: " + method + ": invalid params: " + error.what() + "\n");
    } catch (const InvalidParams& error) {
        log_("zorvane-format: " + method + ": invalid params: " + error.what() + "\n");
    }
}

nlohmann::json Server::Initialize(const json& params) {
    encoding_ = PositionEncoding::Utf16;
    const json* encodings = nullptr;
    if (params.contains("capabilities") && params["capabilities"].contains("general") &&
        params["capabilities"]["general"].contains("positionEncodings"))
        encodings = &params["capabilities"]["general"]["positionEncodings"];
    if (encodings && encodings->is_array())
        for (const json& offered : *encodings)
            if (offered == "utf-8") encoding_ = PositionEncoding::Utf8;
    if (params.contains("initializationOptions")) {
        FormatOptions check;
        ApplyInitializationOptions(params["initializationOptions"], check);
        CheckIncludePathOption(params["initializationOptions"]);
        initializationOptions_ = params["initializationOptions"];
    }
    initialized_ = true;
    return {{"capabilities",
             {{"positionEncoding", encoding_ == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
              {"documentFormattingProvider", true},
              {"documentRangeFormattingProvider", true},
              {"documentSymbolProvider", true},
              {"foldingRangeProvider", true},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"hoverProvider", true},
              {"workspaceSymbolProvider", true},
              {"documentLinkProvider", {{"resolveProvider", false}}}}},
            {"serverInfo", {{"name", "zorvane-format"}, {"version", ZORVANE_VERSION}}}};
}

void Server::DidChange(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    if (!documents_.Find(uri)) {
        log_("zorvane-format: didChange for a document that is not open: " + uri + "\n");
        return;
    }
    pendingDiagnostics_.insert(uri);
    project_.Changed(uri);
    // Every change is checked before any is applied. The client has made them all in its copy,
    // so when one cannot be applied, the text kept here is no longer the client's.
    struct Change {
        std::optional<Range> range;
        std::string text;
    };
    std::vector<Change> changes;
    try {
        const json& list = params.at("contentChanges");
        if (!list.is_array()) throw InvalidParams("contentChanges must be an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& change = list[i];
            const std::string what = "contentChanges[" + std::to_string(i) + "]";
            if (!change.is_object()) throw InvalidParams(what + " must be an object");
            Change checked{std::nullopt, TextOf(change.at("text"))};
            if (change.contains("range"))
                checked.range = ParseRange(change["range"], what + ".range");
            changes.push_back(std::move(checked));
        }
    } catch (const std::exception& error) {
        documents_.LoseStep(uri);
        log_("zorvane-format: didChange of " + uri + " not applied: " + error.what() +
             "; requests for it fail until the client sends its whole text\n");
        return;
    }
    for (Change& change : changes) {
        if (change.range)
            documents_.Replace(uri, *change.range, change.text, encoding_);
        else
            documents_.Replace(uri, std::move(change.text));
    }
}

const std::string& Server::Text(const json& params) const {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const std::string* text = documents_.Find(uri);
    if (!text) throw RequestError(kInvalidParams, "the document is not open: " + uri);
    if (!documents_.InStep(uri))
        throw RequestError(kRequestFailed,
                           "a change the client sent for " + uri +
                               " could not be applied, so the server no longer knows its text: "
                               "send the whole text, or close and reopen the document");
    return *text;
}

FormatOptions Server::OptionsFor(const std::string& uri) const {
    FormatOptions format = options_.format;
    if (options_.projectSettings) {
        // A URI that names no file fails the request (InvalidParams) rather than have a folder
        // searched that it does not name.
        const auto path = PathOfUri(uri);
        const auto folder = path ? std::filesystem::path(*path).parent_path() : "";
        std::optional<FormatOptions> fromFile;
        if (!folder.empty())
            if (auto error = ProjectOptions(folder.string(), fromFile))
                throw RequestError(kRequestFailed, *error);
        if (fromFile) format = *fromFile;
    }
    ApplyInitializationOptions(initializationOptions_, format);
    // The server's own command line wins over both.
    if (options_.settingsFile)
        format = options_.format;
    else
        OverrideGiven(options_.given, options_.format, format);
    return format;
}

void Server::Formatting(const json& id, const json& params, bool range) {
    const std::string& text = Text(params);
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const FormatOptions format = OptionsFor(uri);
    std::optional<LineRange> lines;
    if (range) {
        const Mapper mapper(text, *documents_.Lines(uri), encoding_);
        const ByteRange bytes = mapper.OffsetsOf(ParseRange(params.at("range"), "range"));
        // A range that ends at the start of a line does not take that line in.
        std::size_t last = bytes.end;
        if (last > bytes.begin && (text[last - 1] == '\n' || text[last - 1] == '\r')) --last;
        // The engine's lines, which a lone CR does not end.
        lines = LineRange{mapper.EngineLineOf(bytes.begin) + 1, mapper.EngineLineOf(last) + 1};
    }
    const std::string formatted =
        range ? FormatInput(text, format, lines) : FormatWhole(uri, text, format);
    const Mapper mapper(text, *documents_.Lines(uri), encoding_);
    const std::string head = ResultHead(id);
    const auto writeHead = [&](std::size_t size) {
        write_("Content-Length: " + std::to_string(head.size() + size + 1) + "\r\n\r\n" + head);
    };
    // The answer of a large text is made on several threads, part by part.
    if (text.size() >= kParallelBytes) {
        EditsJsonInParts(text, formatted, mapper, writeHead, write_);
        return write_("}");
    }
    // The answer of a text of a few MB is built whole in one pass; that of a larger one is
    // written in pieces after its size, rather than held, from its edits found once and held
    // (or found twice, for texts too large for that).
    if (formatted.size() < kAnswerHeldBytes)
        return RespondWritten(id, EditsJson(text, formatted, mapper));
    if (HeldEdits::Fit(text, formatted)) {
        const HeldEdits edits(text, formatted);
        writeHead(EditsJsonSize(edits, mapper));
        EditsJsonTo(edits, mapper, write_);
    } else {
        writeHead(EditsJsonSize(text, formatted, mapper));
        EditsJsonTo(text, formatted, mapper, write_);
    }
    write_("}");
}

std::string Server::FormatWhole(const std::string& uri, const std::string& text,
                                const FormatOptions& format) {
    const bool hasStructure = documents_.HasStructure(uri);
    if (text.size() < kParallelBytes) {
        // The first whole-document pass over a text also makes its structure report.
        std::optional<StructureCheckpoints::Recorder> structure;
        if (!hasStructure) structure.emplace(text, format);
        std::string formatted =
            FormatInput(text, format, std::nullopt, structure ? &*structure : nullptr);
        if (structure) documents_.KeepStructure(uri, structure->Take());
        return formatted;
    }
    // A large text's pass runs beside what needs only the text: the memory of its result, the
    // index of its lines and the walk of its structure report, each on a thread of its own.
    const bool hasLines = documents_.HasLines(uri);
    ResultBuffer formatted(text.size() + text.size() / 8);
    std::optional<LineIndex> index;
    std::optional<StructureCheckpoints> structure;
    ParallelFor(4, [&](std::size_t k) {
        if (k == 0)
            FormatInputTo(text, format, std::nullopt, [&](std::string_view piece) {
                formatted.Append(piece);
                return true;
            });
        else if (k == 1)
            formatted.Prepare();
        else if (k == 2 && !hasLines)
            index.emplace(text);
        else if (k == 3 && !hasStructure)
            structure.emplace(text, format);
    });
    if (index) documents_.KeepLines(uri, std::move(*index));
    if (structure) documents_.KeepStructure(uri, std::move(*structure));
    return formatted.Take();
}

void Server::PublishPendingDiagnostics() {
    for (const std::string& uri : pendingDiagnostics_) {
        const std::string* text = documents_.Find(uri);
        if (!text) continue;
        // A text out of step gets none: they would stand on lines the client may not have. Both
        // the report and the lines' index are kept through changes.
        const std::vector<StructureReport> reports =
            documents_.InStep(uri) ? documents_.Structure(uri) : std::vector<StructureReport>{};
        const Mapper lines(*text, *documents_.Lines(uri), encoding_);
        json diagnostics = json::array();
        for (const StructureReport& report : reports) {
            const Position start = lines.EngineAt(report.line - 1, 0);
            const Position end = lines.EngineEnd(report.line - 1);
            diagnostics.push_back(
                {{"range",
                  {{"start", {{"line", start.line}, {"character", start.character}}},
                   {"end", {{"line", end.line}, {"character", end.character}}}}},
                 {"severity", 3},
                 {"source", "zorvane-format"},
                 // The lines it quotes as the client numbers them: a lone CR moves them down.
                 {"message", ReportMessage(report, [&](std::size_t line) {
                      return static_cast<std::size_t>(lines.EngineAt(line - 1, 0).line) + 1;
                  })}});
        }
        // The index of the include graph is built here too, once no more input waits.
        if (documents_.InStep(uri)) {
            try {
                for (json& include : IncludeDiagnostics(project_, uri, encoding_))
                    diagnostics.push_back(std::move(include));
            } catch (const std::exception& error) {
                log_("zorvane-format: the includes of " + uri + ": " + error.what() + "\n");
            }
        }
        json message = {{"method", "textDocument/publishDiagnostics"}};
        message["params"] = {{"uri", uri}};
        message["params"]["diagnostics"] = std::move(diagnostics);
        Send(std::move(message));
    }
    pendingDiagnostics_.clear();
}

void Server::Send(json message) {
    message["jsonrpc"] = "2.0";
    write_(Frame(Dump(message)));
}

void Server::Respond(const json& id, json result) {
    // Built by hand rather than from an initializer list, which would copy result.
    json message = json::object();
    message["id"] = id;
    message["result"] = std::move(result);
    Send(std::move(message));
}

std::string Server::ResultHead(const json& id) {
    // The keys in the order Send's would come out in.
    return "{\"id\":" + Dump(id) + ",\"jsonrpc\":\"2.0\",\"result\":";
}

void Server::RespondWritten(const json& id, const std::string& result) {
    // The result, which may be hundreds of MB, goes out as it is rather than copied into one
    // message.
    const std::string head = ResultHead(id);
    write_("Content-Length: " + std::to_string(head.size() + result.size() + 1) + "\r\n\r\n" +
           head);
    write_(result);
    write_("}");
}

std::string Server::TextOf(const json& value) {
    if (taken_ && value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::size_t index = 0;
        const char* digits = text.data() + markValue_.size();
        if (text.starts_with(markValue_) &&
            std::from_chars(digits, text.data() + text.size(), index).ptr ==
                text.data() + text.size() &&
            index < taken_->size())
            return std::move((*taken_)[index]);
    }
    return value.get<std::string>();
}

void Server::Fail(const json& id, int code, const std::string& message) {
    Send({{"id", id}, {"error", {{"code", code}, {"message", message}}}});
}
