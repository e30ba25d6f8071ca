// The diff of --diff in one linear pass: the formatter keeps the non-blank lines of its input in
// order, so they pair one for one and only the blank runs between them need a comparison.
#pragma once

#include "cli/DiffWriter.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Makes the new text, handing it to the sink in pieces; false when the sink ended it. It may be
// called twice and must give the same text each time.
using MakeText = std::function<bool(const FormatSink&)>;

class PairedDiff {
  public:
    // Runs make once. The new text is not kept: only the script, and the added lines as changes
    // of the lines they replace while those stay under about a quarter of before's size (past
    // that, WriteTo makes the text again).
    PairedDiff(std::string_view before, const MakeText& make);
    // The same, holding the added lines up to holdAtMost bytes.
    PairedDiff(std::string_view before, const MakeText& make, std::size_t holdAtMost);

    // The new text differs from before.
    bool Changed() const { return changed_; }
    // The non-blank lines paired one for one; when not, WriteTo makes the whole text and writes
    // the diff of the smallest edit script.
    bool Paired() const { return paired_; }
    // The diff, nothing when unchanged; false when sink ended it.
    bool WriteTo(std::string_view path, const FormatSink& sink) const;

  private:
    std::string_view before_;
    const MakeText& make_;
    std::vector<Edit> script_;
    std::string adds_; // the lines the script adds, as changes of the lines they replace
    bool holdsAdds_ = true;
    bool paired_ = true;
    bool changed_ = false;
};

// The same diff of two whole texts (the pairing where it holds, else the smallest script).
std::string PairedUnifiedDiff(std::string_view path, std::string_view before,
                              std::string_view after);
