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
