// The text of a loaded file as the editor takes it (UTF-8), together with whatever holds its
// bytes, so that it can be handed on to the outline without a copy.
#pragma once

#include <memory>
#include <string_view>

struct LoadedText {
    std::shared_ptr<const void> owner; // keeps text's bytes alive
    std::string_view text;
};

// The UTF-8 of Windows-1252 bytes. A large text is converted in parts on a few threads at once,
// into memory that nothing clears first: on a file of tens of megabytes the first touch of fresh
// memory costs as much as the conversion itself, and both spread over the threads.
LoadedText AnsiToUtf8Shared(std::string_view bytes);
