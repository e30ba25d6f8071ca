// The final-line-break rule of FormatOptions::KeepFinalLineBreak, for a result built whole or
// handed on in pieces.
#pragma once

#include "format/Format.h"

#include <string>
#include <string_view>

// Stands between a pass and its sink, noting what went through; Finish adds eol when text ended
// with a line break and the result is not empty and does not.
class FinalLineBreak {
  public:
    FinalLineBreak(std::string_view text, std::string_view eol, const FormatSink& sink);
    FinalLineBreak(const FinalLineBreak&) = delete; // the watching sink points at this object
    FinalLineBreak& operator=(const FinalLineBreak&) = delete;
    // The sink to hand the pass.
    const FormatSink& Sink() const { return watch_; }
    // After the pass: false when the sink ended it.
    bool Finish() const;

  private:
    bool textEnds_;
    std::string_view eol_;
    const FormatSink& sink_;
    bool any_ = false;
    char last_ = 0;
    FormatSink watch_;
};

// The rule on a result built whole.
void KeepFinalLineBreak(std::string_view text, std::string_view eol, std::string& result);
