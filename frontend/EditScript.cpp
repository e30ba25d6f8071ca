#include "frontend/EditScript.h"

#include "frontend/LineDiff.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// A search holds at most this many path points after a round before it starts again.
constexpr std::size_t kMaxPoints = 2'000'000;

// Memory that comes zero-filled from the system, so that the parts never written are never
// touched either.
template <class T> class ZeroedArray {
  public:
    explicit ZeroedArray(std::size_t count)
        : data_(static_cast<T*>(std::calloc(count, sizeof(T)))) {
        if (!data_) throw std::bad_alloc();
    }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    void Clear(std::size_t first, std::size_t last) {
        std::memset(data_.get() + first, 0, (last - first + 1) * sizeof(T));
    }

  private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
};

// The O(NP) search over the first side's lines [0, m) and the second side's [0, n), m <= n at
// the start. same(x, y) compares line x of the first side with line y of the second; swapped
// says the first side is the new text, so its lines are the added ones.
//
// Round p visits the diagonals k = y - x from -p up to delta - 1, then from delta + p down to
// delta + 1, then delta: [Lowest(p), Highest(p)] in all. Each visit ends at a point, and it
// continues the path of the point its neighbour k - 1 or k + 1 reached last. The points are kept
// as their y only, round by round in the order of k; the path is found again from them at the
// end, since the neighbour a visit saw follows from the order of the visits.
template <class Int, class Same> class Search {
  public:
    Search(Int m, Int n, bool swapped, const Same& same, std::vector<Edit>& script)
        : m_(m), n_(n), offset_(m + 1), size_(std::size_t(m + n + 3)), swapped_(swapped),
          same_(same), script_(script), fp_(size_) {
        // A round makes one point per diagonal it visits: at most m + n + 1 past the limit, and
        // never more than (m + 1) (n + 1) in all. Pages not reached are never touched.
        std::size_t most = kMaxPoints + std::size_t(m + n + 1);
        if (std::size_t(m + 1) <= most / std::size_t(n + 1))
            most = std::size_t(m + 1) * std::size_t(n + 1);
        ys_ = std::make_unique_for_overwrite<Int[]>(most);
    }

    void Run() {
        for (;;) {
            Rounds();
            if (Walk()) return;
            // Again on what is left; the first side stays the first, even if it is now longer.
            fp_.Clear(At(Lowest(p_)), At(Highest(p_)));
        }
    }

  private:
    struct Point {
        Int x, y;
    };

    // The diagonals are held at one offset all along (the first side's size at the start plus
    // one), so that a search started again works on the memory the last one touched. It fits:
    // what is left is never larger than what there was, and the path found so far ends on
    // diagonal delta, so what is left is as long on both sides.
    std::size_t At(Int k) const { return std::size_t(k + offset_); }
    Int Lowest(Int p) const { return std::min(-p, delta_); }
    Int Highest(Int p) const { return delta_ + p; }
    Int& Y(Int p, Int k) { return ys_[starts_[std::size_t(p)] + std::size_t(k - Lowest(p))]; }

    void Rounds() {
        delta_ = n_ - m_;
        starts_.clear();
        std::size_t points = 0;
        p_ = -1;
        do {
            ++p_;
            if (Lowest(p_) + offset_ < 1 || At(Highest(p_)) + 1 >= size_)
                throw std::logic_error("the line comparison left its diagonals");
            starts_.push_back(points);
            points += std::size_t(Highest(p_) - Lowest(p_) + 1);
            for (Int k = -p_; k <= delta_ - 1; ++k) Snake(k);
            for (Int k = delta_ + p_; k >= delta_ + 1; --k) Snake(k);
            Snake(delta_);
        } while (fp_[At(delta_)] - 1 != n_ && points < kMaxPoints);
    }

    // Diagonal k from the further of its neighbours, then along equal lines. fp_ holds one past
    // the furthest y reached on each diagonal: zero for a diagonal not reached.
    void Snake(Int k) {
        const std::size_t at = At(k);
        Int y = std::max(fp_[at - 1], fp_[at + 1] - 1);
        Int x = y - k;
        if (x >= 0)
            while (x < m_ && y < n_ && same_(first_ + x, second_ + y)) ++x, ++y;
        fp_[at] = y + 1;
        Y(p_, k) = y;
    }

    // The round in which diagonal j was visited last before the visit of k in round p; -1 when
    // it was not visited yet.
    Int Seen(Int p, Int k, Int j) const {
        const auto order = [&](Int d) { return d < delta_ ? 0 : d > delta_ ? 1 : 2; };
        const bool earlier = order(j) != order(k) ? order(j) < order(k)
                             : order(k) == 0      ? j < k
                                                  : j > k;
        if (earlier && Lowest(p) <= j && j <= Highest(p)) return p;
        if (p > 0 && Lowest(p - 1) <= j && j <= Highest(p - 1)) return p - 1;
        return -1;
    }

    // The steps of the path that ends on diagonal delta; true when it reaches both ends.
    bool Walk() {
        TraceBack();
        Int x = 0, y = 0;
        for (auto v = chain_.rbegin(); v != chain_.rend(); ++v) StepTo(*v, x, y);
        if (x >= m_ && y >= n_) return true;
        first_ += x;
        second_ += y;
        m_ -= x;
        n_ -= y;
        return false;
    }

    // The path's points into chain_, from its end on diagonal delta back to its start.
    void TraceBack() {
        chain_.clear();
        for (Int p = p_, k = delta_;;) {
            const Int y = Y(p, k);
            chain_.push_back({y - k, y});
            const Int left = Seen(p, k, k - 1), right = Seen(p, k, k + 1);
            const Int above = left < 0 ? 0 : Y(left, k - 1) + 1;
            const Int below = right < 0 ? -1 : Y(right, k + 1);
            p = above > below ? left : right;
            if (p < 0) break;
            k += above > below ? -1 : 1;
        }
    }

    // The edits from (x, y) to the point v: off its diagonal first, then along it.
    void StepTo(const Point& v, Int& x, Int& y) {
        while (x < v.x || y < v.y) {
            if (v.y - v.x > y - x) {
                script_.push_back(swapped_ ? Edit::Remove : Edit::Add);
                ++y;
            } else if (v.y - v.x < y - x) {
                script_.push_back(swapped_ ? Edit::Add : Edit::Remove);
                ++x;
            } else {
                script_.push_back(Edit::Keep);
                ++x, ++y;
            }
        }
    }

    Int m_, n_;
    Int first_ = 0, second_ = 0; // where what is left starts
    Int delta_ = 0, p_ = 0;
    const Int offset_;
    const std::size_t size_;
    bool swapped_;
    const Same& same_;
    std::vector<Edit>& script_;
    ZeroedArray<Int> fp_;
    std::unique_ptr<Int[]> ys_;       // the points of every round, round by round
    std::vector<std::size_t> starts_; // where each round's points start in ys_
    std::vector<Point> chain_;        // the path, from its end back
};

// A hash of each of count lines from line from on: lines that differ nearly always differ in
// it, so that most comparisons of the search read one number a side instead of two lines.
template <class Offset>
std::vector<std::uint32_t> LineHashes(const LineTable<Offset>& lines, std::size_t from,
                                      std::size_t count) {
    std::vector<std::uint32_t> hashes;
    hashes.reserve(count);
    for (std::size_t i = from; i < from + count; ++i)
        hashes.push_back(static_cast<std::uint32_t>(std::hash<std::string_view>{}(lines[i])));
    return hashes;
}

} // namespace

template <class Int, class Offset>
std::vector<Edit> EditScriptIn(const LineTable<Offset>& a, const LineTable<Offset>& b) {
    const auto [head, tail] = FindCommonEnds(a, b);
    const std::size_t middleA = a.size() - head - tail;
    const std::size_t middleB = b.size() - head - tail;

    std::vector<Edit> script;
    script.reserve(a.size() + b.size());
    script.assign(head, Edit::Keep);
    if (middleA == 0 || middleB == 0) {
        script.insert(script.end(), middleA, Edit::Remove);
        script.insert(script.end(), middleB, Edit::Add);
    } else {
        // The shorter side first; on equal sizes the new text.
        const bool swapped = middleA >= middleB;
        const LineTable<Offset>& first = swapped ? b : a;
        const LineTable<Offset>& second = swapped ? a : b;
        const auto firstHashes = LineHashes(first, head, std::min(middleA, middleB));
        const auto secondHashes = LineHashes(second, head, std::max(middleA, middleB));
        // head is copied in: clang 14 cannot capture a structured binding.
        const auto same = [&, head = head](Int x, Int y) {
            return firstHashes[std::size_t(x)] == secondHashes[std::size_t(y)] &&
                   first[head + std::size_t(x)] == second[head + std::size_t(y)];
        };
        Search<Int, decltype(same)> search(Int(std::min(middleA, middleB)),
                                           Int(std::max(middleA, middleB)), swapped, same, script);
        search.Run();
    }
    script.insert(script.end(), tail, Edit::Keep);
    return script;
}

template <class Offset>
std::vector<Edit> EditScript(const LineTable<Offset>& a, const LineTable<Offset>& b) {
    // Differences of coordinates reach twice the lines.
    constexpr auto kNarrow = std::size_t(std::numeric_limits<std::int32_t>::max());
    if (a.size() + b.size() + 8 <= kNarrow / 2) return EditScriptIn<std::int32_t>(a, b);
    return EditScriptIn<std::int64_t>(a, b);
}

template std::vector<Edit> EditScript(const LineTable<std::uint32_t>&,
                                      const LineTable<std::uint32_t>&);
template std::vector<Edit> EditScript(const LineTable<std::uint64_t>&,
                                      const LineTable<std::uint64_t>&);
template std::vector<Edit> EditScriptIn<std::int32_t>(const LineTable<std::uint32_t>&,
                                                      const LineTable<std::uint32_t>&);
template std::vector<Edit> EditScriptIn<std::int64_t>(const LineTable<std::uint32_t>&,
                                                      const LineTable<std::uint32_t>&);

void PutRemovalsFirst(std::vector<Edit>& script) {
    for (auto run = script.begin(); run != script.end();) {
        if (*run == Edit::Keep) {
            ++run;
            continue;
        }
        const auto runEnd = std::find(run, script.end(), Edit::Keep);
        const auto removed = std::count(run, runEnd, Edit::Remove);
        std::fill(run, run + removed, Edit::Remove);
        std::fill(run + removed, runEnd, Edit::Add);
        run = runEnd;
    }
}
