// The answers that reach across a document's include graph: definition, references, hover,
// workspace symbols, document links, and the diagnostics of #INCLUDE lines.
#pragma once

#include "lsp/Position.h"
#include "lsp/ProjectIndex.h"

#include <nlohmann/json.hpp>

#include <string>

// Location[] of the definitions of the name at position, implementations before DECLAREs;
// null when no name stands there.
nlohmann::json Definition(ProjectIndex& index, const std::string& uri, const Position& position,
                          PositionEncoding encoding);
// Location[] of every use of the name at position in the project's files.
nlohmann::json References(ProjectIndex& index, const std::string& uri, const Position& position,
                          bool includeDeclaration, PositionEncoding encoding);
// Hover: the definition's header line and the comment lines above it, as Markdown; null when
// the name has no definition.
nlohmann::json Hover(ProjectIndex& index, const std::string& uri, const Position& position,
                     PositionEncoding encoding);
// SymbolInformation[] of every symbol whose name holds query in any letter case.
nlohmann::json WorkspaceSymbols(ProjectIndex& index, const std::string& query,
                                PositionEncoding encoding);
// DocumentLink[] of the document's #INCLUDE lines whose file was found.
nlohmann::json DocumentLinks(ProjectIndex& index, const std::string& uri,
                             PositionEncoding encoding);
// Diagnostic[] of the document's #INCLUDE lines whose file is missing or cannot be indexed.
nlohmann::json IncludeDiagnostics(ProjectIndex& index, const std::string& uri,
                                  PositionEncoding encoding);
