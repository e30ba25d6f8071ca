// The console report of Google Benchmark, followed by the ratios a benchmark program is read by:
// a benchmark's time against the sum of its yardsticks' times in the same run. Each ratio is
// given as the ratio of the medians, of the fastest repetitions (the least disturbed by other
// work on a shared machine) and as the median of the ratios of each repetition (run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true, so that the repetitions of
// all of them take turns and a moment of load touches them alike).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct Ratio {
    std::string name;                    // the benchmark and its arguments ("BM_X/100000")
    std::vector<std::string> yardsticks; // their times summed
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios)
        : ConsoleReporter(OO_Tabular), ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto index = static_cast<std::size_t>(std::max<int64_t>(run.repetition_index, 0));
            // The name without the suffixes of its settings (/iterations:5, /real_time, ...).
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            auto& times = times_[name];
            if (times.size() <= index) times.resize(index + 1, -1);
            times[index] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) Print(ratio);
    }

  private:
    static double Median(std::vector<double> v) {
        if (v.empty()) return -1;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    static double Least(const std::vector<double>& v) {
        return v.empty() ? -1 : *std::min_element(v.begin(), v.end());
    }
    static std::vector<double> Valid(const std::vector<double>& v) {
        std::vector<double> out;
        for (double x : v)
            if (x >= 0) out.push_back(x);
        return out;
    }

    void Print(const Ratio& ratio) {
        const auto found = times_.find(ratio.name);
        if (found == times_.end()) return;
        double yardstick = 0, fastest = 0;
        std::vector<double> perRepetition;
        for (const std::string& name : ratio.yardsticks) {
            const auto y = times_.find(name);
            if (y == times_.end()) return;
            yardstick += Median(Valid(y->second));
            fastest += Least(Valid(y->second));
        }
        for (std::size_t i = 0; i < found->second.size(); ++i) {
            double sum = 0;
            bool all = found->second[i] >= 0;
            for (const std::string& name : ratio.yardsticks) {
                const auto& v = times_[name];
                all = all && i < v.size() && v[i] >= 0;
                if (all) sum += v[i];
            }
            if (all && sum > 0) perRepetition.push_back(found->second[i] / sum);
        }
        std::string against;
        for (const std::string& name : ratio.yardsticks)
            against += (against.empty() ? "" : " + ") + name;
        const std::vector<double> own = Valid(found->second);
        std::printf("\n%s against %s:\n  ratio of the medians %.2f, of the fastest %.2f; median of "
                    "%zu repetitions' ratios %.2f",
                    ratio.name.c_str(), against.c_str(), Median(own) / yardstick,
                    Least(own) / fastest, perRepetition.size(), Median(perRepetition));
        if (!perRepetition.empty()) {
            std::sort(perRepetition.begin(), perRepetition.end());
            std::printf(" (from %.2f to %.2f)", perRepetition.front(), perRepetition.back());
        }
        std::printf("\n");
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, std::vector<double>> times_;
};
