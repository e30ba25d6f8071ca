// What every front end of the engine is started with: the formatting options it was given and
// where else options may come from.
#pragma once

#include "format/Format.h"
#include "format/OptionTable.h"

#include <array>
#include <cstddef>

// Lines first to last, counted from 1, both included.
struct LineRange {
    std::size_t first = 1;
    std::size_t last = 1;
};

// The formatting options the front end was given, by their rows of the option table: they win
// over any settings file.
class FormatOptionsGiven {
  public:
    bool& operator[](const OptionRow& row) { return given_[&row - kOptionTable]; }
    bool operator[](const OptionRow& row) const { return given_[&row - kOptionTable]; }

  private:
    std::array<bool, std::size(kOptionTable)> given_{};
};

// target with every option that was given taken from commandLine.
void OverrideGiven(const FormatOptionsGiven& given, const FormatOptions& commandLine,
                   FormatOptions& target);

struct FrontEndOptions {
    FormatOptions format;
    FormatOptionsGiven given;
    bool projectSettings = true; // look for .zorvane.ini (neither --settings nor --no-config)
    bool settingsFile = false;   // --settings was given: its keys and the options win
};
