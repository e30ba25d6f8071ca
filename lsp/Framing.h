// JSON-RPC messages over a byte stream, each after a Content-Length header.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Cuts bytes fed in any pieces into the bodies of whole messages.
class FrameReader {
  public:
    void Feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole body, or nothing until more bytes come. A header without a usable
    // Content-Length is dropped, and problem says why.
    std::optional<std::string> Next(std::string& problem);

  private:
    std::string buffer_;
    std::size_t start_ = 0;
};

// body with its header, ready to be written.
std::string Frame(std::string_view body);
