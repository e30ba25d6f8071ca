#include "cli/ProcessInput.h"

#include "cli/InputSettings.h"
#include "cli/PairedDiff.h"
#include "fileio/AtomicWrite.h"
#include "fileio/Descriptor.h"
#include "fileio/MappedFile.h"
#include "fileio/ReadFile.h"
#include "frontend/FormatInput.h"

#include <cstring>

#include <exception>
#include <new>
#include <optional>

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
    if (!error.keptIn.empty()) return error.Detail() + "; the formatted text is in " + error.keptIn;
    return error.Detail();
}

// The print mode: the formatted text to standard output or into the result.
void Print(std::string_view input, const FormatOptions& format, const CliOptions& options,
           StandardOutput* direct, ItemResult& result) {
    if (direct) {
        FormatInputTo(input, format, options.lines,
                      [&](std::string_view piece) { return direct->Write(piece); });
    } else {
        result.out = FormatInput(input, format, options.lines);
    }
}

// The in-place mode: the formatted text goes into a new file only once it is known to differ
// from the input, starting with the bytes it matched; a failure at any point before the rename
// leaves the file as it was.
std::optional<std::string> Rewrite(const std::string& path, std::string_view input,
                                   const FileStamp& read, const FormatOptions& format,
                                   const CliOptions& options, ItemResult& result,
                                   const MappedFile& file) {
    SameAsInput same(input);
    AtomicFileWriter writer;
    bool writing = false;
    std::optional<FileError> error;
    // A read-only file stays as it is, as in the window; the owner stays, as with any tool that
    // rewrites a file for its user; a file changed or removed by another process while it was
    // formatted is left to that process; a file with several names keeps them all.
    const WriteOptions write{
        .refuseReadOnly = true, .keepOwner = true, .unchangedSince = &read, .keepLinks = true};
    auto start = [&] {
        writing = true;
        error = writer.Open(path, write);
        if (!error) error = writer.Write(same.MatchedPrefix());
    };
    FormatInputTo(input, format, options.lines, [&](std::string_view piece) {
        if (!writing) {
            if (same.Take(piece)) return true;
            start();
        }
        if (!error) error = writer.Write(piece);
        return !error;
    });
    // The result may be the input's first bytes only.
    if (!writing && !same.SameToTheEnd()) start();
    if (error) return WriteFailure(*error);
    if (const auto changed = file.Verify()) return changed->Detail();
    result.changed = writing;
    if (writing)
        if (const auto failed = writer.Commit()) return WriteFailure(*failed);
    return std::nullopt;
}

ItemResult Process(const InputItem& item, const CliOptions& options, StandardOutput* direct) {
    if (item.kind == InputItem::Kind::Error) return Failure(item.path, item.error);
    FormatOptions format;
    if (auto error = OptionsForInput(item, options, format)) {
        ItemResult result;
        result.err = "zorvane-format: " + *error + "\n";
        result.failed = true;
        return result;
    }

    MappedFile file;
    std::string_view input;
    if (item.kind == InputItem::Kind::StandardInput) {
        if (const int code = ReadStreamToEnd(StandardInputHandle(), file))
            return Failure(item.path, std::strerror(code));
        input = file.Bytes();
    } else if (const auto error = MapWholeFile(item.path, file, {.refuseLink = item.walked})) {
        return Failure(item.path, error->Detail());
    } else {
        input = file.Bytes();
    }

    ItemResult result;
    std::optional<std::string> failure;
    switch (options.mode) {
    case OutputMode::Print: Print(input, format, options, direct, result); break;
    case OutputMode::Check: {
        SameAsInput same(input);
        FormatInputTo(input, format, options.lines,
                      [&](std::string_view piece) { return same.Take(piece); });
        result.changed = !same.SameToTheEnd();
        if (result.changed) result.out = item.path + "\n";
        break;
    }
    case OutputMode::Diff: {
        const MakeText make = [&](const FormatSink& sink) {
            return FormatInputTo(input, format, options.lines, sink);
        };
        const PairedDiff diff(input, make);
        result.changed = diff.Changed();
        if (!result.changed) break;
        if (!direct) {
            diff.WriteTo(item.path, [&](std::string_view piece) {
                result.out.append(piece);
                return true;
            });
            break;
        }
        // Nothing goes out before the whole input is known to have been read as it stands.
        if (const auto changed = file.Verify()) {
            failure = changed->Detail();
            break;
        }
        diff.WriteTo(item.path, [&](std::string_view piece) { return direct->Write(piece); });
        break;
    }
    case OutputMode::InPlace:
        failure = Rewrite(item.path, input, file.Stamp(), format, options, result, file);
        break;
    }
    // The bytes were read from the mapping all along: the file must not have changed meanwhile.
    if (!failure)
        if (const auto changed = file.Verify()) failure = changed->Detail();
    if (failure) return Failure(item.path, *failure);
    return result;
}

} // namespace

ItemResult ProcessInput(const InputItem& item, const CliOptions& options, StandardOutput* direct) {
    try {
        return Process(item, options, direct);
    } catch (const std::bad_alloc&) {
        return Failure(item.path, "out of memory");
    } catch (const std::exception& error) {
        return Failure(item.path, error.what());
    }
}
