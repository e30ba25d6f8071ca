// The open documents of a session, by URI, as the client last sent them.
#pragma once

#include "lsp/RangeParams.h"

#include <map>
#include <string>

class Documents {
  public:
    void Open(const std::string& uri, std::string text) { texts_[uri] = {std::move(text), true}; }
    void Close(const std::string& uri) { texts_.erase(uri); }
    // nullptr for a document that is not open.
    const std::string* Find(const std::string& uri) const;
    // Replaces the whole text, which puts the document back in step with the client.
    bool Replace(const std::string& uri, std::string text);
    // Replaces the bytes of a range, a position past a line or the text meaning its end.
    bool Replace(const std::string& uri, const Range& range, std::string_view text,
                 PositionEncoding encoding);
    // A change the client made could not be applied: the text no longer is the client's.
    void LoseStep(const std::string& uri);
    bool InStep(const std::string& uri) const;

  private:
    struct Document {
        std::string text;
        bool inStep = true;
    };
    std::map<std::string, Document> texts_;
};
