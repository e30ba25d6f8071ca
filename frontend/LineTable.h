// The lines of a text for a line-by-line comparison, held as one start offset per line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

// Lines with their own line breaks, as SplitKeepingBreaks gives them (a break ends with LF, a
// text ending in a break has no empty line after it), at sizeof(Offset) bytes a line instead of
// a string_view's 16. Offset must hold the text's size: std::uint32_t for texts below 4 GiB.
template <class Offset> class LineTable {
  public:
    explicit LineTable(std::string_view text) : text_(text) {
        const char* const data = text.data();
        const std::size_t size = text.size();
        // Counted first, so that the table is taken once at its size.
        std::size_t breaks = static_cast<std::size_t>(std::count(data, data + size, '\n'));
        if (size > 0 && data[size - 1] == '\n') --breaks;
        starts_.reserve(size == 0 ? 1 : breaks + 2);
        starts_.push_back(0);
        if (size == 0) return;
        for (const char* at = data; (at = static_cast<const char*>(
                                         std::memchr(at, '\n', size - std::size_t(at - data))));) {
            if (++at == data + size) break;
            starts_.push_back(static_cast<Offset>(at - data));
        }
        starts_.push_back(static_cast<Offset>(size));
    }

    static bool Holds(std::string_view text) {
        return text.size() <= std::numeric_limits<Offset>::max();
    }

    std::size_t size() const { return starts_.size() - 1; }
    std::string_view operator[](std::size_t line) const {
        return {text_.data() + starts_[line], std::size_t(starts_[line + 1] - starts_[line])};
    }

  private:
    std::string_view text_;
    std::vector<Offset> starts_; // line i is [starts_[i], starts_[i + 1])
};
