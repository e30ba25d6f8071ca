// The save of a large settings file costs about what its load costs: both read the whole file
// once, and the save finds each key it sets in the section's index instead of going over all
// the section's keys.
// The files are of 6 and 65 MB: section "All" with up to a million and a half keys the program
// does not own (another tool's, or left behind by an older version), or keys with values of a
// megabyte, and other sections around it.
//
// The figure is save_per_load: the time of SettingsFileText over the time of ParseSettings of
// the same text, in the same run: below 2 at both sizes (the save parses the file too, then
// writes it out). A save that listed every key of the section for each of the some fifty keys
// it sets took 6 to 8 times the load (9 s for 65 MB).
//
// Run: build/bin/settings_bench
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

std::string ManyUnknownKeys(std::size_t size) {
    std::string text = "[All]\nIndentSize= 3\nFileName=c:\\src\\main.bas\n";
    for (std::size_t i = 0; text.size() < size; ++i)
        text += "Unknown" + std::to_string(i) + "=a value this program never reads\n";
    text += "[Other]\nKey=value\n";
    return text;
}

std::string LongValues(std::size_t size) {
    std::string text = "[All]\n";
    const std::string value(1 << 20, 'v');
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (i % 2 ? "Long" : "Other") + std::to_string(i) + "=" + value + "\n";
    text += "IndentSize= 3\n; a comment kept\n";
    return text;
}

double Seconds(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Run(benchmark::State& state, const std::string& text) {
    double load = 0;
    double save = 0;
    for (auto _ : state) {
        SettingsRecord record;
        WindowGeometry geometry;
        load += Seconds([&] { ParseSettings(text, "c:\\zorvane\\", record, geometry); });
        save +=
            Seconds([&] { benchmark::DoNotOptimize(SettingsFileText(text, record, &geometry)); });
    }
    state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["load_s"] = load / static_cast<double>(state.iterations());
    state.counters["save_s"] = save / static_cast<double>(state.iterations());
    state.counters["save_per_load"] = save / load;
}

std::size_t Megabytes(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0)) << 20;
}

void BM_SaveOfManyUnknownKeys(benchmark::State& state) {
    Run(state, ManyUnknownKeys(Megabytes(state)));
}

void BM_SaveOfLongValues(benchmark::State& state) {
    Run(state, LongValues(Megabytes(state)));
}

} // namespace

BENCHMARK(BM_SaveOfManyUnknownKeys)->Arg(6)->Arg(65)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_SaveOfLongValues)->Arg(6)->Arg(65)->Unit(benchmark::kSecond)->Iterations(2);

BENCHMARK_MAIN();
