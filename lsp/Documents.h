// The open documents of a session, by URI, as the client last sent them.
#pragma once

#include "lsp/Position.h"

#include <map>
#include <optional>
#include <string>

class Documents {
  public:
    void Open(const std::string& uri, std::string text) { texts_[uri] = std::move(text); }
    void Close(const std::string& uri) { texts_.erase(uri); }
    // nullptr for a document that is not open.
    const std::string* Find(const std::string& uri) const;
    // Replaces the whole text, or the bytes between two positions.
    bool Replace(const std::string& uri, std::string text);
    bool Replace(const std::string& uri, const Position& start, const Position& end,
                 std::string_view text, PositionEncoding encoding);

  private:
    std::map<std::string, std::string> texts_;
};

// The local path of a file: URI (percent escapes decoded), or nothing for another scheme.
std::optional<std::string> PathOfUri(const std::string& uri);
