/*
 * Keeps the first nonzero result of WriteAll and skips later writes.
 */
#include "cli/StandardOutput.h"

#include "fileio/Descriptor.h"

#include <unistd.h>

bool StandardOutput::Write(std::string_view bytes) {
    if (error_ == 0) error_ = WriteAll(STDOUT_FILENO, bytes);
    return error_ == 0;
}
