#include "cli/ProcessInput.h"

#include "cli/AtomicWrite.h"
#include "cli/FileIo.h"
#include "cli/FormatInput.h"
#include "cli/UnifiedDiff.h"

#include <unistd.h>

#include <exception>
#include <new>

namespace {

ItemResult Failure(const std::string& path, const std::string& reason) {
    ItemResult result;
    result.err = "zorvane-format: " + path + ": " + reason + "\n";
    result.failed = true;
    return result;
}

ItemResult Process(const InputItem& item, const CliOptions& options) {
    if (item.kind == InputItem::Kind::Error) return Failure(item.path, item.error);

    std::string input;
    const auto readError = item.kind == InputItem::Kind::StandardInput
                               ? ReadDescriptor(STDIN_FILENO, input)
                               : ReadFileBytes(item.path, input);
    if (readError) return Failure(item.path, *readError);

    FormattedText formatted = FormatInput(input, options.format, options.lines);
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
            if (auto writeError = ReplaceFileAtomically(item.path, pieces))
                return Failure(item.path, *writeError);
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
