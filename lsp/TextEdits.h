// The smallest whole-line edits that turn one text into another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The bytes [begin, end) of the old text, whole lines with their breaks, give way to text.
struct LineEdit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
};

// Edits, in order and apart, that touch no line that stays as it was. A formatted text keeps the
// non-blank lines of its input in order, so these are paired one for one and only the blank runs
// between them may grow or shrink; when the counts differ, one edit replaces everything between
// the lines the two texts share at their start and end.
std::vector<LineEdit> LineEdits(std::string_view before, std::string_view after);

// The same edits handed to each as they are found, without copying their text: it is a view of
// after's bytes.
struct LineEditView {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view text;
};
void ForEachLineEdit(std::string_view before, std::string_view after,
                     const std::function<void(const LineEditView&)>& each);
// The parts of ForEachLineEdit, for a caller that splits the work: the bytes [head, aEnd) of
// before and [headB, bEnd) of after, within which the edits lie.
struct LineEditMiddle {
    std::size_t head = 0, headB = 0;
    std::size_t aEnd = 0, bEnd = 0;
};
// Past the lines the two texts share at their start and at their end.
LineEditMiddle FindLineEditMiddle(std::string_view before, std::string_view after);
// The non-blank lines of text[from, to).
std::size_t NonBlankLines(std::string_view text, std::size_t from, std::size_t to);
// The edits of a part whose non-blank lines pair one for one; an edit starts at head or later and
// ends at aEnd or before. ForEachLineEdit gives the same edits part by part when the texts are
// cut at the start of a non-blank line both have the same and pair there.
void ForEachPairedLineEdit(std::string_view before, std::string_view after,
                           const LineEditMiddle& part,
                           const std::function<void(const LineEditView&)>& each);
// Whether a line holds nothing but blanks and its break, and the line that starts at at, with
// its break.
bool IsBlankLine(std::string_view line);
std::string_view LineStartingAt(std::string_view text, std::size_t at);

// The same edits found once and held, for a caller that goes over them more than once: 16 bytes
// an edit, in blocks, so that holding them costs little beside the two texts.
class HeldEdits {
  public:
    // Whether texts of these sizes can be held so.
    static bool Fit(std::string_view before, std::string_view after);
    HeldEdits(std::string_view before, std::string_view after);
    void ForEach(const std::function<void(const LineEditView&)>& each) const;

  private:
    struct Edit {
        std::uint32_t begin, end, newBegin, newEnd;
    };
    static constexpr std::size_t kBlock = 64 * 1024;
    std::string_view after_;
    std::vector<std::vector<Edit>> blocks_;
};
