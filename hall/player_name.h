#pragma once
// A player's name as a client sends it: checked before anything else of a submission.
#include <optional>
#include <string>
#include <string_view>

namespace hall {

// The name with the spaces around it trimmed, when it is 1 to kLongestName Unicode characters
// of valid UTF-8 holding no control, formatting (direction overrides, isolates, marks,
// zero-width), private-use or non-character code points; nothing otherwise.
std::optional<std::string> CheckPlayerName(std::string_view raw);

}  // namespace hall
