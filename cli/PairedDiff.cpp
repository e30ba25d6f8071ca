#include "cli/PairedDiff.h"

#include "cli/UnifiedDiff.h"
#include "frontend/FormatInput.h"
#include "frontend/LineTable.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBlank(std::string_view line) {
    for (const char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The length of the line that starts text (with its line break), or of all of text.
std::size_t LineLength(std::string_view text) {
    const void* lf = std::memchr(text.data(), '\n', text.size());
    return lf ? std::size_t(static_cast<const char*>(lf) - text.data()) + 1 : text.size();
}

// Cuts pieces into whole lines for line(view); a line split across pieces is joined first.
template <class Line> class LineCutter {
  public:
    explicit LineCutter(Line line) : line_(std::move(line)) {}
    bool Take(std::string_view piece) {
        while (!piece.empty()) {
            const void* lf = std::memchr(piece.data(), '\n', piece.size());
            if (!lf) {
                partial_.append(piece);
                return true;
            }
            const std::size_t size = std::size_t(static_cast<const char*>(lf) - piece.data()) + 1;
            bool more;
            if (partial_.empty()) {
                more = line_(piece.substr(0, size));
            } else {
                partial_.append(piece.substr(0, size));
                more = line_(std::string_view(partial_));
                partial_.clear();
            }
            if (!more) return false;
            piece.remove_prefix(size);
        }
        return true;
    }
    bool Finish() { return partial_.empty() || line_(std::string_view(partial_)); }

  private:
    Line line_;
    std::string partial_;
};

// The added lines are held as changes of the removed line each one replaces (its partner):
// mostly the indentation alone, one byte. A byte 1 to kMostSpaces + 1 is that many spaces, less
// one, before the partner without its own indentation; 0 is followed by three numbers (the bytes
// kept from the partner's start and from its end, and the length of what comes between) and the
// bytes between. A line with no partner keeps nothing of it.
constexpr std::size_t kMostSpaces = 200;

void PutNumber(std::string& out, std::size_t n) {
    for (; n >= 0x80; n >>= 7) out += char(0x80 | (n & 0x7f));
    out += char(n);
}

std::size_t TakeNumber(std::string_view& in) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        n |= std::size_t(byte & 0x7f) << shift;
        if (byte < 0x80) return n;
    }
}

std::size_t Indentation(std::string_view line, bool tabsToo) {
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || (tabsToo && line[n] == '\t'))) ++n;
    return n;
}

void PutChange(std::string& out, std::string_view line, std::string_view partner) {
    if (!partner.empty()) {
        const std::size_t spaces = Indentation(line, false);
        if (spaces <= kMostSpaces &&
            line.substr(spaces) == partner.substr(Indentation(partner, true))) {
            out += char(spaces + 1);
            return;
        }
    }
    const std::size_t most = std::min(line.size(), partner.size());
    std::size_t head = 0, tail = 0;
    while (head < most && line[head] == partner[head]) ++head;
    while (tail < most - head && line[line.size() - 1 - tail] == partner[partner.size() - 1 - tail])
        ++tail;
    out += '\0';
    PutNumber(out, head);
    PutNumber(out, tail);
    PutNumber(out, line.size() - head - tail);
    out.append(line.substr(head, line.size() - head - tail));
}

// Makes the line that in describes into line.
void TakeChange(std::string_view& in, std::string_view partner, std::string& line) {
    line.clear();
    const auto tag = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    if (tag != 0) {
        line.assign(tag - 1u, ' ');
        line.append(partner.substr(Indentation(partner, true)));
        return;
    }
    const std::size_t head = TakeNumber(in), tail = TakeNumber(in), middle = TakeNumber(in);
    line.append(partner.substr(0, head));
    line.append(in.substr(0, middle));
    in.remove_prefix(middle);
    line.append(partner.substr(partner.size() - tail));
}

// Pairs the new text's lines, as they come, with before's: the n-th non-blank line of one with
// the n-th of the other, and each blank run between with the blank run between their partners,
// compared line by line. Ends (false) at the first line that has no partner.
class LinePairing {
  public:
    LinePairing(std::string_view before, std::size_t holdAtMost)
        : before_(before), same_(before), budget_(holdAtMost) {
        // Taken once at their most, so that they never grow by copying: pages not written to
        // are never touched. The script has a step for each line of before and each line added.
        const auto lines = std::size_t(std::count(before.begin(), before.end(), '\n')) + 1;
        script_.reserve(2 * lines + 16);
        adds_.reserve(std::min(budget_, before.size()) + 1);
    }

    bool Take(std::string_view piece) {
        if (!started_) {
            const std::size_t matched = same_.MatchedPrefix().size();
            if (same_.Take(piece)) return true;
            return Start(matched, piece);
        }
        return cutter_.Take(piece);
    }
    void Finish() {
        if (!started_) {
            if (same_.SameToTheEnd()) return;
            Start(same_.MatchedPrefix().size(), {});
        }
        if (!paired_ || !cutter_.Finish() || !paired_) return;
        // What is left of before must be one blank run.
        const std::string_view rest = before_.substr(oldAt_);
        if (!IsBlank(rest)) {
            paired_ = false;
            return;
        }
        PairBlanks(rest, blanks_, lastChanged_);
    }

    bool Changed() const { return started_; }
    bool Paired() const { return paired_; }
    std::vector<Edit>& Script() { return script_; }
    std::string& Adds() { return adds_; }
    bool HoldsAdds() const { return holding_; }

  private:
    // The new text first differs from before in piece, which starts at matched: the lines
    // before the blank run that holds that point are kept as they are, and the pairing starts
    // there, so that a text that stays the same is never cut into lines.
    bool Start(std::size_t matched, std::string_view piece) {
        started_ = true;
        const auto lineStart = [&](std::size_t end) {
            const std::size_t lf = end == 0 ? std::string_view::npos : before_.rfind('\n', end - 1);
            return lf == std::string_view::npos ? 0 : lf + 1;
        };
        std::size_t from = lineStart(matched);
        while (from > 0) {
            const std::size_t previous = lineStart(from - 1);
            if (!IsBlank(before_.substr(previous, from - previous))) break;
            from = previous;
        }
        script_.assign(std::size_t(std::count(before_.begin(), before_.begin() + long(from), '\n')),
                       Edit::Keep);
        oldAt_ = from;
        return cutter_.Take(before_.substr(from, matched - from)) && cutter_.Take(piece);
    }

    struct Cut {
        LinePairing* pairing;
        bool operator()(std::string_view line) const { return pairing->Line(line); }
    };

    bool Line(std::string_view line) {
        if (IsBlank(line)) {
            blanks_.append(line);
            return true;
        }
        // before's blank run up to its next non-blank line, the partner of this one.
        const std::size_t runStart = oldAt_;
        std::string_view old;
        for (;;) {
            if (oldAt_ == before_.size()) {
                paired_ = false;
                return false;
            }
            old = before_.substr(oldAt_, LineLength(before_.substr(oldAt_)));
            if (!IsBlank(old)) break;
            oldAt_ += old.size();
        }
        const bool kept = old == line;
        if (runStart != oldAt_ || !blanks_.empty()) {
            PairBlanks(before_.substr(runStart, oldAt_ - runStart), blanks_, lastChanged_ && kept);
            blanks_.clear();
        }
        oldAt_ += old.size();
        lastChanged_ = !kept;
        if (kept) {
            script_.push_back(Edit::Keep);
        } else {
            script_.push_back(Edit::Remove);
            Add(line, old);
        }
        return true;
    }

    void Add(std::string_view line, std::string_view partner) {
        script_.push_back(Edit::Add);
        if (!holding_) return;
        PutChange(adds_, line, partner);
        if (adds_.size() > budget_) {
            holding_ = false;
            std::string().swap(adds_);
        }
    }

    // Two blank runs, whole lines each: kept where they are the same, else compared line by line.
    // Runs of one same line that only grow or shrink change at the end next to a changed line
    // (the start with changesFirst), so that the change reads as one with it.
    void PairBlanks(std::string_view oldRun, std::string_view newRun, bool changesFirst) {
        if (oldRun == newRun) {
            script_.insert(script_.end(), LineTable<std::uint64_t>(oldRun).size(), Edit::Keep);
            return;
        }
        const LineTable<std::uint64_t> a(oldRun), b(newRun);
        const std::size_t countA = a.size(), countB = b.size();
        if (countA == 0 || countB == 0 || (Uniform(a, b[0]) && Uniform(b, a[0]))) {
            const std::size_t kept = std::min(countA, countB);
            if (!changesFirst) script_.insert(script_.end(), kept, Edit::Keep);
            script_.insert(script_.end(), countA - kept, Edit::Remove);
            for (std::size_t j = kept; j < countB; ++j) Add(b[j], {});
            if (changesFirst) script_.insert(script_.end(), kept, Edit::Keep);
            return;
        }
        std::size_t j = 0;
        for (const Edit edit : EditScript(a, b)) {
            if (edit == Edit::Add)
                Add(b[j++], {});
            else
                script_.push_back(edit);
            if (edit == Edit::Keep) ++j;
        }
    }

    static bool Uniform(const LineTable<std::uint64_t>& lines, std::string_view line) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] != line) return false;
        return true;
    }

    std::string_view before_;
    SameAsInput same_;
    std::size_t budget_;
    std::size_t oldAt_ = 0; // where before's next line not yet paired starts
    std::string blanks_;    // the new text's blank lines since its last non-blank one
    std::vector<Edit> script_;
    std::string adds_;
    bool holding_ = true;
    bool paired_ = true;
    bool lastChanged_ = false; // the last non-blank line paired was changed
    bool started_ = false;     // the new text differs from before
    LineCutter<Cut> cutter_{Cut{this}};
};

} // namespace

PairedDiff::PairedDiff(std::string_view before, const MakeText& make)
    : PairedDiff(before, make, before.size() / 4 + 4096) {}

PairedDiff::PairedDiff(std::string_view before, const MakeText& make, std::size_t holdAtMost)
    : before_(before), make_(make) {
    LinePairing pairing(before, holdAtMost);
    make([&](std::string_view piece) { return pairing.Take(piece); });
    pairing.Finish();
    changed_ = pairing.Changed();
    paired_ = pairing.Paired();
    if (!changed_ || !paired_) return;
    script_ = std::move(pairing.Script());
    holdsAdds_ = pairing.HoldsAdds();
    adds_ = std::move(pairing.Adds());
}

bool PairedDiff::WriteTo(std::string_view path, const FormatSink& sink) const {
    if (!changed_) return true;
    if (!paired_) {
        std::string after;
        make_([&](std::string_view piece) {
            after.append(piece);
            return true;
        });
        return UnifiedDiffTo(path, before_, after, sink);
    }
    DiffWriter out(path, before_, script_, sink);
    if (holdsAdds_) {
        // A kept line is printed from before, so only the added ones are made, each from the
        // line it replaces (the removed line before it in the script).
        std::string_view adds = adds_;
        std::string_view rest = before_, partner;
        std::string line;
        for (const Edit edit : script_) {
            if (edit != Edit::Add) {
                const std::string_view old = rest.substr(0, LineLength(rest));
                rest.remove_prefix(old.size());
                partner = old;
                if (edit == Edit::Remove) continue;
                line.clear();
            } else {
                TakeChange(adds, partner, line);
                partner = {};
            }
            if (!out.Line(line)) return false;
        }
        return out.Finish();
    }
    LineCutter cutter([&](std::string_view line) { return out.Line(line); });
    if (!make_([&](std::string_view piece) { return cutter.Take(piece); })) return false;
    return cutter.Finish() && out.Finish();
}

std::string PairedUnifiedDiff(std::string_view path, std::string_view before,
                              std::string_view after) {
    const MakeText make = [&](const FormatSink& sink) { return sink(after); };
    std::string out;
    PairedDiff(before, make).WriteTo(path, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}
