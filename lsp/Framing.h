// JSON-RPC messages over a byte stream, each after a Content-Length header.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The largest message body read: a longer one is refused rather than held in memory.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{1} << 30;

// Cuts bytes fed in any pieces into the bodies of whole messages. A header's lines end with
// CR LF or a bare LF, and a blank line ends the header.
class FrameReader {
  public:
    FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;
    ~FrameReader();
    void Feed(std::string_view bytes);
    // The next whole body, or nothing until more bytes come. A header without a usable
    // Content-Length is dropped, and so is a message longer than kMaxMessageBytes (then
    // Refused() is true); problem says why. Bytes that are no header are skipped up to the next
    // header, and a skipped message's body with them.
    std::optional<std::string> Next(std::string& problem);
    // Whether the problem Next last gave is a message refused for its length.
    bool Refused() const { return refused_; }
    // The bytes still to come for the body of a message whose header has been read; 0 between
    // messages.
    std::size_t Awaited() const;

  private:
    static constexpr std::size_t kKeptBufferBytes = std::size_t{4} << 20;
    // A body at least this long that has not all come with its header is read into memory
    // another thread makes ready meanwhile: a fresh page for every 4 KB of it would otherwise be
    // most of the time of reading it.
    static constexpr std::size_t kLargeBodyBytes = std::size_t{8} << 20;
    struct LargeBody;
    void Compact();
    std::optional<std::string> TakeLargeBody();
    // The body of length bytes after the header ending at headerEnd, all in the buffer.
    std::string CutBody(std::size_t headerEnd, std::size_t length);
    void StartLargeBody(std::string_view rest, std::size_t headerEnd, std::size_t length);
    void ReserveAwaited();

    std::string buffer_;
    std::size_t start_ = 0;
    std::size_t scanned_ = 0;    // from start_: where the header's last unfinished line starts
    std::size_t awaitedEnd_ = 0; // from start_: where the body being waited for ends
    bool refused_ = false;
    bool skipping_ = false;
    std::unique_ptr<LargeBody> large_; // the body being read, when it is a large one
};

// body with its header, ready to be written.
std::string Frame(std::string_view body);
