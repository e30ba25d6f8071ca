/*
 * Notes the last byte of what passes through to the sink, so a missing final break can be added
 * after the pass without holding the result.
 */
#include "format/FinalLineBreak.h"

FinalLineBreak::FinalLineBreak(std::string_view text, std::string_view eol, const FormatSink& sink)
    : textEnds_(text.ends_with('\n')), eol_(eol), sink_(sink),
      watch_([this](std::string_view piece) {
          // An empty piece has no last byte to note.
          if (piece.empty()) return true;
          any_ = true;
          last_ = piece.back();
          return sink_(piece);
      }) {}

bool FinalLineBreak::Finish() const {
    if (textEnds_ && any_ && last_ != '\n') return sink_(eol_);
    return true;
}

void KeepFinalLineBreak(std::string_view text, std::string_view eol, std::string& result) {
    if (text.ends_with('\n') && !result.empty() && result.back() != '\n') result.append(eol);
}
