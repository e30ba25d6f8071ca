// Writes a unified diff from an edit script, taking the new text's lines as they come.
#pragma once

#include "format/Format.h"
#include "frontend/EditScript.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// "--- path" / "+++ path" headers and hunks with three lines of context; lines are printed with
// their own line breaks, and a last line without one is marked "\ No newline at end of file".
// The diff goes to sink in pieces of about kDiffPieceSize bytes (a longer line goes whole, in a
// piece of its own).
inline constexpr std::size_t kDiffPieceSize = 256 * 1024;

// The script turns before's lines into the new text's; within each run of changes the removed
// lines are printed first, as diff prints them, whatever their order there. The new text's lines
// are handed to Line one by one, in order (each with its line break), and only the old lines are
// read from before. The hunks follow from the script alone, so nothing of the new text is held.
class DiffWriter {
  public:
    DiffWriter(std::string_view path, std::string_view before, const std::vector<Edit>& script,
               const FormatSink& sink);
    DiffWriter(const DiffWriter&) = delete;
    DiffWriter& operator=(const DiffWriter&) = delete;

    // The next line of the new text; false once the sink ended the diff. A line the script
    // keeps is printed from before, so its bytes may be left out (an empty view).
    bool Line(std::string_view line);
    // After the new text's last line; false when the sink ended the diff.
    bool Finish();

  private:
    struct Hunk {
        std::size_t first, end;     // its steps in the script
        std::size_t startA, countA; // its lines of before
        std::size_t startB, countB; // its lines of the new text
    };

    void FindHunks();
    // Steps up to the next one that takes a line of the new text.
    void Removals();
    bool InHunk() const { return hunk_ < hunks_.size() && step_ >= hunks_[hunk_].first; }
    void Enter();
    void Leave();
    std::string_view OldLine();
    void Append(char mark, std::string_view line);
    void Send();

    std::string_view before_;
    const std::vector<Edit>& script_;
    const FormatSink& sink_;
    std::vector<Hunk> hunks_;
    std::size_t hunk_ = 0;   // the hunk at or after step_
    std::size_t step_ = 0;   // the next step of the script
    std::size_t runEnd_ = 0; // the end of the last run of changes met
    std::size_t oldAt_ = 0;  // where the next line of before starts
    std::string piece_;
    bool open_ = true;
};
