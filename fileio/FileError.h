// What went wrong with a file: the path as the caller named it, the step that failed and the
// system's reason.
#pragma once

#include <string>

struct FileError {
    // A target a write left alone by its own rule rather than because a call failed.
    enum class Refusal {
        None,
        ReadOnly, // WriteOptions::refuseReadOnly: the file is read-only
        Changed,  // WriteOptions::unchangedSince: the file is no longer the one that was read
    };

    std::string path;
    // errno of the failure, or 0 when the reason is our own ("not a regular file").
    int code = 0;
    // The system's text for code, or our own.
    std::string reason;
    // The part of a write that failed ("cannot create a temporary file"); empty for reads and for
    // a target refused before anything was written.
    std::string step;
    Refusal refusal = Refusal::None;
    // A write that failed after the target was partly written: the file that holds the whole new
    // content.
    std::string keptIn = {};

    // "PATH: reason", the form users see.
    std::string Message() const { return path + ": " + reason; }
    // "reason", or "step: reason" when a write step failed.
    std::string Detail() const { return step.empty() ? reason : step + ": " + reason; }
};
