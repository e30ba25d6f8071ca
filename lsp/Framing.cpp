#include "lsp/Framing.h"

#include "bytes/Ascii.h"
#include "lsp/ResultBuffer.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <system_error>
#include <thread>

namespace {

// A header longer than this is no header: the bytes are skipped, all but the last few, which
// may hold the start of the next one.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kHeaderTailBytes = 4 * 1024;

// Where name (lower case) starts in text, any letter case, or npos.
std::size_t FindNoCase(std::string_view text, std::string_view name) {
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < name.size() && LowerAscii(text[at + i]) == name[i]) ++i;
        if (i == name.size()) return at;
    }
    return std::string_view::npos;
}

// Where the blank line that ends the header at the start of text ends, or npos while it has
// not come. The search starts at line, a line start, and leaves it at the last line not yet
// ended, so that bytes coming in small pieces are looked at once.
std::size_t HeaderEnd(std::string_view text, std::size_t& line) {
    for (;;) {
        const auto lf = text.find('\n', line);
        if (lf == std::string_view::npos) return lf;
        if (lf == line || (lf == line + 1 && text[line] == '\r')) return lf + 1;
        line = lf + 1;
    }
}

struct Length {
    bool found = false;
    bool tooLarge = false;
    std::size_t value = 0;
};

// The Content-Length of a header block (its lines without the blank one).
Length ContentLength(std::string_view header) {
    constexpr std::string_view kName = "content-length:";
    while (!header.empty()) {
        const auto eol = header.find('\n');
        std::string_view line = header.substr(0, eol);
        header = eol == std::string_view::npos ? std::string_view{} : header.substr(eol + 1);
        // Bytes left over from a message whose length was wrong may stand before the name.
        const auto at = FindNoCase(line, kName);
        if (at == std::string_view::npos) continue;
        line.remove_prefix(at + kName.size());
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!line.empty() && blank(line.front())) line.remove_prefix(1);
        while (!line.empty() && blank(line.back())) line.remove_suffix(1);
        std::size_t value = 0;
        auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (line.empty() || end != line.data() + line.size()) return {};
        if (ec == std::errc::result_out_of_range) return {true, true, 0};
        if (ec != std::errc()) return {};
        return {true, value > kMaxMessageBytes, value};
    }
    return {};
}

} // namespace

struct FrameReader::LargeBody {
    explicit LargeBody(std::size_t length)
        : bytes(length, std::min(length / 4, kLargeEarlyBytes)), length(length) {}
    LargeBody(const LargeBody&) = delete;
    LargeBody& operator=(const LargeBody&) = delete;
    ~LargeBody() {
        if (helper.joinable()) helper.join();
    }
    // Held apart until the memory is ready, at most: a quarter of the body, up to 32 MB.
    static constexpr std::size_t kLargeEarlyBytes = std::size_t{32} << 20;
    ResultBuffer bytes;
    std::size_t length;
    std::size_t held = 0;
    std::thread helper; // last: it starts once the rest is there
};

FrameReader::FrameReader() = default;
FrameReader::~FrameReader() = default;

std::size_t FrameReader::Awaited() const {
    if (large_) return large_->length - large_->held;
    const std::size_t held = buffer_.size() - start_;
    return awaitedEnd_ > held ? awaitedEnd_ - held : 0;
}

void FrameReader::Feed(std::string_view bytes) {
    if (large_) {
        const std::size_t take = std::min(bytes.size(), large_->length - large_->held);
        large_->bytes.Append(bytes.substr(0, take));
        large_->held += take;
        bytes.remove_prefix(take);
    }
    buffer_.append(bytes);
}

namespace {

// Why a header was dropped: no usable Content-Length, or one past what the server reads.
std::string DroppedHeader(std::string_view header, bool tooLarge) {
    if (!tooLarge) return "a message header without a valid Content-Length was skipped";
    const auto at = FindNoCase(header, "content-length:");
    std::string_view given = header.substr(at + 15);
    given = given.substr(0, given.find_first_of("\r\n"));
    given.remove_prefix(std::min(given.size(), given.find_first_not_of(" \t")));
    return "a message of " + std::string(given.substr(0, 40)) +
           " bytes was refused: the server reads messages of up to 1 GiB";
}

} // namespace

std::optional<std::string> FrameReader::TakeLargeBody() {
    if (large_->held < large_->length) return std::nullopt;
    if (large_->helper.joinable()) large_->helper.join();
    std::string body = large_->bytes.Take();
    large_.reset();
    return body;
}

std::string FrameReader::CutBody(std::size_t headerEnd, std::size_t length) {
    std::string body;
    const std::size_t bodyStart = start_ + headerEnd, bodyEnd = bodyStart + length;
    if (length >= kKeptBufferBytes) {
        // A large body is cut out of the buffer, which then holds only what follows it, rather
        // than copied.
        std::string after = buffer_.substr(bodyEnd);
        body = std::move(buffer_);
        body.resize(bodyEnd);
        body.erase(0, bodyStart);
        buffer_ = std::move(after);
        start_ = 0;
    } else {
        body.assign(std::string_view(buffer_).substr(bodyStart, length));
        start_ = bodyEnd;
    }
    scanned_ = 0;
    skipping_ = false;
    Compact();
    return body;
}

void FrameReader::StartLargeBody(std::string_view rest, std::size_t headerEnd, std::size_t length) {
    // The bytes after the header go to the body's own memory, and so does all that comes up to
    // its end.
    auto large = std::make_unique<LargeBody>(length);
    large->bytes.Append(rest.substr(headerEnd));
    large->held = rest.size() - headerEnd;
    try {
        large->helper = std::thread([&bytes = large->bytes] { bytes.Prepare(); });
    } catch (const std::system_error&) {
        // Without the thread the memory is made as the body comes.
    }
    large_ = std::move(large);
    buffer_.clear();
    start_ = 0;
    scanned_ = 0;
    skipping_ = false;
    if (buffer_.capacity() > kKeptBufferBytes) buffer_.shrink_to_fit();
}

void FrameReader::ReserveAwaited() {
    // The buffer is made large enough for the message awaited at once, rather than grow, and be
    // copied, as it comes; without the memory, it grows as before.
    if (awaitedEnd_ > 0 && buffer_.capacity() < start_ + awaitedEnd_) {
        try {
            buffer_.reserve(start_ + awaitedEnd_);
        } catch (const std::bad_alloc&) {
        }
    }
}

std::optional<std::string> FrameReader::Next(std::string& problem) {
    problem.clear();
    refused_ = false;
    awaitedEnd_ = 0;
    if (large_) return TakeLargeBody();
    const std::string_view rest = std::string_view(buffer_).substr(start_);
    const auto headerEnd = HeaderEnd(rest, scanned_);
    if (headerEnd != std::string_view::npos) {
        const std::string_view header = rest.substr(0, headerEnd);
        const Length length = ContentLength(header);
        if (!length.found || length.tooLarge) {
            start_ += headerEnd;
            scanned_ = 0;
            skipping_ = true;
            refused_ = length.tooLarge;
            problem = DroppedHeader(header, length.tooLarge);
            return std::nullopt;
        }
        if (rest.size() - headerEnd >= length.value) return CutBody(headerEnd, length.value);
        if (length.value >= kLargeBodyBytes) {
            StartLargeBody(rest, headerEnd, length.value);
            return std::nullopt;
        }
        awaitedEnd_ = headerEnd + length.value;
    } else if (rest.size() > kMaxHeaderBytes) {
        // No header is that long: this is the body of a skipped message, or noise.
        start_ = buffer_.size() - kHeaderTailBytes;
        scanned_ = 0;
        if (!skipping_) problem = "bytes that are not a message header were skipped";
        skipping_ = true;
    }
    Compact();
    ReserveAwaited();
    return std::nullopt;
}

void FrameReader::Compact() {
    // Keep only what is still to be read, and not the memory of a large message read already.
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        buffer_.erase(0, start_);
        start_ = 0;
        if (buffer_.capacity() > kKeptBufferBytes && buffer_.capacity() > 4 * buffer_.size())
            buffer_.shrink_to_fit();
    }
}

std::string Frame(std::string_view body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out.append(body);
    return out;
}
