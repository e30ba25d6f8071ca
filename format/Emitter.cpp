#include "format/Emitter.h"

#include <algorithm>
#include <stdexcept>

#include "format/Comments.h"
#include "format/LineWalk.h"

namespace {

// Writes a line longer than a piece into the pending result a piece at a time, handing each full
// piece to the sink, so that the line costs a piece of memory and not its own size again.
class LongLineWriter {
  public:
    LongLineWriter(std::string& result, const FormatSink& sink, std::size_t& handedOn)
        : result_(result), sink_(sink), handedOn_(handedOn) {}

    // Appends bytes, each slice through add(result, slice).
    template <typename Add> void Put(std::string_view bytes, Add&& add) {
        while (open_ && !bytes.empty()) {
            const std::size_t room = kFormatPieceSize - std::min(kFormatPieceSize, result_.size());
            const std::string_view slice = bytes.substr(0, std::max<std::size_t>(room, 1));
            add(result_, slice);
            bytes.remove_prefix(slice.size());
            if (result_.size() >= kFormatPieceSize) HandOn();
        }
    }
    void Put(std::string_view bytes) {
        Put(bytes, [](std::string& out, std::string_view slice) { out.append(slice); });
    }
    void PutSpaces(std::size_t count) {
        while (open_ && count > 0) {
            const std::size_t n = std::min(count, kFormatPieceSize);
            result_.append(n, ' ');
            count -= n;
            if (result_.size() >= kFormatPieceSize) HandOn();
        }
    }
    // False once the sink ended the pass.
    bool Open() const { return open_; }

  private:
    void HandOn() {
        open_ = sink_(result_);
        handedOn_ += result_.size();
        result_.clear();
    }

    std::string& result_;
    const FormatSink& sink_;
    std::size_t& handedOn_;
    bool open_ = true;
};

// The output of one line (after its line break) as AppendOutputLine makes it, through writer.
void WriteLongLine(LongLineWriter& writer, const WalkedLine& line, const int* pad) {
    const OutputLineParts parts =
        SplitOutputLine(line.text, line.commentStart, line.tabInCode, pad);
    writer.PutSpaces(line.indent);
    if (!parts.tabInCode) {
        writer.Put(parts.code);
    } else {
        bool inString = false;
        writer.Put(parts.code, [&](std::string& out, std::string_view slice) {
            AppendCodeTabsAsSpaces(out, slice, inString);
        });
    }
    writer.Put(parts.rem);
    if (!parts.hasComment) return;
    writer.Put("'");
    writer.PutSpaces(parts.pad);
    writer.Put(parts.comment);
}

class Emitter {
  public:
    Emitter(std::size_t textSize, const FormatOptions& options, FormatMode mode,
            std::string_view eol, std::string& result, const FormatSink* sink)
        : result_(result), sink_(sink), out_(result, eol, mode == FormatMode::Document),
          eolSize_(eol.size()), pad_(options.StdComment ? &options.CommentPad : nullptr),
          padSize_(pad_ ? static_cast<std::size_t>(std::max(*pad_, 0)) : 0),
          maxSize_(MaxFormattedSize(textSize)) {
        // Room for the indentation the pass adds; pages never written are never touched.
        result.reserve(sink ? kFormatPieceSize + kFormatPieceSize / 4 : 2 * textSize + 16);
    }

    // Writes a line the walk decided to write; false when the sink ended the pass.
    bool Line(const WalkedLine& line) {
        CheckRoom(line);
        out_.AddEmpty(line.blanksBefore);
        // Blank lines at the start of a document are not written at all.
        const bool skipped = line.Blank() && out_.SkipsEmpty() && !line.asIs;
        if (skipped) return HandOnFull();
        out_.Begin();
        if (sink_ && adds_ > kFormatPieceSize) {
            // A line longer than a piece goes on in pieces of its own.
            LongLineWriter writer(result_, *sink_, handedOn_);
            if (line.asIs)
                writer.Put(line.raw);
            else
                WriteLongLine(writer, line, pad_);
            if (!writer.Open()) return false;
        } else if (line.asIs) {
            result_.append(line.raw);
        } else {
            result_.append(line.indent, ' ');
            AppendOutputLine(result_, line.text, line.commentStart, line.tabInCode, pad_);
        }
        return HandOnFull();
    }

    // The line of the result the last line written stands on.
    std::size_t LastLine() const { return out_.Count() - 1; }

    // Hands on what is left; false when the sink ended the pass.
    bool Finish() { return !sink_ || result_.empty() || (*sink_)(result_); }

  private:
    // What a line adds (at most: a comment may lose blanks), checked before any of it is written.
    void CheckRoom(const WalkedLine& line) {
        const std::size_t breaks =
            out_.SkipsEmpty() ? 0
                              : static_cast<std::size_t>(line.blanksBefore) + (out_.Any() ? 1 : 0);
        adds_ = breaks * eolSize_ + line.indent + line.raw.size() +
                (line.commentStart == std::string_view::npos ? 0 : padSize_);
        if (adds_ > maxSize_ - handedOn_ - result_.size())
            throw std::length_error(kFormattedTextTooLarge);
    }

    bool HandOnFull() {
        if (!sink_ || result_.size() < kFormatPieceSize) return true;
        if (!(*sink_)(result_)) return false;
        handedOn_ += result_.size();
        result_.clear();
        return true;
    }

    std::string& result_;
    const FormatSink* sink_;
    LineJoiner out_;
    std::size_t eolSize_;
    const int* pad_;
    std::size_t padSize_;
    std::size_t maxSize_;
    std::size_t handedOn_ = 0; // bytes already given to the sink
    std::size_t adds_ = 0;     // what the line being written adds
};

} // namespace

bool EmitPass(const SourceLines& lines, std::size_t begin, std::size_t end, FormatState state,
              const FormatOptions& options, FormatMode mode, std::string_view eol,
              std::string& result, const FormatSink* sink, PassListener* listener) {
    Emitter emitter(end - begin, options, mode, eol, result, sink);
    LineWalk walk(lines, begin, state, options);
    WalkedLine line;
    while (walk.Next(line)) {
        if (listener) listener->Walked(line, state);
        if (line.written) {
            if (!emitter.Line(line)) return false;
            if (listener && !line.Blank()) listener->Line(line, emitter.LastLine());
        }
        if (line.span.end >= end) break;
    }
    return emitter.Finish();
}
