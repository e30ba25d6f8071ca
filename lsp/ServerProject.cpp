// The server's requests that reach across the include graph (ProjectAnswers.h).
#include "lsp/IncludeFolders.h"
#include "lsp/InvalidParams.h"
#include "lsp/ProjectAnswers.h"
#include "lsp/Server.h"

#include <filesystem>
#include <system_error>

namespace {

// The initializationOptions keys of the include folders, as the server's keys and as the
// project file spells it.
constexpr const char* kIncludePathKeys[] = {"includePath", "IncludePath"};

} // namespace

void CheckIncludePathOption(const nlohmann::json& options) {
    if (!options.is_object()) return;
    for (const char* key : kIncludePathKeys)
        if (options.contains(key) && !options[key].is_string())
            throw InvalidParams(std::string("initializationOptions.") + key +
                                " must be a string of folders separated by ;");
}

std::vector<std::string> Server::IncludeFoldersFor(const std::string& folder) const {
    std::vector<std::string> folders;
    // The client's folders are searched before the project's, as its options win over them.
    if (initializationOptions_.is_object()) {
        std::error_code error;
        const std::string current = std::filesystem::current_path(error).string();
        for (const char* key : kIncludePathKeys)
            if (initializationOptions_.contains(key) && initializationOptions_[key].is_string())
                for (std::string& named :
                     SplitIncludePath(initializationOptions_[key].get<std::string>(), current))
                    folders.push_back(std::move(named));
    }
    if (options_.projectSettings && !folder.empty())
        for (std::string& named : ProjectIncludeFolders(folder))
            folders.push_back(std::move(named));
    return folders;
}

std::optional<nlohmann::json> Server::ProjectRequest(const std::string& method,
                                                     const json& params) {
    if (method == "workspace/symbol")
        return WorkspaceSymbols(project_, params.value("query", std::string()), encoding_);
    const bool definition = method == "textDocument/definition";
    const bool references = method == "textDocument/references";
    const bool hover = method == "textDocument/hover";
    const bool links = method == "textDocument/documentLink";
    if (!definition && !references && !hover && !links) return std::nullopt;
    Text(params); // fails the request for a document that is not open or out of step
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    if (links) return DocumentLinks(project_, uri, encoding_);
    const Position position = ParsePosition(params.at("position"), "position");
    if (definition) return Definition(project_, uri, position, encoding_);
    if (hover) return Hover(project_, uri, position, encoding_);
    bool withDeclaration = true;
    if (params.contains("context") && params["context"].is_object())
        withDeclaration = params["context"].value("includeDeclaration", true);
    return References(project_, uri, position, withDeclaration, encoding_);
}
