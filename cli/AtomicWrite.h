// Replacing a file's content so that readers see either the old or the whole new file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Writes the pieces, one after the other, to a temporary file in the file's own folder, gives it
// the file's permissions (and owner where allowed), syncs it and renames it over the file. A
// symbolic link is kept and its target replaced. On failure the file is untouched and the reason
// returned.
std::optional<std::string> ReplaceFileAtomically(const std::string& path,
                                                 std::span<const std::string_view> pieces);
