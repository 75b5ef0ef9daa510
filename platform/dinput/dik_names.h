#pragma once
// Key codes by name, for input scripts.
#include <string_view>

namespace platform {
// A DIK_ name without its prefix ("ESCAPE", "PAUSE", "F1", "1", "SPACE", "RETURN", "A"), in
// any letter case, or a code written as 0x00..0xFF; -1 when it is neither.
int DikFromName(std::string_view name);
}  // namespace platform
