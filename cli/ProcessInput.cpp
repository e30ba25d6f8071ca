#include "cli/ProcessInput.h"

#include "cli/FormatInput.h"
#include "cli/ProjectSettings.h"
#include "cli/UnifiedDiff.h"
#include "fileio/AtomicWrite.h"
#include "fileio/Descriptor.h"
#include "fileio/ReadFile.h"

#include <unistd.h>

#include <cstring>

#include <exception>
#include <new>

namespace {

ItemResult Failure(const std::string& path, const std::string& reason) {
    ItemResult result;
    result.err = "zorvane-format: " + path + ": " + reason + "\n";
    result.failed = true;
    return result;
}

std::string WriteFailure(const FileError& error) {
    switch (error.refusal) {
    case FileError::Refusal::ReadOnly: return "the file is read-only; left as it is";
    case FileError::Refusal::Changed:
        return "the file changed on disk while it was formatted; left as it is";
    case FileError::Refusal::None: break;
    }
    return error.Detail();
}

ItemResult Process(const InputItem& item, const CliOptions& options) {
    if (item.kind == InputItem::Kind::Error) return Failure(item.path, item.error);
    FormatOptions format;
    if (auto error = OptionsForInput(item, options, format)) {
        ItemResult result;
        result.err = "zorvane-format: " + *error + "\n";
        result.failed = true;
        return result;
    }

    std::string input;
    FileStamp read;
    if (item.kind == InputItem::Kind::StandardInput) {
        if (const int code = ReadToEnd(STDIN_FILENO, input))
            return Failure(item.path, std::strerror(code));
    } else if (const auto error =
                   ReadWholeFile(item.path, input, {.refuseLink = item.walked}, &read)) {
        return Failure(item.path, error->Detail());
    }

    FormattedText formatted = FormatInput(input, format, options.lines);
    ItemResult result;
    result.changed = !formatted.SameAs(input);
    switch (options.mode) {
    case OutputMode::Print:
        input = std::string(); // the input's memory goes before the output is handed on
        result.out = std::move(formatted.body);
        result.outTail = formatted.finalBreak;
        break;
    case OutputMode::Check:
        if (result.changed) result.out = item.path + "\n";
        break;
    case OutputMode::Diff:
        if (result.changed) result.out = UnifiedDiff(item.path, input, formatted.Joined());
        break;
    case OutputMode::InPlace:
        if (result.changed) {
            const std::string_view pieces[] = {formatted.body, formatted.finalBreak};
            // A read-only file stays as it is, as in the window; the owner stays, as with any
            // tool that rewrites a file for its user; a file changed or removed by another
            // process while it was formatted is left to that process.
            const WriteOptions write{
                .refuseReadOnly = true, .keepOwner = true, .unchangedSince = &read};
            if (const auto error = WriteFileAtomically(item.path, pieces, write))
                return Failure(item.path, WriteFailure(*error));
        }
        break;
    }
    return result;
}

} // namespace

ItemResult ProcessInput(const InputItem& item, const CliOptions& options) {
    try {
        return Process(item, options);
    } catch (const std::bad_alloc&) {
        return Failure(item.path, "out of memory");
    } catch (const std::exception& error) {
        return Failure(item.path, error.what());
    }
}
