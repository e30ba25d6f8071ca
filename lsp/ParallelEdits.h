// The formatting answer of a large document made on several threads: the two texts are cut into
// parts where their lines pair, and each part's edits are found, and their JSON written, on its
// own, with the same edits and the same bytes as the one-thread path.
#pragma once

#include "lsp/Mapper.h"
#include "lsp/TextEdits.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The middle of the two texts (FindLineEditMiddle) cut into about parts parts, each cut at the
// start of a non-blank line that both texts have the same and that pairs with itself there; one
// part when no such line is found. Nothing when their non-blank lines do not pair (one edit then
// covers the whole middle).
std::optional<std::vector<LineEditMiddle>> PairedParts(std::string_view before,
                                                       std::string_view after, std::size_t parts);

// The answer's TextEdit[] for the edits that turn before (the mapper's text) into after, as
// EditsJsonTo writes it: its size to size first, then its bytes to sink in pieces of a few hundred
// KB, in order.
void EditsJsonInParts(std::string_view before, std::string_view after, const Mapper& mapper,
                      const std::function<void(std::size_t)>& size,
                      const std::function<void(std::string_view)>& sink);
