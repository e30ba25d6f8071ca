// The golden pairs of golden/: NAME.input formats to NAME.golden, with the options of NAME.ini
// when there is one (section [All] with the keys of a .zorvane.ini, so that
// `zorvane-format --settings NAME.ini NAME.input` shows the same result, with a final line
// break) and the defaults otherwise. The options stay out of the input, whose every line is
// formatted text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/format/FormatTestSupport.h"

struct GoldenCase {
    std::filesystem::path input;
    std::filesystem::path golden;
    FormatOptions options;
};

inline std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The options an NAME.ini sets. A line that is no [All] key with a whole number adds a failure
// instead of being skipped, so that a misspelt key cannot leave a case on the defaults.
inline FormatOptions ReadGoldenOptions(const std::filesystem::path& ini) {
    FormatOptions options;
    struct Key {
        std::string_view name;
        int* number;
        bool* flag;
    };
    const Key keys[] = {{"IndentSize", &options.IndentSize, nullptr},
                        {"maxB", &options.maxB, nullptr},
                        {"procB", &options.procB, nullptr},
                        {"CommentPad", &options.CommentPad, nullptr},
                        {"ManageBlankLines", nullptr, &options.ManageBlankLines},
                        {"StdComment", nullptr, &options.StdComment}};
    std::istringstream in(ReadBytes(ini));
    std::string raw;
    bool inAll = false;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string_view line = TrimSpaces(raw);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            inAll = line == "[All]";
            continue;
        }
        const auto where = ini.filename().string() + ":" + std::to_string(number) + ": ";
        const std::size_t eq = line.find('=');
        const auto key = std::find_if(std::begin(keys), std::end(keys), [&](const Key& k) {
            return eq != std::string_view::npos && k.name == TrimSpaces(line.substr(0, eq));
        });
        if (!inAll || key == std::end(keys)) {
            ADD_FAILURE() << where << "not a formatting key of [All]: " << line;
            continue;
        }
        const std::string_view value = TrimSpaces(line.substr(eq + 1));
        int n = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (error != std::errc{} || end != value.data() + value.size()) {
            ADD_FAILURE() << where << "not a whole number: " << line;
            continue;
        }
        if (key->number) *key->number = n;
        if (key->flag) *key->flag = n != 0;
    }
    return options;
}

// Every pair of golden/, in name order.
inline std::vector<GoldenCase> GoldenCases() {
    namespace fs = std::filesystem;
    std::vector<GoldenCase> cases;
    for (const auto& entry : fs::directory_iterator(ZORVANE_GOLDEN_DIR)) {
        if (entry.path().extension() != ".input") continue;
        GoldenCase c{entry.path(), fs::path(entry.path()).replace_extension(".golden"), {}};
        const fs::path ini = fs::path(entry.path()).replace_extension(".ini");
        if (fs::exists(ini)) c.options = ReadGoldenOptions(ini);
        cases.push_back(std::move(c));
    }
    std::sort(cases.begin(), cases.end(),
              [](const GoldenCase& a, const GoldenCase& b) { return a.input < b.input; });
    return cases;
}
