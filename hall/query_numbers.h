#pragma once
// Numbers from a URL: digits only (no sign, space or exponent), within a range, so that a
// number of any size is refused before it is used.
#include <cstdint>
#include <optional>
#include <string_view>

namespace hall {

std::optional<int64_t> ParseNumber(std::string_view text, int64_t smallest, int64_t largest);

}  // namespace hall
