// JSON-RPC messages over a byte stream, each after a Content-Length header.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The largest message body read: a longer one is refused rather than held in memory.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{1} << 30;

// Cuts bytes fed in any pieces into the bodies of whole messages. A header's lines end with
// CR LF or a bare LF, and a blank line ends the header.
class FrameReader {
  public:
    void Feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole body, or nothing until more bytes come. A header without a usable
    // Content-Length is dropped, and so is a message longer than kMaxMessageBytes (then
    // Refused() is true); problem says why. Bytes that are no header are skipped up to the next
    // header, and a skipped message's body with them.
    std::optional<std::string> Next(std::string& problem);
    // Whether the problem Next last gave is a message refused for its length.
    bool Refused() const { return refused_; }
    // The bytes still to come for the body of a message whose header has been read; 0 between
    // messages.
    std::size_t Awaited() const {
        const std::size_t held = buffer_.size() - start_;
        return awaitedEnd_ > held ? awaitedEnd_ - held : 0;
    }

  private:
    static constexpr std::size_t kKeptBufferBytes = std::size_t{4} << 20;
    void Compact();

    std::string buffer_;
    std::size_t start_ = 0;
    std::size_t scanned_ = 0;    // from start_: where the header's last unfinished line starts
    std::size_t awaitedEnd_ = 0; // from start_: where the body being waited for ends
    bool refused_ = false;
    bool skipping_ = false;
};

// body with its header, ready to be written.
std::string Frame(std::string_view body);
