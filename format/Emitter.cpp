#include "format/Emitter.h"

#include <algorithm>
#include <cstring>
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

// The output of one line (after its line break) as WriteOutputLine makes it, through writer.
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

// Writes the lines straight into the bytes of the result: the string is grown ahead of what is
// written, a step at a time (so pages of its reserve that are never written are never touched),
// and cut back to what was written when the emitter is done, a throw included. A result handed
// on in pieces keeps its bytes from one piece to the next.
class Emitter {
  public:
    Emitter(std::size_t textSize, const FormatOptions& options, FormatMode mode,
            std::string_view eol, std::string& result, const FormatSink* sink)
        : result_(result), sink_(sink), used_(result.size()), eol_(eol),
          dropLeadingEmpty_(mode == FormatMode::Document),
          pad_(options.StdComment ? &options.CommentPad : nullptr),
          padSize_(pad_ ? static_cast<std::size_t>(std::max(*pad_, 0)) : 0),
          maxSize_(MaxFormattedSize(textSize)),
          growStep_(std::clamp<std::size_t>(textSize / 4, kMinGrowStep, kGrowStep)) {
        for (std::size_t k = 0; k < eol.size() && k < 2; ++k) eolBytes_[k] = eol[k];
        // Room for the indentation the pass adds; pages never written are never touched.
        result.reserve(sink ? kFormatPieceSize + kFormatPieceSize / 4 : 2 * textSize + 16);
    }
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;
    ~Emitter() { result_.resize(used_); }

    // Writes a line the walk decided to write; false when the sink ended the pass.
    bool Line(const WalkedLine& line) {
        // Every line after the first begins with its blank lines and its break.
        if (count_ == 0) return FirstLines(line);
        CheckRoom(line, false);
        if (sink_ && adds_ > kFormatPieceSize) return LongLine(line) && HandOnFull();
        char* w = Room(adds_ + kSpaces.size());
        for (int k = 0; k <= line.blanksBefore; ++k) w = Break(w);
        return Text(w, line);
    }

    // The line of the result the last line written stands on.
    std::size_t LastLine() const { return count_ - 1; }

    // Hands on what is left; false when the sink ended the pass.
    bool Finish() { return !sink_ || used_ == 0 || (*sink_)(Written()); }

  private:
    static constexpr std::string_view kSpaces = "                                ";
    // A small file's result grows in steps of a quarter of its text: the bytes grown into are
    // zeroed, and a whole 64 KB step per file is most of a --check over many small files.
    static constexpr std::size_t kGrowStep = 64 * 1024;
    static constexpr std::size_t kMinGrowStep = 1024;

    // Line while no line has begun.
    bool FirstLines(const WalkedLine& line) {
        const bool skipsEmpty = SkipsEmpty();
        CheckRoom(line, skipsEmpty);
        // Blank lines at the start of a document are not written at all.
        if (skipsEmpty && line.Blank() && !line.asIs) return HandOnFull();
        if (sink_ && adds_ > kFormatPieceSize) return LongLine(line) && HandOnFull();
        return Text(Breaks(Room(adds_ + kSpaces.size()), line.blanksBefore), line);
    }

    // The line's own bytes at w, where its breaks end.
    bool Text(char* w, const WalkedLine& line) {
        if (line.asIs) {
            w = CopyBytes(w, line.raw);
        } else {
            w = Spaces(w, line.indent);
            if (line.commentStart == std::string_view::npos && !line.tabInCode)
                w = CopyBytes(w, line.text);
            else
                w = WriteOutputLine(w, line.text, line.commentStart, line.tabInCode, pad_);
        }
        used_ = static_cast<std::size_t>(w - result_.data());
        return HandOnFull();
    }

    bool SkipsEmpty() const { return dropLeadingEmpty_ && count_ == 0; }
    std::string_view Written() const { return {result_.data(), used_}; }

    // Where n bytes may be written.
    char* Room(std::size_t n) {
        if (result_.size() - used_ < n) result_.resize(used_ + n + growStep_);
        return result_.data() + used_;
    }
    // Starts a line: the break after the line before it. A break of one or two bytes is two
    // stores; the room asked for always holds two bytes more.
    char* Begin(char* w) {
        if (count_ == 0) {
            count_ = 1;
            return w;
        }
        return Break(w);
    }
    // A line break, once a line has begun.
    char* Break(char* w) {
        ++count_;
        if (eol_.size() > 2) return CopyBytes(w, eol_);
        w[0] = eolBytes_[0];
        w[1] = eolBytes_[1];
        return w + eol_.size();
    }
    // The blank lines before a line (none at the start of a document) and its own break.
    char* Breaks(char* w, int blanks) {
        if (!SkipsEmpty())
            for (int k = 0; k < blanks; ++k) w = Begin(w);
        return Begin(w);
    }
    // The room asked for holds kSpaces.size() bytes more than the line: short indentation is
    // one copy of a fixed size.
    static char* Spaces(char* w, std::size_t n) {
        if (n <= kSpaces.size())
            std::memcpy(w, kSpaces.data(), kSpaces.size());
        else
            std::memset(w, ' ', n);
        return w + n;
    }

    // A line longer than a piece goes on in pieces of its own.
    bool LongLine(const WalkedLine& line) {
        char* w = Breaks(Room(breakBytes_ + 2), line.blanksBefore);
        used_ = static_cast<std::size_t>(w - result_.data());
        result_.resize(used_);
        LongLineWriter writer(result_, *sink_, handedOn_);
        if (line.asIs)
            writer.Put(line.raw);
        else
            WriteLongLine(writer, line, pad_);
        used_ = result_.size();
        return writer.Open();
    }

    // What a line adds (at most: a comment may lose blanks), checked before any of it is written.
    void CheckRoom(const WalkedLine& line, bool skipsEmpty) {
        const std::size_t breaks =
            skipsEmpty ? 0 : static_cast<std::size_t>(line.blanksBefore) + (count_ > 0 ? 1 : 0);
        breakBytes_ = breaks * eol_.size();
        adds_ = breakBytes_ + line.indent + line.raw.size() +
                (line.commentStart == std::string_view::npos ? 0 : padSize_);
        if (adds_ > maxSize_ - handedOn_ - used_) throw std::length_error(kFormattedTextTooLarge);
    }

    bool HandOnFull() {
        if (!sink_ || used_ < kFormatPieceSize) return true;
        if (!(*sink_)(Written())) return false;
        handedOn_ += used_;
        used_ = 0;
        return true;
    }

    std::string& result_;
    const FormatSink* sink_;
    std::size_t used_; // the bytes of result_ written; those after them are room
    std::string_view eol_;
    char eolBytes_[2] = {0, 0};
    bool dropLeadingEmpty_;
    std::size_t count_ = 0; // the lines begun
    const int* pad_;
    std::size_t padSize_;
    std::size_t maxSize_;
    std::size_t growStep_;
    std::size_t handedOn_ = 0;   // bytes already given to the sink
    std::size_t adds_ = 0;       // what the line being written adds
    std::size_t breakBytes_ = 0; // of it, the line breaks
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
