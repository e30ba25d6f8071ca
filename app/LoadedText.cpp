#include "app/LoadedText.h"

#include "fileio/TextEncoding.h"

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Below this size a text is converted on the calling thread: threads cost more than they save.
constexpr std::size_t kPartSize = std::size_t{4} << 20;
constexpr std::size_t kMostParts = 8;

// Runs work(0) ... work(parts - 1), all but the first on threads of their own; a part whose
// thread cannot be had runs here.
template <class Work> void EachPart(std::size_t parts, const Work& work) {
    std::vector<std::jthread> threads;
    threads.reserve(parts);
    for (std::size_t p = 1; p < parts; ++p) {
        try {
            threads.emplace_back([&work, p] { work(p); });
        } catch (const std::system_error&) {
            work(p);
        }
    }
    work(0);
}

} // namespace

LoadedText AnsiToUtf8Shared(std::string_view bytes) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts =
        std::clamp(bytes.size() / kPartSize, std::size_t{1}, std::min(kMostParts, cores));
    // Any byte boundary will do: every byte is a character of its own.
    std::vector<std::string_view> from(parts);
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t begin = bytes.size() * p / parts;
        from[p] = bytes.substr(begin, bytes.size() * (p + 1) / parts - begin);
    }
    std::vector<std::size_t> at(parts + 1, 0);
    EachPart(parts, [&](std::size_t p) { at[p + 1] = Utf8SizeOfAnsi(from[p]); });
    std::partial_sum(at.begin(), at.end(), at.begin());
    std::shared_ptr<char[]> out =
        std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(at[parts], 1));
    EachPart(parts, [&](std::size_t p) { WriteAnsiAsUtf8(from[p], out.get() + at[p]); });
    const std::string_view text(out.get(), at[parts]);
    return {std::move(out), text};
}
